/*
 * Builds, stores and reads the journal's copy of a schedule line. A record is made from a loaded
 * location, then encoded and decoded at the same fixed offsets. The times stay packed as raw bytes
 * throughout, and a text is taken out of them only when a start or end is asked for.
 */
#include "records/journal_record.h"

#include <algorithm>

#include "kit/bytes.h"
#include "records/record_bytes.h"

namespace records {

namespace {
namespace at {
constexpr std::size_t employeeCode = 0;
constexpr std::size_t lineNumber = 2;
constexpr std::size_t times = 3;
constexpr std::size_t locationName = 101;
constexpr std::size_t jobDescription = 132;
}  // namespace at

// A stored time is a length byte followed by its text, so one day's start and end fill two such
// fields.
constexpr std::size_t kTimeFieldSize = timeutil::kTimeTextCapacity + 1;

std::string timeAt(const JournalRecord& record, std::size_t offset) {
    return kit::getShortString(record.times, offset, timeutil::kTimeTextCapacity);
}

bool validDay(int day) { return day >= 1 && day <= kDaysPerWeek; }
}  // namespace

JournalBytes encodeJournalRecord(const JournalRecord& record) {
    JournalBytes bytes{};
    kit::putI16(bytes, at::employeeCode, record.employeeCode);
    kit::putU8(bytes, at::lineNumber, record.lineNumber);
    putBytes(bytes, at::times, record.times);
    kit::putShortString(bytes, at::locationName, record.locationName, kLocationNameCapacity);
    kit::putShortString(bytes, at::jobDescription, record.jobDescription, kJobDescriptionCapacity);
    return bytes;
}

JournalRecord decodeJournalRecord(std::span<const uint8_t> source) {
    JournalBytes bytes = zeroPadded<kJournalRecordSize>(source);
    JournalRecord record;
    record.employeeCode = kit::getI16(bytes, at::employeeCode);
    record.lineNumber = kit::getU8(bytes, at::lineNumber);
    getBytes(bytes, at::times, record.times);
    record.locationName = kit::getShortString(bytes, at::locationName, kLocationNameCapacity);
    record.jobDescription = kit::getShortString(bytes, at::jobDescription, kJobDescriptionCapacity);
    return record;
}

// The line is fetched with bounds checking, so a number outside 1 to 60 throws std::out_of_range
// before it is narrowed to one byte.
JournalRecord journalRecordOf(const LocationRecord& location, int lineNumber) {
    const ScheduleLine& line = location.line(lineNumber);
    JournalRecord record;
    record.employeeCode = line.employeeCode;
    record.lineNumber = static_cast<uint8_t>(lineNumber);
    ScheduleLineBytes lineBytes = encodeScheduleLine(line);
    // An encoded line opens with its 98 time bytes and the employee code follows, so copying from
    // the front takes the times alone.
    std::copy_n(lineBytes.begin(), kJournalTimesSize, record.times.begin());
    record.locationName = location.locationName;
    record.jobDescription = location.jobOf(line).description;
    return record;
}

std::string journalStart(const JournalRecord& record, int day) {
    // Day 3 starts at 2 * 7 * 2 = 28 and ends at 35; a day outside 1 to 7 gives an empty text
    // instead of a wrong offset.
    return validDay(day) ? timeAt(record, 2 * kTimeFieldSize * static_cast<std::size_t>(day - 1)) : std::string();
}

std::string journalEnd(const JournalRecord& record, int day) {
    return validDay(day) ? timeAt(record, 2 * kTimeFieldSize * static_cast<std::size_t>(day - 1) + kTimeFieldSize)
                         : std::string();
}

}  // namespace records
