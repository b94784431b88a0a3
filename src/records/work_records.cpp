/*
 * Turns error records, bookings and booking summaries into byte arrays of fixed size and back,
 * field by field at fixed offsets. Each decoder first copies its input into a zero-padded array of
 * the full record size, then reads that copy at the same offsets the encoder writes. An offset
 * changed on one side must therefore change on the other, and in the size constants of the header.
 * The functions keep no state and touch no file.
 */
#include "records/work_records.h"

#include <algorithm>

#include "kit/bytes.h"
#include "records/record_bytes.h"

namespace records {

namespace {
// A time field is a length byte and its text, 7 bytes, so a start and end pair takes 14.
constexpr std::size_t kTimeFieldSize = 1 + timeutil::kTimeTextCapacity;
constexpr std::size_t kEntrySize = 2 * kTimeFieldSize;
// Offset within a day: the full byte and 30 pairs of 14 bytes fill 0..420.
constexpr std::size_t kBookedOffset = 421;
constexpr std::size_t kEntriesOffset = 425;
// Offset within the whole record: 2 + 7 * 426 = 2984, just past the seventh day.
constexpr std::size_t kUnavailableOffset = 2984;
constexpr std::size_t kKeyPositionOffset = 2985;
constexpr std::size_t kLastLineOffset = 2989;

// index counts from 0, unlike the day numbers of BookingSummary::day: index 6 is day 7 and starts
// at 2 + 426 * 6 = 2558.
std::size_t dayOffset(std::size_t index) { return 2 + kSummaryDaySize * index; }
}  // namespace

ErrorBytes encodeErrorRecord(const ErrorRecord& record) {
    ErrorBytes bytes{};
    kit::putShortString(bytes, 0, record.locationFile, kErrorFileNameCapacity);
    kit::putU8(bytes, 21, record.line);
    kit::putU8(bytes, 22, record.day);
    kit::putU8(bytes, 23, static_cast<uint8_t>(record.code));
    return bytes;
}

// An empty input gives an empty file name, line and day 0 and a code of character 0, not the blank
// a new ErrorRecord starts with.
ErrorRecord decodeErrorRecord(std::span<const uint8_t> input) {
    const ErrorBytes bytes = zeroPadded<kErrorRecordSize>(input);
    ErrorRecord record;
    record.locationFile = kit::getShortString(bytes, 0, kErrorFileNameCapacity);
    record.line = kit::getU8(bytes, 21);
    record.day = kit::getU8(bytes, 22);
    record.code = static_cast<char>(kit::getU8(bytes, 23));
    return record;
}

BookingBytes encodeBookingRecord(const BookingRecord& record) {
    BookingBytes bytes{};
    kit::putU8(bytes, 0, record.job);
    kit::putU8(bytes, 1, record.location);
    kit::putI16(bytes, 2, record.employee);
    kit::putU8(bytes, 4, record.day);
    // The times sit at the odd offsets 5 and 9 with no padding, so the fields are placed one at a
    // time instead of copying the struct.
    kit::putI32(bytes, 5, record.start);
    kit::putI32(bytes, 9, record.end);
    return bytes;
}

BookingRecord decodeBookingRecord(std::span<const uint8_t> input) {
    const BookingBytes bytes = zeroPadded<kBookingRecordSize>(input);
    BookingRecord record;
    record.job = kit::getU8(bytes, 0);
    record.location = kit::getU8(bytes, 1);
    record.employee = kit::getI16(bytes, 2);
    record.day = kit::getU8(bytes, 4);
    record.start = kit::getI32(bytes, 5);
    record.end = kit::getI32(bytes, 9);
    return record;
}

SummaryBytes encodeBookingSummary(const BookingSummary& summary) {
    SummaryBytes bytes{};
    kit::putI16(bytes, 0, summary.employee);
    for (std::size_t d = 0; d < summary.days.size(); ++d) {
        const SummaryDay& day = summary.days[d];
        const std::size_t base = dayOffset(d);
        kit::putU8(bytes, base, day.full);
        // All 30 pairs are written whatever day.entries says. The last one, k = 29, starts at 1 +
        // 14 * 29 = 407 and ends at 420, right before booked.
        for (std::size_t k = 0; k < kEntriesPerDay; ++k) {
            kit::putShortString(bytes, base + 1 + kEntrySize * k, day.starts[k], timeutil::kTimeTextCapacity);
            kit::putShortString(bytes, base + 1 + kEntrySize * k + kTimeFieldSize, day.ends[k],
                                timeutil::kTimeTextCapacity);
        }
        kit::putI32(bytes, base + kBookedOffset, day.booked);
        kit::putU8(bytes, base + kEntriesOffset, day.entries);
    }
    kit::putU8(bytes, kUnavailableOffset, summary.unavailableDays);
    kit::putI32(bytes, kKeyPositionOffset, summary.keyPosition);
    kit::putU8(bytes, kLastLineOffset, summary.lastLine);
    return bytes;
}

BookingSummary decodeBookingSummary(std::span<const uint8_t> input) {
    const SummaryBytes bytes = zeroPadded<kBookingSummarySize>(input);
    BookingSummary summary;
    summary.employee = kit::getI16(bytes, 0);
    for (std::size_t d = 0; d < summary.days.size(); ++d) {
        SummaryDay& day = summary.days[d];
        const std::size_t base = dayOffset(d);
        day.full = kit::getU8(bytes, base);
        for (std::size_t k = 0; k < kEntriesPerDay; ++k) {
            day.starts[k] = kit::getShortString(bytes, base + 1 + kEntrySize * k, timeutil::kTimeTextCapacity);
            day.ends[k] = kit::getShortString(bytes, base + 1 + kEntrySize * k + kTimeFieldSize,
                                              timeutil::kTimeTextCapacity);
        }
        day.booked = kit::getI32(bytes, base + kBookedOffset);
        // A count above the entries there are would index past them.
        day.entries = std::min<uint8_t>(kit::getU8(bytes, base + kEntriesOffset), kEntriesPerDay);
    }
    summary.unavailableDays = kit::getU8(bytes, kUnavailableOffset);
    summary.keyPosition = kit::getI32(bytes, kKeyPositionOffset);
    summary.lastLine = kit::getU8(bytes, kLastLineOffset);
    return summary;
}

}  // namespace records
