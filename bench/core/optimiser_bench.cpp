// The optimiser beside the documented automatic scheduling, on weeks held in memory: a small
// business (15 employees, 3 locations of 10 jobs, optimised together; target: proven optimal
// under 200 ms), a large week (100 employees, 30 jobs, 100 other locations kept as they are;
// target: proven optimal or within 1% of the bound under 2 s), and 200 generated small weeks
// (how often each fills the week, the mean spread of hours, and that the optimiser never covers
// fewer job-days than the greedy passes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/automation_rules.h"
#include "store/employee_index.h"
#include "planning/optimiser.h"
#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "timeutil/times.h"

namespace {

// Builds random but repeatable weeks, gives them to the optimiser and turns its report into
// benchmark counters. Each benchmark seeds its own generator and makes its staff and jobs before
// the timed loop, so changing the order or number of draws changes the data and makes earlier
// figures incomparable. The generated weeks also go through the greedy scheduler, and one function
// measures both schedules, so that the two are judged by the same rule. No data files are written
// or read by this code.
constexpr uint16_t kWeek = 46375;  // Monday 21 December 2026

// Takes minutes after midnight and passes formatTime hours and minutes as one decimal number: 570
// becomes 9 * 100 + 30 = 930.
std::string clock(int minutes) { return timeutil::formatTime((minutes / 60) * 100 + minutes % 60); }

records::BusinessRecord business() {
    records::BusinessRecord b;
    b.businessStart = "06:00a";
    b.businessEnd = "11:00p";
    b.closedDays = "U";
    b.datePicture = "mm/dd/yy";
    b.versionTag = {'2', '0', '0'};
    return b;
}

records::LocationRecord emptyLocation() {
    records::LocationRecord l = records::newLocationRecord();
    l.weekStartDate = kWeek;
    return l;
}

struct Week {
    // The leading :: is needed because the member has the function's name and hides it inside the
    // struct.
    records::BusinessRecord business = ::business();
    std::vector<planning::StaffMember> staff;
    std::vector<records::LocationRecord> optimised;
    std::vector<records::LocationRecord> fixed;
};

// Employees with one or two blocks a day, a day off now and then, preferences 2 to 9.
std::vector<planning::StaffMember> makeStaff(std::mt19937& random, int count, int firstCode = 1) {
    // A plain remainder gives the same numbers with every standard library, which
    // std::uniform_int_distribution does not promise. n must be above 0.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<planning::StaffMember> staff;
    for (int s = 0; s < count; ++s) {
        records::EmployeeRecord e = records::newEmployeeRecord();
        e.employeeCode = static_cast<int16_t>(firstCode + s);
        e.recordNumber = s;
        e.preferenceCode = static_cast<uint8_t>(2 + below(8));
        // One employee in three, on average, gets a day off. The letter is drawn only for them, so
        // this choice also shifts all later draws.
        e.daysOff = below(3) == 0 ? std::string(1, "MTWRFS"[below(6)]) : "";
        for (int d = 1; d <= 7; ++d) {
            const int from = 6 + below(6);
            // The block starts between 6:00 and 11:00 and lasts 6 to 13 hours, cut off at 23:00. A
            // start of 11 with a draw of 7 would give 24 and becomes 23.
            e.block(d, 1) = {clock(from * 60), clock(std::min(from + 6 + below(8), 23) * 60), 1};
            if (below(3) == 0) e.block(d, 2) = {clock(17 * 60), "  Any ", 1};
            e.dayTotal(d) = 16 * 3600;
        }
        staff.push_back({e.employeeCode, e});
    }
    return staff;
}

// Fills entries 1 to jobs, as entry 0 is not used for a job. Starts fall between 7:00 and 15:00
// and lengths between 3 and 7 hours, so the latest end is 22:00, inside the business hours set
// above. Later entries stay as newLocationRecord made them.
void addJobs(std::mt19937& random, records::LocationRecord& l, int jobs) {
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int j = 1; j <= jobs; ++j) {
        const int start = 7 + below(9);
        l.jobs[static_cast<std::size_t>(j)].startTime = clock(start * 60);
        l.jobs[static_cast<std::size_t>(j)].endTime = clock((start + 3 + below(5)) * 60);
        l.jobs[static_cast<std::size_t>(j)].preferenceLevel = static_cast<uint8_t>(below(6));
    }
}

// The week is const, so repeated runs start from the same unfilled locations. The initialiser goes
// by position: a change in the order of OptimiseInput's fields must be followed here.
planning::OptimiseResult optimise(const Week& week, int budgetMs) {
    planning::OptimiseInput input{week.business, week.staff, {}, week.optimised, week.fixed, budgetMs, {}};
    return planning::optimiseWeek(input);
}

