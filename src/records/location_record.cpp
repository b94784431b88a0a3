/*
 * Describes the location record's bytes once, as nested layouts, and runs different field handlers
 * over them to encode, decode or count damage. A layout calls the handler with an offset and a
 * field, and gives each job or line a window of its own through within, so inner offsets start at
 * 0. The rest builds new records and resets schedule lines from the jobs' default times.
 */
#include "records/location_record.h"

#include <algorithm>

#include "records/record_fields.h"
#include "timeutil/dates.h"
#include "base/text.h"

namespace records {

namespace {

constexpr std::size_t kTimeFieldSize = timeutil::kTimeTextCapacity + 1;

// A text takes one length byte plus its capacity, so the 20-character description fills 0 to 20
// and the level follows at 21. Two 7-byte times then end the entry at 36.
constexpr auto jobLayout = [](auto fields, auto& job) {
    fields.text(0, job.description, kJobDescriptionCapacity);
    fields.number(21, job.preferenceLevel);
    fields.time(22, job.startTime);
    fields.time(29, job.endTime);
};

// Day d's start time at 14 * (d - 1), its end time right after it.
constexpr auto scheduleLineLayout = [](auto fields, auto& line) {
    // Here d counts from 0: Wednesday, d = 2, has its start at 28 and its end at 35. The seventh
    // day ends at 98, where the employee code begins.
    for (std::size_t d = 0; d < kDaysPerWeek; ++d) {
        fields.time(2 * kTimeFieldSize * d, line.startTimes[d]);
        fields.time(2 * kTimeFieldSize * d + kTimeFieldSize, line.endTimes[d]);
    }
    fields.number(98, line.employeeCode);
    fields.limited(100, line.jobNumber, kJobCount, kNoJob);
};

// The lines and the week: the part of the record that both the whole record and its bookings
// view read.
constexpr auto bookingsLayout = [](auto fields, auto& record) {
    for (std::size_t l = 0; l < kScheduleLineCount; ++l) {
        scheduleLineLayout(fields.within(1148 + kScheduleLineSize * l, kScheduleLineSize), record.lines[l]);
    }
    fields.number(7208, record.weekStartDate);
};

constexpr auto locationLayout = [](auto fields, auto& record) {
    // The 31 slots of 36 bytes end at 1116, where the flag follows. Changing a size or count here
    // moves every later offset, and those are written out as numbers.
    for (std::size_t j = 0; j < kJobSlotCount; ++j) {
        jobLayout(fields.within(kJobEntrySize * j, kJobEntrySize), record.jobs[j]);
    }
    fields.number(1116, record.flag);
    fields.text(1117, record.locationName, kLocationNameCapacity);
    bookingsLayout(fields, record);
    fields.raw(7210, record.reserved);
};

}  // namespace

const JobEntry& LocationRecord::jobOf(const ScheduleLine& scheduleLine) const {
    // Decoding already limits the number, but a line filled in memory may hold more than 30, which
    // would index past the 31 slots.
    int job = scheduleLine.jobNumber <= kJobCount ? scheduleLine.jobNumber : kNoJob;
    return jobs[static_cast<std::size_t>(job)];
}

JobEntryBytes encodeJobEntry(const JobEntry& job) { return encodeFields<kJobEntrySize>(job, jobLayout); }

JobEntry decodeJobEntry(std::span<const uint8_t> bytes) { return decodeFields<JobEntry, kJobEntrySize>(bytes, jobLayout); }

ScheduleLineBytes encodeScheduleLine(const ScheduleLine& line) {
    return encodeFields<kScheduleLineSize>(line, scheduleLineLayout);
}

ScheduleLine decodeScheduleLine(std::span<const uint8_t> bytes) {
    return decodeFields<ScheduleLine, kScheduleLineSize>(bytes, scheduleLineLayout);
}

LocationBytes encodeLocationRecord(const LocationRecord& record) {
    return encodeFields<kLocationRecordSize>(record, locationLayout);
}

LocationRecord decodeLocationRecord(std::span<const uint8_t> bytes) {
    return decodeFields<LocationRecord, kLocationRecordSize>(bytes, locationLayout);
}

LocationBookings decodeLocationBookings(std::span<const uint8_t> bytes) {
    // The size is that of the whole record, not of the smaller view, because bookingsLayout uses
    // whole-record offsets up to 7208.
    return decodeFields<LocationBookings, kLocationRecordSize>(bytes, bookingsLayout);
}

void decodeLocationBookings(std::span<const uint8_t> bytes, LocationBookings& bookings) {
    decodeFieldsInto<kLocationRecordSize>(bytes, bookings, bookingsLayout);
}

bool weekStartIsNotMonday(const LocationRecord& record) {
    const uint16_t start = record.weekStartDate;
    // 0 and the no-date number mean that no week is set, so they are ruled out before a weekday is
    // asked for.
    return start != 0 && start != timeutil::kNoDate && timeutil::weekdayOf(start) != 1;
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
            // An empty function means no day is off; calling it untested would throw. It is asked
            // again for each line, so its answer should depend on the day alone.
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
    // Comes after the jobs are filled, since the lines copy their times from them.
    resetScheduleLines(record, nullptr);
    return record;
}

namespace {

// A stored time the program can have written: a time that reads, the off marker, "Any", or
// nothing at all.
bool plausibleTime(std::string_view text) {
    // The search ignores letter case and surrounding blanks, so "  Any " passes; only text that
    // fails these tests has to parse.
    if (text.empty() || kit::trim(text).empty() || kit::upperCase(text).find("ANY") != std::string::npos) return true;
    return timeutil::parseTime(text) != timeutil::kUnreadableClock;
}

// Reads the location's fields as the decoder does and counts what the program never writes.
class DamageInspector {
public:
    // Offers the field calls the layouts make, so it can take a reader's place in them. Each call
    // also reads the value through the real reader.
    DamageInspector(FieldReader reader, LocationDamage& damage) : reader_(reader), damage_(damage) {}

