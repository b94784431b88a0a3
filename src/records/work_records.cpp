/*
 * Turns the error, booking and summary records into their fixed-size bytes and back. Each layout
 * is run with a FieldWriter by the encode functions and with a FieldReader by the decode
 * functions, so a changed offset or member type changes both directions at once, and files already
 * written no longer match.
 */
#include "records/work_records.h"

#include "records/record_fields.h"

namespace records {

namespace {

// A length byte and the characters; two of these fields, 14 bytes, make one entry of a day.
constexpr std::size_t kTimeFieldSize = 1 + timeutil::kTimeTextCapacity;

constexpr auto errorLayout = [](auto fields, auto& record) {
    fields.text(0, record.locationFile, kErrorFileNameCapacity);
    fields.number(21, record.line);
    fields.number(22, record.day);
    fields.number(23, record.code);
};

constexpr auto bookingLayout = [](auto fields, auto& record) {
    fields.number(0, record.job);
    fields.number(1, record.location);
    // An int16_t, so it takes bytes 2 and 3 and the day follows at 4.
    fields.number(2, record.employee);
    fields.number(4, record.day);
    fields.number(5, record.start);
    fields.number(9, record.end);
};

// Entry k's start time at 1 + 14 * k, its end time right after it.
constexpr auto summaryDayLayout = [](auto fields, auto& day) {
    fields.number(0, day.full);
    for (std::size_t k = 0; k < kEntriesPerDay; ++k) {
        fields.time(1 + 2 * kTimeFieldSize * k, day.starts[k]);
        fields.time(1 + 2 * kTimeFieldSize * k + kTimeFieldSize, day.ends[k]);
    }
    // The last entry, k = 29, starts at 407 and ends before 421.
    fields.number(421, day.booked);
    // Reading caps the count at 30, so a loop over entries stays inside starts and ends.
    fields.limited(425, day.entries, kEntriesPerDay, kEntriesPerDay);
};

constexpr auto summaryLayout = [](auto fields, auto& summary) {
    fields.number(0, summary.employee);
    for (std::size_t d = 0; d < summary.days.size(); ++d) {
        // Offsets in the day layout count from the day's own start: d = 6 begins at 2558 and ends
        // before 2984.
        summaryDayLayout(fields.within(2 + kSummaryDaySize * d, kSummaryDaySize), summary.days[d]);
    }
    fields.number(2984, summary.unavailableDays);
    fields.number(2985, summary.keyPosition);
    fields.number(2989, summary.lastLine);
};

}  // namespace

ErrorBytes encodeErrorRecord(const ErrorRecord& record) { return encodeFields<kErrorRecordSize>(record, errorLayout); }

ErrorRecord decodeErrorRecord(std::span<const uint8_t> bytes) {
    return decodeFields<ErrorRecord, kErrorRecordSize>(bytes, errorLayout);
}

BookingBytes encodeBookingRecord(const BookingRecord& record) {
    return encodeFields<kBookingRecordSize>(record, bookingLayout);
}

BookingRecord decodeBookingRecord(std::span<const uint8_t> bytes) {
    return decodeFields<BookingRecord, kBookingRecordSize>(bytes, bookingLayout);
}

SummaryBytes encodeBookingSummary(const BookingSummary& summary) {
    return encodeFields<kBookingSummarySize>(summary, summaryLayout);
}

void encodeBookingSummary(const BookingSummary& summary, std::span<uint8_t, kBookingSummarySize> bytes) {
    encodeFieldsInto(summary, summaryLayout, bytes);
}

BookingSummary decodeBookingSummary(std::span<const uint8_t> bytes) {
    return decodeFields<BookingSummary, kBookingSummarySize>(bytes, summaryLayout);
}

}  // namespace records
