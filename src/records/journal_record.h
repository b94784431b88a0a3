// The managers journal's record: one 153-byte record of TERVA.JNL per printed job line, in the
// order printed, no header.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "records/location_record.h"

namespace records {

constexpr std::size_t kJournalRecordSize = 153;
constexpr std::size_t kJournalTimesSize = 98;  // the schedule line's seven start and end times

struct JournalRecord {
    int16_t employeeCode = kNoEmployee;       // 0, as the schedule line holds it
    uint8_t lineNumber = 0;                   // 2, 1 to 60
    std::array<uint8_t, kJournalTimesSize> times{};  // 3, the line's bytes 0..97 unchanged
    std::string locationName;                 // 101, up to 30 characters
    std::string jobDescription;               // 132, up to 20 characters
    bool operator==(const JournalRecord&) const = default;
};

using JournalBytes = std::array<uint8_t, kJournalRecordSize>;

JournalBytes encodeJournalRecord(const JournalRecord& record);
// A shorter buffer decodes as if zero-filled; longer ones are read up to the record size.
JournalRecord decodeJournalRecord(std::span<const uint8_t> bytes);

// The record of one printed line: its code, its number, its time bytes as stored, the
// location's name and the line's job description.
JournalRecord journalRecordOf(const LocationRecord& location, int lineNumber);

// The start (day 1..7) and end time texts held in the record's time bytes.
std::string journalStart(const JournalRecord& record, int day);
std::string journalEnd(const JournalRecord& record, int day);

}  // namespace records
