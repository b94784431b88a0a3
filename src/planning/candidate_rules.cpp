/*
 * Ranks employees for one schedule line by testing each of them against the bookings of the whole
 * week. lineCandidates has gather run a Verifier over the other locations and the loaded one, with
 * the employee taken off the line in question, which fills a booking store. From that store it
 * adds up each employee's booked time, and firstReason uses it to find conflicts; an empty reason
 * makes the candidate able. The other functions turn names, times and results into text.
 */
#include "planning/candidate_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "base/text.h"
#include "timeutil/days.h"
#include "timeutil/times.h"

namespace planning {

namespace {

constexpr int32_t kDaySeconds = 24 * 3600;

bool isOff(std::string_view text) { return text == timeutil::kOff; }

// The last dot counts: "STORE.LOC" gives "STORE" and "A.B.LOC" gives "A.B". A name without a dot
// stays whole.
std::string stemOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string interval(int32_t start, int32_t end) { return shortClock(start) + "-" + shortClock(end); }

// The week's bookings as the verification makes them, the line asked for left without an
// employee; the location file of each sequence number.
struct GatheredWeek {
    checking::BookingStore store;
    std::array<std::string, 256> locationOf;
    uint8_t loadedSequence = 0;
};

void gather(const PlanningWeek& week, int line, GatheredWeek& gathered) {
    // The error callback does nothing, because only the bookings left in the store are wanted
    // here.
    checking::Verifier verifier(week.business, week.lookup, week.holiday, gathered.store, [](const records::ErrorRecord&) {});
    for (const checking::WeekLocation& other : week.others) {
        // The verifier moves to the next number before it is read, so that the name is filed under
        // the number this location is checked with.
        verifier.nextLocation();
        gathered.locationOf[verifier.sequenceNumber()] = stemOf(other.fileName);
        verifier.checkLocation(other.record, other.fileName);
    }
    verifier.nextLocation();
    gathered.loadedSequence = verifier.sequenceNumber();
    gathered.locationOf[gathered.loadedSequence] = stemOf(week.loadedFileName);
    // Changed in a copy, since the loaded record is const. With the employee still on it, the
    // line's own booking would stand in the way of every candidate at the same times.
    records::LocationRecord without = week.loaded;
    without.line(line).employeeCode = records::kNoEmployee;
    verifier.checkLocation(without, week.loadedFileName);
}

// The first reason the employee cannot work the line on the days asked for; empty when none.
std::string firstReason(const PlanningWeek& week, const GatheredWeek& gathered, const records::ScheduleLine& line,
                        std::span<const int> days, const records::EmployeeRecord& employee) {
    if (line.jobNumber == records::kNoJob) return "no job on the line";
    const records::JobEntry& job = week.loaded.jobOf(line);
    if (isOff(job.startTime) || isOff(job.endTime)) return "job " + std::to_string(line.jobNumber) + " has no times";
    if (!timeutil::preferenceQualifies(employee.preferenceCode, job.preferenceLevel, week.business.exactPreferenceMatch != 0))
        return "level " + std::to_string(employee.preferenceCode) + ", needs " + std::to_string(job.preferenceLevel);
    // The days form the outer loop, so a booking on Monday is reported before a day off on
    // Tuesday.
    for (int d : days) {
        const std::string day(dayAbbreviation(d));
        const int32_t t1 = checking::checkSeconds(line.start(d));
        const int32_t t2 = checking::checkSeconds(line.end(d));
        if (week.holiday && week.holiday(d, week.loaded.weekStartDate)) return "holiday " + day;
        if (records::isClosedDay(week.business, d)) return "closed " + day;
        if (timeutil::dayInSet(d, employee.daysOff)) return "off " + day;
        if (!checking::blocksCover(employee, d, t1, t2)) return "not available " + day + " " + interval(t1, t2);
        // The trial booking is only compared with the store and not added, so one candidate's test
        // does not affect the next.
        const records::BookingRecord trial{line.jobNumber, gathered.loadedSequence, employee.employeeCode,
                                           static_cast<uint8_t>(d), t1, t2};
        if (const records::BookingRecord* booked = gathered.store.firstConflict(trial)) {
            // The same employee code means the person is already at work then, and the place is
            // named. Otherwise the conflict is over the job, which another employee fills.
            if (booked->employee == employee.employeeCode)
                return "at " + gathered.locationOf[booked->location] + " " + day + " " + interval(booked->start, booked->end);
            return "job filled " + day + " " + interval(booked->start, booked->end);
        }
    }
    return {};
}

}  // namespace

std::string displayName(const records::EmployeeRecord& employee) {
    std::string name = kit::trim(employee.firstName);
    const std::string middle = kit::trim(employee.middleInitial);
    // The space is added only when something stands before it: without a first name the result is
    // "K. Jung".
    if (!middle.empty()) name += (name.empty() ? "" : " ") + middle + ".";
    const std::string last = kit::trim(employee.lastName);
    if (!last.empty()) name += (name.empty() ? "" : " ") + last;
    return name.empty() ? kit::trim(employee.fullName) : name;
}

// From 22:00 to 6:00 is 79200 to 21600, so 21600 + 86400 - 79200 gives 28800 seconds, eight hours.
// Equal times give 0.
int32_t bookedLength(int32_t start, int32_t end) { return end >= start ? end - start : end + kDaySeconds - start; }

std::string shortClock(int32_t seconds) {
    if (seconds < 0) return "?";
    // Times past midnight wrap: 90000 seconds are 1500 minutes, which leaves 60 and gives "1:00a".
    // Hour 0 shows as "12:00a" and hour 12 as "12:00p".
    const int32_t minutes = (seconds / 60) % (24 * 60);
    const int hour = minutes / 60;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d%c", hour12, minutes % 60, hour < 12 ? 'a' : 'p');
    return text;
}

std::string_view dayAbbreviation(int day) {
    static constexpr std::string_view kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return day >= 1 && day <= 7 ? kNames[day - 1] : "?";
}

// Hours are a total and do not wrap at a day: 97200 seconds give "27:00".
std::string hoursText(int64_t seconds) {
    const int64_t minutes = seconds / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return text;
}

std::vector<Candidate> lineCandidates(const PlanningWeek& week, int line, int day,
                                      std::span<const records::EmployeeRecord> employees) {
    std::vector<Candidate> list;
    // Checked before the line number is used as an index.
    if (line < 1 || line > records::kScheduleLineCount) return list;
    auto gathered = std::make_unique<GatheredWeek>();
    gather(week, line, *gathered);

    std::unordered_map<int16_t, int32_t> booked;
    for (const records::BookingRecord& booking : gathered->store.bookings())
        booked[booking.employee] += bookedLength(booking.start, booking.end);

    const records::ScheduleLine& schedule = week.loaded.line(line);
    std::vector<int> days;
    // A line with times on Monday and Wednesday gives days 1 and 3 for day 0. Asked for day 2 it
    // gives none, and then only the job and preference tests decide.
    for (int d = 1; d <= records::kDaysPerWeek; ++d)
        if ((day == 0 || d == day) && !isOff(schedule.start(d)) && !isOff(schedule.end(d))) days.push_back(d);

    list.reserve(employees.size());
    for (const records::EmployeeRecord& listed : employees) {
        // The record the verification would take for the code, should two keys hold it.
        const records::EmployeeRecord* found = week.lookup ? week.lookup(listed.employeeCode) : &listed;
        // Without a lookup, or when it finds nothing, the listed record stands.
        const records::EmployeeRecord& employee = found ? *found : listed;
        Candidate candidate;
        candidate.code = employee.employeeCode;
        candidate.name = displayName(employee);
        candidate.preference = employee.preferenceCode;
        candidate.reason = firstReason(week, *gathered, schedule, days, employee);
        candidate.able = candidate.reason.empty();
        auto hours = booked.find(employee.employeeCode);
        candidate.bookedSeconds = hours == booked.end() ? 0 : hours->second;
        list.push_back(std::move(candidate));
    }
    // Ability outranks hours: an able employee with 16:00 comes before one with 0:00 who cannot
    // work the line. Entries equal in all four keys keep the order of the list.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        if (a.able != b.able) return a.able;
        if (a.bookedSeconds != b.bookedSeconds) return a.bookedSeconds < b.bookedSeconds;
        if (a.preference != b.preference) return a.preference > b.preference;
        return a.code < b.code;
    });
    return list;
}

std::string candidateRow(const Candidate& c) {
    char code[8];
    std::snprintf(code, sizeof code, "%03d", c.code);
    // The name is cut to 20 characters before it is padded to 20, so with three-digit codes the
    // reason starts at column 36 in each row.
    return std::string(code) + "  " + kit::padRight(c.name.substr(0, 20), 20) + "  " + kit::padLeft(hoursText(c.bookedSeconds), 6) +
           "  " + (c.able ? std::string("can work it") : c.reason);
}

std::string renderCandidates(std::span<const Candidate> candidates) {
    std::string text;
    for (const Candidate& c : candidates) {
        // The code is written without leading zeros here: 7 stays "7", where candidateRow shows
        // "007".
        text += std::to_string(c.code) + (c.able ? " able " : " no ") + hoursText(c.bookedSeconds);
        if (!c.able) text += " " + c.reason;
        text += "\n";
    }
    return text;
}

}  // namespace planning