void report(benchmark::State& state, const planning::OptimiseResult& result) {
    state.counters["needed"] = result.report.neededJobDays;
    state.counters["covered"] = result.report.coveredAfter;
    state.counters["bound"] = result.report.coverageBound;
    state.counters["proven"] = result.report.provenOptimal;
    state.counters["coverage_proven"] = result.report.coverageProven;
    // Job-days missing from the bound, as a share of the bound: 57 covered of a bound of 60 gives
    // 5. A bound of 0 gives 0 instead of a division by zero.
    state.counters["gap_pct"] = result.report.coverageBound > 0
                                    ? 100.0 * (result.report.coverageBound - result.report.coveredAfter) / result.report.coverageBound
                                    : 0.0;
    state.counters["share_differences_h"] = result.report.shareDifferences;
    state.counters["share_differences_bound_h"] = result.report.shareDifferencesBound;
    // Here the share is of the value reached, not of the bound: differences of 20 hours against a
    // bound of 15 give 25. Differences of 0 leave no gap to measure.
    state.counters["fairness_gap_pct"] = result.report.shareDifferences > 0
                                             ? 100.0 * (result.report.shareDifferences - result.report.shareDifferencesBound) /
                                                   result.report.shareDifferences
                                             : 0.0;
    state.counters["solver_ms"] = result.report.milliseconds;
}

void BM_SmallBusiness(benchmark::State& state) {
    std::mt19937 random(15);
    Week week;
    week.staff = makeStaff(random, 15);
    for (int l = 0; l < 3; ++l) {
        week.optimised.push_back(emptyLocation());
        addJobs(random, week.optimised.back(), 10);
    }
    planning::OptimiseResult result;
    // Each run overwrites the result, so the counters describe the last of them, while the
    // benchmark's time is the mean.
    for (auto _ : state) result = optimise(week, 2000);
    report(state, result);
}
BENCHMARK(BM_SmallBusiness)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargeWeek(benchmark::State& state) {
    std::mt19937 random(100);
    Week week;
    week.staff = makeStaff(random, 100);
    week.optimised.push_back(emptyLocation());
    addJobs(random, week.optimised.back(), 30);
    // 100 other locations, each booking a few of the employees for a two-hour shift a day.
    for (int n = 0; n < 100; ++n) {
        records::LocationRecord other = emptyLocation();
        addJobs(random, other, 3);
        for (int i = 1; i <= 3; ++i) {
            records::ScheduleLine& line = other.line(i);
            line.jobNumber = static_cast<uint8_t>(i);
            // Codes 1 to 100 match the staff made above; if their number changes, this must too.
            // The same employee can be drawn repeatedly, here and in other locations, even for
            // overlapping hours.
            line.employeeCode = static_cast<int16_t>(1 + static_cast<int>(random() % 100));
            const int start = 7 + static_cast<int>(random() % 12);
            // Each line books a single day from 1 to 6, between 7:00 and 20:00 at the outermost.
            // The hours are drawn apart from the job's own times and from the employee's blocks.
            const int d = 1 + static_cast<int>(random() % 6);
            line.start(d) = clock(start * 60);
            line.end(d) = clock((start + 2) * 60);
        }
        week.fixed.push_back(other);
    }
    planning::OptimiseResult result;
    for (auto _ : state) result = optimise(week, 2000);
    report(state, result);
}
BENCHMARK(BM_LargeWeek)->Unit(benchmark::kMillisecond)->Iterations(1);

// The job-days the schedule covers and the spread (most - fewest) of the employees' hours.
struct Outcome {
    // A day covered whole also counts in coveredInParts, so coveredInParts is never below covered.
    int covered = 0;
    int coveredInParts = 0;
    int needed = 0;
    double spreadHours = 0;
};
// Measures one location against the week's staff, who must not be empty, since the spread reads
// the smallest and largest entry. Coverage counts days 1 to 6 of each job with both times set,
// whether or not anyone could work them: 5 such jobs need 30 job-days.
Outcome outcomeOf(const Week& week, const records::LocationRecord& l) {
    Outcome outcome;
    std::vector<int> minutes(week.staff.size(), 0);
    for (int j = 1; j <= records::kJobCount; ++j) {
        const records::JobEntry& job = l.jobs[static_cast<std::size_t>(j)];
        if (job.startTime == timeutil::kOff || job.endTime == timeutil::kOff) continue;
        for (int d = 1; d <= 6; ++d) {
            ++outcome.needed;
            // Covered: one employee at the job's own times (the part-time pass may split a day
            // between employees, which the optimiser never does; counted apart).
            bool whole = false, any = false;
            for (const records::ScheduleLine& line : l.lines)
                if (line.jobNumber == j && line.employeeCode != records::kNoEmployee && line.start(d) != timeutil::kOff) {
                    any = true;
                    whole = whole || (line.start(d) == job.startTime && line.end(d) == job.endTime);
                }
            outcome.covered += whole;
            outcome.coveredInParts += any;
        }
    }
    // Sums every line by employee, over all seven days. Times parse to hours * 100 + minutes, so
    // they are turned into minutes before subtracting: 800 to 1430 is 870 - 480 = 390. The
    // generated jobs end by 22:00, so their shifts do not cross midnight.
    for (const records::ScheduleLine& line : l.lines)
        for (std::size_t s = 0; s < week.staff.size(); ++s)
            if (line.employeeCode == week.staff[s].code)
                for (int d = 1; d <= 7; ++d)
                    if (line.start(d) != timeutil::kOff && line.end(d) != timeutil::kOff)
                        minutes[s] += (timeutil::parseTime(line.end(d)) / 100 * 60 + timeutil::parseTime(line.end(d)) % 100) -
                                      (timeutil::parseTime(line.start(d)) / 100 * 60 + timeutil::parseTime(line.start(d)) % 100);
    // Employees without a shift count with 0 minutes and so widen the spread: 900 minutes at most
    // and 0 at least give 15 hours.
    const auto [fewest, most] = std::minmax_element(minutes.begin(), minutes.end());
    outcome.spreadHours = (*most - *fewest) / 60.0;
    return outcome;
}

