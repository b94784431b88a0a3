/*
 * Packs a printed schedule line with its location's name and job description into a fixed-size
 * journal record, and reads such records back. The times are kept as bytes of the encoded line, so
 * the two time readers decode them again on each call.
 */
#include "records/journal_record.h"

#include <algorithm>

#include "records/record_fields.h"

namespace records {

namespace {

constexpr auto journalLayout = [](auto fields, auto& record) {
    fields.number(0, record.employeeCode);
    fields.number(2, record.lineNumber);
    fields.raw(3, record.times);
    fields.text(101, record.locationName, kLocationNameCapacity);
    fields.text(132, record.jobDescription, kJobDescriptionCapacity);
};

bool validDay(int day) { return day >= 1 && day <= kDaysPerWeek; }

}  // namespace

JournalBytes encodeJournalRecord(const JournalRecord& record) {
    return encodeFields<kJournalRecordSize>(record, journalLayout);
}

JournalRecord decodeJournalRecord(std::span<const uint8_t> bytes) {
    return decodeFields<JournalRecord, kJournalRecordSize>(bytes, journalLayout);
}

JournalRecord journalRecordOf(const LocationRecord& location, int lineNumber) {
    const ScheduleLine& line = location.line(lineNumber);
    JournalRecord record;
    record.employeeCode = line.employeeCode;
    record.lineNumber = static_cast<uint8_t>(lineNumber);
    ScheduleLineBytes lineBytes = encodeScheduleLine(line);
    // Seven days of two 7-byte times make 98 bytes; the copy stops before the employee code and
    // job number that end the line.
    std::copy_n(lineBytes.begin(), kJournalTimesSize, record.times.begin());
    record.locationName = location.locationName;
    record.jobDescription = location.jobOf(line).description;
    return record;
}

// The time bytes are the first bytes of a schedule line, so they read as one.
std::string journalStart(const JournalRecord& record, int day) {
    // The day is tested first because the line's accessor throws outside 1 to 7. The 98 bytes are
    // shorter than a line, so its code and job number decode as zero; only the time is used.
    return validDay(day) ? decodeScheduleLine(record.times).start(day) : std::string();
}

std::string journalEnd(const JournalRecord& record, int day) {
    return validDay(day) ? decodeScheduleLine(record.times).end(day) : std::string();
}

}  // namespace records