    DamageInspector within(std::size_t offset, std::size_t size) const {
        // The new window shares the same damage counts, so what is found in a job or line adds to
        // the one total.
        return DamageInspector(reader_.within(offset, size), damage_);
    }
    void text(std::size_t offset, std::string& value, std::size_t capacity) const {
        uint8_t length = 0;
        reader_.number(offset, length);
        // The length byte is compared as stored: 25 in a description with room for 20 counts once,
        // however much text is then read.
        if (length > capacity) ++damage_.overlongTexts;
        reader_.text(offset, value, capacity);
    }
    void time(std::size_t offset, timeutil::TimeText& value) const {
        // A time goes through the text check too, so one field can add to both counts.
        text(offset, value, timeutil::kTimeTextCapacity);
        if (!plausibleTime(value)) ++damage_.unreadableTimes;
    }
    template <class T>
    void number(std::size_t offset, T& value) const {
        reader_.number(offset, value);
    }
    void limited(std::size_t offset, uint8_t& value, uint8_t highest, uint8_t readAs) const {
        // Read unlimited first, because the limited read below puts readAs in place of a number
        // that is too high and the evidence would be gone.
        reader_.number(offset, value);
        if (value > highest) ++damage_.badJobNumbers;
        reader_.limited(offset, value, highest, readAs);
    }
    template <std::size_t N>
    void raw(std::size_t offset, std::array<uint8_t, N>& value) const {
        reader_.raw(offset, value);
    }
    template <class Value, class Correction>
    void afterReading(Value& value, Correction&& correct) const {
        reader_.afterReading(value, correct);
    }

private:
    FieldReader reader_;
    LocationDamage& damage_;
};

}  // namespace

LocationDamage inspectLocationBytes(std::span<const uint8_t> source) {
    // Missing bytes count as zeros, which stand for empty times, job 0 and an unset week. A short
    // buffer is therefore not reported for its length.
    const LocationBytes bytes = zeroPadded<kLocationRecordSize>(source);
    LocationDamage damage;
    LocationRecord record;
    // The record is only a place to read into and is dropped afterwards, apart from its week
    // start, which is tested below.
    locationLayout(DamageInspector(FieldReader(bytes), damage), record);
    const uint16_t start = record.weekStartDate;
    damage.badStartDate = start != 0 && start != timeutil::kNoDate && !timeutil::partsOfDate(start);
    return damage;
}

}  // namespace records