// Schedules only the first optimised location and leaves the fixed ones out, which suits the
// generated weeks, as they have one location and no others.
records::LocationRecord greedy(const Week& week) {
    std::vector<records::KeyRecord> keys;
    std::vector<records::EmployeeRecord> employees;
    for (const planning::StaffMember& member : week.staff) {
        records::KeyRecord key;
        key.code = member.code;
        // The size before the push is the position this employee is about to take, so the key must
        // be made first.
        key.recordNumber = static_cast<int32_t>(employees.size());
        keys.push_back(key);
        employees.push_back(member.record);
    }
    checking::EmployeeIndex index;
    index.assign(keys, employees);
    checking::SummaryStore summaries;
    records::LocationRecord l = week.optimised.front();
    checking::Scheduler scheduler(week.business, index, {}, l, summaries);
    // The mark is set before the first pass so that a failed pass can be taken back and the
    // part-time pass starts from the same state. The second pass's result is not checked: whatever
    // it leaves in the location is measured as it is.
    scheduler.takeMark();
    if (!scheduler.fillPass(false)) {
        scheduler.cutBackToMark();
        scheduler.fillPass(true);
    }
    return l;
}

void BM_GeneratedWeeks(benchmark::State& state) {
    std::vector<Week> weeks;
    std::mt19937 random(200);
    for (int n = 0; n < 200; ++n) {
        Week week;
        // Weeks have 4 to 7 employees and 3 to 5 jobs, so each needs 18 to 30 job-days.
        week.staff = makeStaff(random, 4 + static_cast<int>(random() % 4));
        week.optimised.push_back(emptyLocation());
        addJobs(random, week.optimised.back(), 3 + static_cast<int>(random() % 3));
        weeks.push_back(week);
    }
    int greedySplitFilled = 0;
    int greedyFilled = 0, optimiserFilled = 0, greedyCovered = 0, optimiserCovered = 0, fewer = 0, proven = 0;
    double greedySpread = 0, optimiserSpread = 0;
    int longestMs = 0;  // the budget is 2000 ms: a run past it keeps the manager waiting
    for (auto _ : state) {
        // The totals start afresh in each iteration, so the counters stand for one round of the
        // 200 weeks. The longest run is kept across iterations.
        greedySplitFilled = 0;
        greedyFilled = optimiserFilled = greedyCovered = optimiserCovered = fewer = proven = 0;
        greedySpread = optimiserSpread = 0;
        for (const Week& week : weeks) {
            // The greedy passes and the measuring run inside the timed loop too, so the
            // benchmark's time is not the optimiser's alone; longest_ms comes from the optimiser's
            // own report.
            const Outcome g = outcomeOf(week, greedy(week));
            const planning::OptimiseResult result = optimise(week, 2000);
            const Outcome o = outcomeOf(week, result.locations.front());
            greedyFilled += g.covered == g.needed;
            // Counts weeks where somebody works on every needed job-day but at least one day lacks
            // an employee at the job's full times. Such a week is not in greedyFilled.
            greedySplitFilled += g.coveredInParts == g.needed && g.covered < g.needed;
            optimiserFilled += o.covered == o.needed;
            greedyCovered += g.covered;
            optimiserCovered += o.covered;
            fewer += o.covered < g.covered;
            proven += result.report.provenOptimal;
            longestMs = std::max(longestMs, result.report.milliseconds);
            greedySpread += g.spreadHours;
            optimiserSpread += o.spreadHours;
        }
    }
    state.counters["greedy_filled"] = greedyFilled;
    state.counters["greedy_filled_by_splitting"] = greedySplitFilled;
    state.counters["optimiser_filled"] = optimiserFilled;
    state.counters["greedy_covered"] = greedyCovered;
    state.counters["optimiser_covered"] = optimiserCovered;
    state.counters["weeks_optimiser_fewer"] = fewer;
    state.counters["proven"] = proven;
    state.counters["longest_ms"] = longestMs;
    // The divisor is the number of weeks generated above and must change with it.
    state.counters["greedy_mean_spread_h"] = greedySpread / 200;
    state.counters["optimiser_mean_spread_h"] = optimiserSpread / 200;
}
// One iteration, since 200 weeks with a budget of 2 seconds each can take about 400 seconds.
BENCHMARK(BM_GeneratedWeeks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
