#include "records/location_record.h"

#include <algorithm>

#include "records/record_bytes.h"
#include "kit/bytes.h"
#include "kit/dates.h"
#include "kit/text.h"

namespace records {

namespace {

constexpr std::size_t kTimeFieldSize = timeutil::kTimeTextCapacity + 1;

namespace at {
// JobEntry
constexpr std::size_t jobDescription = 0;
constexpr std::size_t jobPreferenceLevel = 21;
constexpr std::size_t jobStartTime = 22;
constexpr std::size_t jobEndTime = 29;
// ScheduleLine: day d starts at 14 * (d - 1), its end time 7 bytes further on.
constexpr std::size_t lineDayStride = 2 * kTimeFieldSize;
constexpr std::size_t lineEmployeeCode = 98;
constexpr std::size_t lineJobNumber = 100;
// LocationRecord
constexpr std::size_t jobs = 0;
constexpr std::size_t flag = 1116;
constexpr std::size_t locationName = 1117;
constexpr std::size_t lines = 1148;
constexpr std::size_t weekStartDate = 7208;
constexpr std::size_t reserved = 7210;
}  // namespace at

}  // namespace

const JobEntry& LocationRecord::jobOf(const ScheduleLine& scheduleLine) const {
    int job = scheduleLine.jobNumber <= kJobCount ? scheduleLine.jobNumber : kNoJob;
    return jobs[static_cast<std::size_t>(job)];
}

JobEntryBytes encodeJobEntry(const JobEntry& job) {
    JobEntryBytes bytes{};
    kit::putShortString(bytes, at::jobDescription, job.description, kJobDescriptionCapacity);
    kit::putU8(bytes, at::jobPreferenceLevel, job.preferenceLevel);
    kit::putShortString(bytes, at::jobStartTime, job.startTime, timeutil::kTimeTextCapacity);
    kit::putShortString(bytes, at::jobEndTime, job.endTime, timeutil::kTimeTextCapacity);
    return bytes;
}

JobEntry decodeJobEntry(std::span<const uint8_t> source) {
    JobEntryBytes bytes = zeroPadded<kJobEntrySize>(source);
    JobEntry job;
    job.description = kit::getShortString(bytes, at::jobDescription, kJobDescriptionCapacity);
    job.preferenceLevel = kit::getU8(bytes, at::jobPreferenceLevel);
    job.startTime = kit::getShortString(bytes, at::jobStartTime, timeutil::kTimeTextCapacity);
    job.endTime = kit::getShortString(bytes, at::jobEndTime, timeutil::kTimeTextCapacity);
    return job;
}

ScheduleLineBytes encodeScheduleLine(const ScheduleLine& line) {
    ScheduleLineBytes bytes{};
    for (std::size_t d = 0; d < kDaysPerWeek; ++d) {
        std::size_t dayOffset = at::lineDayStride * d;
        kit::putShortString(bytes, dayOffset, line.startTimes[d], timeutil::kTimeTextCapacity);
        kit::putShortString(bytes, dayOffset + kTimeFieldSize, line.endTimes[d], timeutil::kTimeTextCapacity);
    }
    kit::putI16(bytes, at::lineEmployeeCode, line.employeeCode);
    kit::putU8(bytes, at::lineJobNumber, line.jobNumber);
    return bytes;
}

ScheduleLine decodeScheduleLine(std::span<const uint8_t> source) {
    ScheduleLineBytes bytes = zeroPadded<kScheduleLineSize>(source);
    ScheduleLine line;
    for (std::size_t d = 0; d < kDaysPerWeek; ++d) {
        std::size_t dayOffset = at::lineDayStride * d;
        line.startTimes[d] = kit::getShortString(bytes, dayOffset, timeutil::kTimeTextCapacity);
        line.endTimes[d] = kit::getShortString(bytes, dayOffset + kTimeFieldSize, timeutil::kTimeTextCapacity);
    }
    line.employeeCode = kit::getI16(bytes, at::lineEmployeeCode);
    uint8_t job = kit::getU8(bytes, at::lineJobNumber);
    line.jobNumber = job <= kJobCount ? job : static_cast<uint8_t>(kNoJob);
    return line;
}

LocationBytes encodeLocationRecord(const LocationRecord& record) {
    LocationBytes bytes{};
    std::span<uint8_t> out(bytes);
    for (std::size_t j = 0; j < kJobSlotCount; ++j) {
        putBytes(out, at::jobs + kJobEntrySize * j, encodeJobEntry(record.jobs[j]));
    }
    kit::putU8(out, at::flag, record.flag);
    kit::putShortString(out, at::locationName, record.locationName, kLocationNameCapacity);
    for (std::size_t l = 0; l < kScheduleLineCount; ++l) {
        putBytes(out, at::lines + kScheduleLineSize * l, encodeScheduleLine(record.lines[l]));
    }
    kit::putU16(out, at::weekStartDate, record.weekStartDate);
    putBytes(out, at::reserved, record.reserved);
    return bytes;
}

LocationRecord decodeLocationRecord(std::span<const uint8_t> source) {
    LocationBytes bytes = zeroPadded<kLocationRecordSize>(source);
    std::span<const uint8_t> in(bytes);
    LocationRecord record;
    for (std::size_t j = 0; j < kJobSlotCount; ++j) {
        record.jobs[j] = decodeJobEntry(in.subspan(at::jobs + kJobEntrySize * j, kJobEntrySize));
    }
    record.flag = kit::getU8(in, at::flag);
    record.locationName = kit::getShortString(in, at::locationName, kLocationNameCapacity);
    for (std::size_t l = 0; l < kScheduleLineCount; ++l) {
        record.lines[l] = decodeScheduleLine(in.subspan(at::lines + kScheduleLineSize * l, kScheduleLineSize));
    }
    record.weekStartDate = kit::getU16(in, at::weekStartDate);
    getBytes(in, at::reserved, record.reserved);
    return record;
}

bool weekStartIsNotMonday(const LocationRecord& record) {
    const uint16_t start = record.weekStartDate;
    return start != 0 && start != kit::kNoDate && kit::weekdayOf(start) != 1;
}

std::string defaultJobDescription(int slot) {
    return std::string(kDefaultJobDescription) + std::to_string(slot);
}

void resetScheduleLines(LocationRecord& record, const std::function<bool(int day)>& dayIsOff) {
    for (int number = 1; number <= kScheduleLineCount; ++number) {
        ScheduleLine& line = record.line(number);
        line.jobNumber = static_cast<uint8_t>(number <= kJobCount ? number : kNoJob);
        line.employeeCode = kNoEmployee;
        const JobEntry& job = record.jobOf(line);
        for (int day = 1; day <= kDaysPerWeek; ++day) {
            bool off = dayIsOff && dayIsOff(day);
            line.start(day) = off ? timeutil::TimeText(timeutil::kOff) : job.startTime;
            line.end(day) = off ? timeutil::TimeText(timeutil::kOff) : job.endTime;
        }
    }
}

LocationRecord newLocationRecord() {
    LocationRecord record;
    record.jobs[0] = {std::string(kNoJobDescription), kNoJobPreferenceLevel, std::string(timeutil::kOff),
                      std::string(timeutil::kOff)};
    for (int slot = 1; slot <= kJobCount; ++slot) {
        record.jobs[static_cast<std::size_t>(slot)] = {defaultJobDescription(slot), 0, std::string(timeutil::kOff),
                                                       std::string(timeutil::kOff)};
    }
    record.flag = 0;
    record.locationName.clear();
    record.weekStartDate = 0;
    resetScheduleLines(record, nullptr);
    return record;
}

namespace {

// A stored time the program can have written: a time that reads, the off marker, "Any", or
// nothing at all.
bool plausibleTime(std::string_view text) {
    if (text.empty() || kit::trim(text).empty() || kit::upperCase(text).find("ANY") != std::string::npos) return true;
    return timeutil::parseTime(text) != timeutil::kUnreadableClock;
}

// Counts a text field's length byte past its capacity and answers the text as it decodes.
std::string inspectText(std::span<const uint8_t> bytes, std::size_t offset, std::size_t capacity, LocationDamage& damage) {
    if (bytes[offset] > capacity) ++damage.overlongTexts;
    return kit::getShortString(bytes, offset, capacity);
}

void inspectTime(std::span<const uint8_t> bytes, std::size_t offset, LocationDamage& damage) {
    if (!plausibleTime(inspectText(bytes, offset, timeutil::kTimeTextCapacity, damage))) ++damage.unreadableTimes;
}

}  // namespace

LocationDamage inspectLocationBytes(std::span<const uint8_t> source) {
    const LocationBytes bytes = zeroPadded<kLocationRecordSize>(source);
    LocationDamage damage;
    for (std::size_t slot = 0; slot < kJobSlotCount; ++slot) {
        const std::size_t job = at::jobs + kJobEntrySize * slot;
        inspectText(bytes, job + at::jobDescription, kJobDescriptionCapacity, damage);
        inspectTime(bytes, job + at::jobStartTime, damage);
        inspectTime(bytes, job + at::jobEndTime, damage);
    }
    inspectText(bytes, at::locationName, kLocationNameCapacity, damage);
    for (std::size_t n = 0; n < kScheduleLineCount; ++n) {
        const std::size_t line = at::lines + kScheduleLineSize * n;
        for (std::size_t d = 0; d < kDaysPerWeek; ++d) {
            inspectTime(bytes, line + at::lineDayStride * d, damage);
            inspectTime(bytes, line + at::lineDayStride * d + kTimeFieldSize, damage);
        }
        if (kit::getU8(bytes, line + at::lineJobNumber) > kJobCount) ++damage.badJobNumbers;
    }
    const uint16_t start = kit::getU16(bytes, at::weekStartDate);
    damage.badStartDate = start != 0 && start != kit::kNoDate && !kit::partsOfDate(start);
    return damage;
}

}  // namespace records
