// The records of the two work files of checking and automation, both in the current directory
// and deleted when their command is done: TERVA.ERR (24-byte error records, kept for the review
// of a verification) and TERVA.TMP (13-byte bookings while a verification runs, 2990-byte
// booking summaries while a schedule is built automatically).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "timeutil/times.h"

namespace records {

constexpr std::size_t kErrorRecordSize = 24;
constexpr std::size_t kBookingRecordSize = 13;
constexpr std::size_t kBookingSummarySize = 2990;
constexpr std::size_t kSummaryDaySize = 426;
constexpr std::size_t kErrorFileNameCapacity = 20;
constexpr int kEntriesPerDay = 30;
constexpr uint8_t kNoLastLine = 255;

// One finding of a verification.
struct ErrorRecord {
    std::string locationFile;  // 0, name and extension of the location file, capacity 20
    uint8_t line = 0;          // 21, 1..60; 0 for the whole location; the job number for code V
    uint8_t day = 0;           // 22, 1..7; 0 for the whole line
    char code = ' ';           // 23, one upper-case letter
    bool operator==(const ErrorRecord&) const = default;
};

// One interval of a scheduled line that passed the booking test.
struct BookingRecord {
    uint8_t job = 0;           // 0
    uint8_t location = 0;      // 1, the location sequence number
    int16_t employee = 0;      // 2
    uint8_t day = 0;           // 4
    int32_t start = 0;         // 5, seconds of day
    int32_t end = 0;           // 9
    bool operator==(const BookingRecord&) const = default;
};

// One day of a booking summary: at most 30 booked intervals.
struct SummaryDay {
    uint8_t full = 0;                                        // 0
    // Kept in place: a run holds a summary per employee and copies them for undo.
    std::array<timeutil::FixedTimeText, kEntriesPerDay> starts;  // 1 + 14 * (k - 1)
    std::array<timeutil::FixedTimeText, kEntriesPerDay> ends;    // 8 + 14 * (k - 1)
    int32_t booked = 0;                                      // 421, seconds, modulo one day
    uint8_t entries = 0;                                     // 425, 0..30 (a larger stored count reads as 30)
    bool operator==(const SummaryDay&) const = default;
};

// The week's bookings of one employee while a schedule is built.
struct BookingSummary {
    int16_t employee = 0;                              // 0
    std::array<SummaryDay, 7> days;                    // 2 + 426 * (d - 1)
    uint8_t unavailableDays = 0;                       // 2984, bit d - 1
    int32_t keyPosition = 0;                           // 2985
    uint8_t lastLine = 0;                              // 2989, 255 none

    SummaryDay& day(int number) { return days.at(static_cast<std::size_t>(number - 1)); }
    const SummaryDay& day(int number) const { return days.at(static_cast<std::size_t>(number - 1)); }
    bool operator==(const BookingSummary&) const = default;
};

using ErrorBytes = std::array<uint8_t, kErrorRecordSize>;
using BookingBytes = std::array<uint8_t, kBookingRecordSize>;
using SummaryBytes = std::array<uint8_t, kBookingSummarySize>;

// A shorter buffer decodes as if zero-filled; longer ones are read up to the record size.
ErrorBytes encodeErrorRecord(const ErrorRecord& record);
ErrorRecord decodeErrorRecord(std::span<const uint8_t> bytes);
BookingBytes encodeBookingRecord(const BookingRecord& record);
BookingRecord decodeBookingRecord(std::span<const uint8_t> bytes);
SummaryBytes encodeBookingSummary(const BookingSummary& summary);
// The same into the bytes where it goes (a batch of summaries written at once).
void encodeBookingSummary(const BookingSummary& summary, std::span<uint8_t, kBookingSummarySize> bytes);
BookingSummary decodeBookingSummary(std::span<const uint8_t> bytes);

}  // namespace records
