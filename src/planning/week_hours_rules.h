// The week's hours at a glance: per employee the hours booked each day and in the week at every
// location of the week, the hours the employee is available, and marks where the bookings
// exceed the availability or fall on a day off; at the foot the spread of the week totals.
// Plain functions over the records; no screen, no file.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/week_verification.h"
#include "records/business_record.h"
#include "records/employee_record.h"

namespace planning {

struct EmployeeHours {
    int16_t code = 0;
    std::string name;                      // displayName (CP437); empty: no employee has the code
    std::array<int32_t, 7> daySeconds{};   // booked on day 1..7, a night shift on the day it starts
    int64_t weekSeconds = 0;
    int64_t availableSeconds = 0;          // the union of the time blocks of the days it can work
    bool overAvailable = false;            // booked more than available
    std::vector<int> bookedOnDaysOff;      // days 1..7
};

struct HoursSpread {
    int counted = 0;  // employees with any availability
    int64_t fewest = 0, most = 0;
    int64_t meanSeconds = 0;  // rounded down
};

struct WeekHours {
    std::vector<EmployeeHours> rows;  // by week total, most first, then by code
    HoursSpread spread;
};

// Every employee listed, and any other code booked, over the lines of the locations that have a
// job, an employee and two clock times on a day. The availability counts only the days an
// employee can work, as the verification sees them: not off, not a closed day of the business,
// not a holiday of the week (that of the first location, the loaded or first named one).
WeekHours weekHours(const records::BusinessRecord& business, std::span<const checking::WeekLocation> locations,
                    std::span<const records::EmployeeRecord> employees, const checking::HolidayTest& holiday);

// The marks of a row: "over" and "off Tue", joined by ", "; empty when none.
std::string hoursMarks(const EmployeeHours& row);

// The table as text lines of at most 77 characters (CP437), heading and foot included, for the
// window and for printing.
std::vector<std::string> weekHoursLines(const WeekHours& hours);

// One row per line for tests: "105 8:00 0:00 ... week 16:00 avail 40:00 over, off Tue".
std::string renderWeekHours(const WeekHours& hours);

}  // namespace planning
