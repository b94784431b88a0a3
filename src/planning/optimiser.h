// "Optimise schedule": the best week for one or more locations, found and proven with an integer
// program. Every job whose default times are both set needs one employee at those times on each
// open day that is no holiday (or at the times the user gave the employee on it now, while they
// stay on it and those times keep to the rules). Hard rules are the verification's own tests (availability in a
// block, days off, holidays, the job's preference level, no overlap with any other booking of the
// week, at most 60 lines a location, one employee a line). Goals in strict order:
//   1. the most job-days covered;
//   2. the fairest spread of weekly hours: the least sum, over the employees who could work, of
//      the differences (either way) between each one's hours (bookings elsewhere in the week
//      included) and their share of the week's work (every needed job-day and those bookings)
//      in proportion to the hours they are available;
//   3. the fewest lines (the same employee on a job across days);
//   4. the fewest job-days given to another employee than the schedule had.
// Plain functions over the records: the caller reads the files and gives a stop test.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"

namespace planning {

// An employee as the schedule names them: the code of their key and their record.
struct StaffMember {
    int16_t code = 0;
    records::EmployeeRecord record;
};

// Whether weekday day (1 Monday .. 7 Sunday) of the week starting weekStart is a holiday.
using HolidayTest = std::function<bool(int day, uint16_t weekStart)>;

// What the solver has so far: the best coverage found (-1 before the first schedule) and the
// most that can still be covered.
struct OptimiseProgress {
    int coveredSoFar = -1;
    int coverageBound = 0;
    int needed = 0;
};

// Polled while the solver runs: true stops it with the best schedule found so far.
using StopTest = std::function<bool(const OptimiseProgress&)>;

struct OptimiseInput {
    const records::BusinessRecord& business;
    std::span<const StaffMember> staff;                 // any order; codes distinct
    HolidayTest holiday;                                // may be empty: no holidays
    std::span<const records::LocationRecord> optimised;  // the locations whose lines are made anew
    std::span<const records::LocationRecord> fixed;      // other locations of the week, kept as they are
    int budgetMs = 2000;
    StopTest stop;  // may be empty
};

struct HoursRange {
    int fewestMinutes = 0;
    int mostMinutes = 0;
    bool operator==(const HoursRange&) const = default;
};

struct OptimiseReport {
    int neededJobDays = 0;
    int coveredBefore = 0;
    int coveredAfter = 0;
    // The fewest and most hours of the employees some needed job-day can go to: the others'
    // hours the schedule cannot change.
    int employeesCounted = 0;
    HoursRange spreadBefore;
    HoursRange spreadAfter;
    // The measure of goal 2: the sum of the differences between the employees' hours and their
    // shares, in hours, for the schedule as it was and the new one.
    double shareDifferencesBefore = 0;
    double shareDifferences = 0;
    double shareDifferencesBound = 0;  // no schedule with that coverage has a smaller sum, as far as proven
    int linesUsed = 0;
    int linesChanged = 0;      // grid lines that differ from the schedule as it was
    bool provenOptimal = false;  // every goal proven best
    bool coverageProven = false;  // no schedule covers more job-days (the later goals maybe not)
    bool stoppedEarly = false;  // by the stop test or the time budget
    bool stoppedByCaller = false;  // by the stop test
    int coverageBound = 0;      // the most job-days any schedule can cover, as far as proven
    int milliseconds = 0;
};

struct OptimiseResult {
    std::vector<records::LocationRecord> locations;  // the optimised ones, in the order given
    OptimiseReport report;
};

OptimiseResult optimiseWeek(const OptimiseInput& input);

// The report as the command line prints it, and as JSON (one object).
std::string reportText(const OptimiseReport& report);
std::string reportJson(const OptimiseReport& report, std::span<const std::string> locationFiles);

}  // namespace planning
