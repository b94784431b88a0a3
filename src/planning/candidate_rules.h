// Who can work a schedule line: every employee ranked for one line of the loaded location, with
// the first reason why each one who cannot, cannot. The tests are the verification's own (its
// bookings of the week gathered by its Verifier, its booking store, block, day-off, holiday,
// closed-day and preference tests), so that an employee called able here verifies clean when
// put on the line. Plain functions over the records; no screen, no file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/verify_rules.h"
#include "rules/week_verification.h"
#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"

namespace planning {

// The week as the verification with its other locations sees it.
struct PlanningWeek {
    const records::BusinessRecord& business;
    const records::LocationRecord& loaded;
    std::string loadedFileName;                       // "STORE.LOC"
    std::span<const checking::WeekLocation> others;   // in the verification's order
    checking::EmployeeLookup lookup;                  // as the verification finds employees
    checking::HolidayTest holiday;
};

struct Candidate {
    int16_t code = 0;
    std::string name;            // displayName of the employee
    uint8_t preference = 0;
    bool able = false;
    std::string reason;          // empty when able: "off Tue", "level 2, needs 3", ...
    int32_t bookedSeconds = 0;   // booked this week at every location, the line itself left out
};

// Every employee of the list for line (1..60); day 1..7 asks for that day only, 0 for every day
// the line has times on. Those able first, then the others; each group by fewest hours booked,
// then by higher preference code, then by code. The reasons are tested in this order: the
// job's times, the preference level, then day by day: a holiday, a closed day, a day off, the
// time blocks, a booking at an overlapping time (at any location, or of the job on another line).
std::vector<Candidate> lineCandidates(const PlanningWeek& week, int line, int day,
                                      std::span<const records::EmployeeRecord> employees);

// One row of the list as people read it: "112  Rolf G. Sand          0:00  can work it", the
// code, the name in 20 columns, the hours booked and the reason (CP437, at most 66 characters).
std::string candidateRow(const Candidate& candidate);

// One candidate per line for tests and logs: "105 able 16:00" or "107 no 0:00 off Tue".
std::string renderCandidates(std::span<const Candidate> candidates);

// "Ida K. Jung": first name, middle initial with a dot, last name (CP437), else the full name.
std::string displayName(const records::EmployeeRecord& employee);
// Seconds of a booked interval; an end before the start is a shift into the next day.
int32_t bookedLength(int32_t start, int32_t end);
// "8:00a" for a time in seconds of day, as the reasons show times.
std::string shortClock(int32_t seconds);
// "Mon" .. "Sun" for day 1..7.
std::string_view dayAbbreviation(int day);
// "16:30" for a number of seconds: hours and minutes.
std::string hoursText(int64_t seconds);

}  // namespace planning
