// The location record: the whole 8216-byte content of a NAME.LOC file - 31 job slots, the
// location name, 60 schedule lines and the week start date.
//
// Slot 0 is the pseudo-job "No job specified"; slots 1 to 30 are the location's jobs. Lines are
// numbered 1 to 60 and days 1 (Monday) to 7 (Sunday); the arrays below are indexed by
// number - 1, and the accessors take the numbers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "timeutil/times.h"

namespace records {

constexpr std::size_t kLocationRecordSize = 8216;
constexpr std::size_t kJobEntrySize = 36;
constexpr std::size_t kScheduleLineSize = 101;

constexpr int kJobSlotCount = 31;  // slot 0 and the jobs 1 to 30
constexpr int kJobCount = 30;
constexpr int kScheduleLineCount = 60;
constexpr int kDaysPerWeek = 7;

constexpr std::size_t kJobDescriptionCapacity = 20;
constexpr std::size_t kLocationNameCapacity = 30;

constexpr int kNoJob = 0;
constexpr int16_t kNoEmployee = -1;
constexpr uint8_t kNoJobPreferenceLevel = 254;
constexpr std::string_view kNoJobDescription = "No job specified";
constexpr std::string_view kNoLocationName = "No name defined for location";
constexpr std::string_view kDefaultJobDescription = "Description....";  // followed by the slot number

struct JobEntry {
    std::string description;
    uint8_t preferenceLevel = 0;  // 0 to 9; 254 in slot 0
    timeutil::TimeText startTime;
    timeutil::TimeText endTime;
    bool operator==(const JobEntry&) const = default;
};

struct ScheduleLine {
    std::array<timeutil::TimeText, kDaysPerWeek> startTimes;  // [day number - 1]
    std::array<timeutil::TimeText, kDaysPerWeek> endTimes;
    int16_t employeeCode = kNoEmployee;
    // 0 to 30. A stored number above 30 is read as 0 (no job), so that it can index the jobs.
    uint8_t jobNumber = kNoJob;

    timeutil::TimeText& start(int day) { return startTimes.at(static_cast<std::size_t>(day - 1)); }
    timeutil::TimeText& end(int day) { return endTimes.at(static_cast<std::size_t>(day - 1)); }
    const timeutil::TimeText& start(int day) const { return startTimes.at(static_cast<std::size_t>(day - 1)); }
    const timeutil::TimeText& end(int day) const { return endTimes.at(static_cast<std::size_t>(day - 1)); }
    bool operator==(const ScheduleLine&) const = default;
};

struct LocationRecord {
    std::array<JobEntry, kJobSlotCount> jobs;               // 0, slot j at 36 * j
    uint8_t flag = 0;                                       // 1116, 0 when created; no other use
    std::string locationName;                               // 1117
    std::array<ScheduleLine, kScheduleLineCount> lines;     // 1148, line L at 1047 + 101 * L
    uint16_t weekStartDate = 0;                             // 7208, date number; 0 = not defined
    std::array<uint8_t, 1006> reserved{};                   // 7210, kept as found

    ScheduleLine& line(int number) { return lines.at(static_cast<std::size_t>(number - 1)); }
    const ScheduleLine& line(int number) const { return lines.at(static_cast<std::size_t>(number - 1)); }
    // The job a line is for (slot 0 when it has none).
    const JobEntry& jobOf(const ScheduleLine& scheduleLine) const;
    bool operator==(const LocationRecord&) const = default;
};

// What another location's record tells about bookings: each line's employee, job and times, and
// the week. Read straight from the bytes by the same layout as the whole record, without its
// texts of jobs and name, for the runs that look at many other locations.
struct BookedLine {
    std::array<timeutil::FixedTimeText, kDaysPerWeek> startTimes;  // [day number - 1]
    std::array<timeutil::FixedTimeText, kDaysPerWeek> endTimes;
    int16_t employeeCode = kNoEmployee;
    uint8_t jobNumber = kNoJob;

    const timeutil::FixedTimeText& start(int day) const { return startTimes.at(static_cast<std::size_t>(day - 1)); }
    const timeutil::FixedTimeText& end(int day) const { return endTimes.at(static_cast<std::size_t>(day - 1)); }
};
struct LocationBookings {
    std::array<BookedLine, kScheduleLineCount> lines;
    uint16_t weekStartDate = 0;

    const BookedLine& line(int number) const { return lines.at(static_cast<std::size_t>(number - 1)); }
};

using JobEntryBytes = std::array<uint8_t, kJobEntrySize>;
using ScheduleLineBytes = std::array<uint8_t, kScheduleLineSize>;
using LocationBytes = std::array<uint8_t, kLocationRecordSize>;

// A shorter buffer decodes as if zero-filled; longer ones are read up to the record size.
JobEntryBytes encodeJobEntry(const JobEntry& job);
JobEntry decodeJobEntry(std::span<const uint8_t> bytes);
ScheduleLineBytes encodeScheduleLine(const ScheduleLine& line);
ScheduleLine decodeScheduleLine(std::span<const uint8_t> bytes);
LocationBytes encodeLocationRecord(const LocationRecord& record);
LocationRecord decodeLocationRecord(std::span<const uint8_t> bytes);
LocationBookings decodeLocationBookings(std::span<const uint8_t> bytes);
// The same into bookings where they are (every field is set): a reader of many locations keeps one.
void decodeLocationBookings(std::span<const uint8_t> bytes, LocationBookings& bookings);

// What the bytes of a location file hold that the program never writes: a length byte past its
// field, a job number above 30, a time that does not read, a start date outside the calendar.
// A file with any of them is damaged (random bytes of the right size have many); it still
// decodes as far as it goes, but it must not replace the backup.
struct LocationDamage {
    int overlongTexts = 0;
    int badJobNumbers = 0;
    int unreadableTimes = 0;
    bool badStartDate = false;
    bool any() const { return overlongTexts + badJobNumbers + unreadableTimes > 0 || badStartDate; }
};
LocationDamage inspectLocationBytes(std::span<const uint8_t> bytes);

// Weeks start on Monday: day 1 of every line is a Monday. True for a record whose week start
// date is set (not 0, not "no date") and falls on another weekday, which files made elsewhere
// can hold.
bool weekStartIsNotMonday(const LocationRecord& record);

// "Description....12" for slot 12.
std::string defaultJobDescription(int slot);

// Resets every line from the jobs' default times: line L is on job L for L <= 30 and on job 0
// after that, has no employee, and on each day holds the job's default start and end time, or
// "  Off " for both when dayIsOff(day number) is true (closed days, holidays).
void resetScheduleLines(LocationRecord& record, const std::function<bool(int day)>& dayIsOff);

// What a new location gets: slot 0 "No job specified" (level 254), slots 1 to 30
// "Description....N" (level 0), every time "  Off ", the flag 0, an empty name, week start 0,
// and the lines reset (all days off, as every default time is "  Off ").
LocationRecord newLocationRecord();

}  // namespace records
