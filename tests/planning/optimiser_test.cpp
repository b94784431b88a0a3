#include "planning/optimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/automation_rules.h"
#include "store/employee_index.h"
#include "rules/verify_rules.h"
#include "rules/week_fixtures.h"
#include "planning/optimiser_reference.h"
#include "planning/small_weeks.h"
#include "timeutil/times.h"

namespace {

using optimiserref::Week;

using optimiserref::SmallWeeks;
using optimiserref::staffOf;

planning::OptimiseResult optimise(const Week& week, int budgetMs = 5000, planning::StopTest stop = {}) {
    const std::vector<planning::StaffMember> staff = staffOf(week);
    std::vector<int> holidays = week.holidays;
    planning::OptimiseInput input{week.business,
                                  staff,
                                  [holidays](int day, uint16_t) { return std::find(holidays.begin(), holidays.end(), day) != holidays.end(); },
                                  std::span<const records::LocationRecord>(&week.location, 1),
                                  week.fixed,
                                  budgetMs,
                                  std::move(stop)};
    return planning::optimiseWeek(input);
}

// The codes of the errors the verification finds with the fixed locations checked first and
// the new schedule last.
std::string employeeErrors(const Week& week, const records::LocationRecord& schedule) {
    checking::BookingStore bookings;
    std::string codes;
    std::vector<int> holidays = week.holidays;
    checking::Verifier verifier(
        week.business,
        [&](int16_t code) -> const records::EmployeeRecord* {
            for (const auto& [c, record] : week.staff)
                if (c == code) return &record;
            return nullptr;
        },
        [holidays](int day, uint16_t) { return std::find(holidays.begin(), holidays.end(), day) != holidays.end(); }, bookings,
        [&](const records::ErrorRecord& error) {
            if (std::string("ADFLOPTY").find(error.code) != std::string::npos) codes += error.code;
        });
    for (const records::LocationRecord& other : week.fixed) {
        verifier.checkLocation(other, "OTHER.LOC");
        verifier.nextLocation();
    }
    codes.clear();  // the fixed location's own faults are not the optimiser's
    verifier.checkLocation(schedule, "SHOP.LOC");
    return codes;
}

TEST(Optimiser, CoverageSpreadAndLinesEqualTryingEveryAssignment) {
    struct Case {
        int employees, jobs;
        const char* closedDays;
    };
    const Case cases[] = {{8, 5, "TWRFSU"}, {6, 3, "WRFSU"}, {5, 2, "RFSU"}, {4, 4, "WRFSU"}, {7, 1, "U"}, {3, 5, "TWRFSU"}};
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SmallWeeks weeks(seed * 31 + static_cast<unsigned>(c.employees));
            const Week week = weeks.make(c.employees, c.jobs, c.closedDays);
            const optimiserref::Best best = optimiserref::bruteForce(week);
            const planning::OptimiseResult result = optimise(week);
            SCOPED_TRACE(std::to_string(c.employees) + " employees, " + std::to_string(c.jobs) + " jobs, closed " +
                         c.closedDays + ", seed " + std::to_string(seed));
            ASSERT_TRUE(result.report.provenOptimal);
            EXPECT_EQ(result.report.coveredAfter, best.covered);
            EXPECT_NEAR(result.report.shareDifferences, best.shareDifferences, 0.01);
            EXPECT_EQ(result.report.linesUsed, best.lines);
            EXPECT_EQ(employeeErrors(week, result.locations.front()), "");
        }
}

TEST(Optimiser, WrittenSchedulesVerifyWithoutEmployeeErrors) {
    // Larger weeks than the brute force can try, with holidays, exact preference matching and a
    // schedule already filled by hand with mistakes in it.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SmallWeeks weeks(seed);
        Week week = weeks.make(10 + static_cast<int>(seed % 5), 12, "U");
        // A short budget: what is written must verify whether or not it was proven best.
        week.business.exactPreferenceMatch = seed % 3 == 0;
        if (seed % 2) week.holidays = {3};
        weektest::setLine(week.location, 1, 1, 2, "08:00a", "05:00p", {1, 2, 3});
        const planning::OptimiseResult result = optimise(week, 300);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(employeeErrors(week, result.locations.front()), "");
        EXPECT_GE(result.report.coveredAfter, 0);
        EXPECT_LE(result.report.linesUsed, records::kScheduleLineCount);
    }
}

TEST(Optimiser, KeepsToSixtyLines) {
    // 30 jobs at once on 5 days and employees who can each work one day only: every job-day
    // could be covered, but only with 150 lines.
    Week week;
    week.business = weektest::business();
    week.location = weektest::emptyLocation();
    for (int j = 1; j <= 30; ++j) weektest::setJob(week.location, j, "09:00a", "10:00a");
    for (int s = 0; s < 160; ++s) {
        records::EmployeeRecord e = weektest::worker(static_cast<int16_t>(s + 1), s);
        e.daysOff = "MTWRF";
        e.daysOff.erase(static_cast<std::size_t>(s % 5), 1);
        week.staff.push_back({e.employeeCode, e});
    }
    const planning::OptimiseResult result = optimise(week, 3000);
    EXPECT_EQ(result.report.neededJobDays, 150);
    EXPECT_LE(result.report.linesUsed, 60);
    EXPECT_EQ(result.report.coveredAfter, 60);
    EXPECT_EQ(employeeErrors(week, result.locations.front()), "");
}

// Whether the documented automatic scheduling fills the week: its first pass, then the
// part-time pass from the same start.
bool greedyFills(const Week& week) {
    std::vector<records::KeyRecord> keys;
    std::vector<records::EmployeeRecord> employees;
    for (const auto& [code, record] : week.staff) {
        records::KeyRecord key;
        key.code = code;
        key.recordNumber = static_cast<int32_t>(employees.size());
        keys.push_back(key);
        employees.push_back(record);
        employees.back().recordNumber = key.recordNumber;
    }
    checking::EmployeeIndex index;
    index.assign(keys, employees);
    checking::SummaryStore summaries;
    records::LocationRecord greedy = week.location;
    checking::Scheduler scheduler(week.business, index, {}, greedy, summaries);
    for (const records::LocationRecord& other : week.fixed)
        scheduler.addOtherLocation(records::decodeLocationBookings(records::encodeLocationRecord(other)));
    scheduler.takeMark();
    if (scheduler.fillPass(false)) return true;
    scheduler.cutBackToMark();
    return scheduler.fillPass(true);
}

TEST(Optimiser, FillsWeeksBothGreedyPassesFail) {
    int trapped = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SmallWeeks weeks(seed + 500);
        const Week week = weeks.make(6 + static_cast<int>(seed % 4), 2 + static_cast<int>(seed % 2), "WRFSU");
        const optimiserref::Best best = optimiserref::bruteForce(week);
        if (best.covered != 2 * (2 + static_cast<int>(seed % 2)) || greedyFills(week)) continue;
        ++trapped;
        const planning::OptimiseResult result = optimise(week);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(result.report.coveredAfter, result.report.neededJobDays);
        EXPECT_EQ(employeeErrors(week, result.locations.front()), "");
    }
    EXPECT_GT(trapped, 0) << "no generated week that the automatic scheduling fails but that can be filled";
}

TEST(Optimiser, TheEmployeeOrderDoesNotChangeTheSchedule) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SmallWeeks weeks(seed + 100);
        Week week = weeks.make(7, 4, "WRFSU");
        const records::LocationRecord first = optimise(week).locations.front();
        std::mt19937 random(seed);
        for (int round = 0; round < 3; ++round) {
            std::shuffle(week.staff.begin(), week.staff.end(), random);
            EXPECT_EQ(optimise(week).locations.front().lines, first.lines) << "seed " << seed << " round " << round;
        }
    }
}

TEST(Optimiser, AUserFilledLineStaysWhenItCan) {
    // Three employees alike; the user put employee 3 on job 1 on line 7 and employee 2 on job
    // 2 for Monday only on line 40.
    Week week;
    week.business = weektest::business();
    week.location = weektest::emptyLocation();
    weektest::setJob(week.location, 1, "08:00a", "12:00p");
    weektest::setJob(week.location, 2, "01:00p", "05:00p");
    for (int16_t code : {1, 2, 3}) week.staff.push_back({code, weektest::worker(code, code - 1)});
    weektest::setLine(week.location, 7, 1, 3, "08:00a", "12:00p", {1, 2, 3, 4, 5, 6});
    weektest::setLine(week.location, 40, 2, 2, "01:00p", "05:00p", {1});
    const planning::OptimiseResult result = optimise(week);
    const records::LocationRecord& after = result.locations.front();
    EXPECT_EQ(after.line(7).employeeCode, 3);
    EXPECT_EQ(after.line(7).jobNumber, 1);
    EXPECT_EQ(after.line(40).employeeCode, 2);
    EXPECT_EQ(after.line(40).jobNumber, 2);
    EXPECT_EQ(after.line(40).start(1), "01:00p");
    EXPECT_EQ(result.report.coveredBefore, 6);  // Monday to Friday open
    EXPECT_EQ(result.report.coveredAfter, 10);

    // A week already at its best is left as it is.
    Week done = week;
    done.location = result.locations.front();
    const planning::OptimiseResult again = optimise(done);
    EXPECT_EQ(again.report.linesChanged, 0);
    EXPECT_EQ(again.locations.front(), done.location);
}

// A day the user gave other times than the job's stays at them when its employee stays on it
// and the times keep to the rules; otherwise the job's own times are written.
TEST(Optimiser, TheUsersOwnTimesStayWhenTheyCan) {
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        const char* block;  // employee 2's first hour of the day
        const char* written;
        int minutes;  // employee 2's week
    };
    const Case cases[] = {
        {"shorter, within the blocks", "09:00a", "11:00a", "06:00a", "09:00a", 5 * 120},
        {"longer, within the blocks", "07:00a", "12:00p", "06:00a", "07:00a", 5 * 300},
        {"starting before the blocks", "07:00a", "11:00a", "08:00a", "08:00a", 5 * 240},
    };
    for (const Case& c : cases) {
        Week week;
        week.business = weektest::business();
        week.business.businessStart = "06:00a";
        week.location = weektest::emptyLocation();
        weektest::setJob(week.location, 1, "08:00a", "12:00p");
        week.staff.push_back({1, weektest::worker(1, 0)});
        week.staff.back().second.daysOff = "MTWRF";  // nobody else can take the job
        week.staff.push_back({2, weektest::worker(2, 1)});
        for (int d = 1; d <= 7; ++d) week.staff.back().second.block(d, 1).start = c.block;
        weektest::setLine(week.location, 5, 1, 2, c.start, c.end, {1, 2, 3, 4, 5});
        const planning::OptimiseResult result = optimise(week);
        const records::LocationRecord& after = result.locations.front();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(after.line(5).employeeCode, 2);
        for (int d = 1; d <= 5; ++d) {
            EXPECT_EQ(after.line(5).start(d), c.written) << "day " << d;
            EXPECT_EQ(after.line(5).end(d), c.written == std::string(c.start) ? c.end : "12:00p") << "day " << d;
        }
        EXPECT_EQ(result.report.coveredAfter, 5);
        EXPECT_EQ(result.report.spreadAfter.mostMinutes, c.minutes);
        EXPECT_EQ(employeeErrors(week, after), "");
        EXPECT_TRUE(result.report.provenOptimal);
    }
}

// The report's coverage before counts only bookings the new schedule could also hold: one the
// verification rejects is no cover, whatever line of the job holds it.
TEST(Optimiser, CoverageBeforeCountsOnlyBookingsThatPassTheRules) {
    struct Case {
        const char* what;
        uint8_t preference;       // of employee 1, on line 1
        const char* daysOff;      // of employee 1
        bool secondLine;          // employee 2 (able) on line 2 of the same job, Monday only
        std::vector<int> holidays;
        int coveredBefore;
    };
    const Case cases[] = {
        {"able all week", 5, "", false, {}, 5},
        {"below the job's level", 1, "", false, {}, 0},
        {"off on Monday and Tuesday", 5, "MT", false, {}, 3},
        {"below the level, an able second line on Monday", 1, "", true, {}, 1},
        {"Wednesday a holiday", 5, "", false, {3}, 4},
    };
    for (const Case& c : cases) {
        Week week;
        week.business = weektest::business();
        week.location = weektest::emptyLocation();
        weektest::setJob(week.location, 1, "08:00a", "12:00p", 3);
        week.staff.push_back({1, weektest::worker(1, 0, c.preference)});
        week.staff.back().second.daysOff = c.daysOff;
        week.staff.push_back({2, weektest::worker(2, 1)});
        week.holidays = c.holidays;
        weektest::setLine(week.location, 1, 1, 1, "08:00a", "12:00p", {1, 2, 3, 4, 5});  // the open days
        if (c.secondLine) weektest::setLine(week.location, 2, 1, 2, "08:00a", "12:00p", {1});
        const planning::OptimiseResult result = optimise(week);
        EXPECT_EQ(result.report.coveredBefore, c.coveredBefore) << c.what;
        EXPECT_EQ(result.report.coveredAfter, result.report.neededJobDays) << c.what;
    }
}

// A line the user made without a job, or for a job without default times (the optimiser needs
// nobody on it), is kept as it is, and its booking counts as fixed: nobody is put on top of it.
TEST(Optimiser, ALineWithoutANeededJobIsKeptAndBooked) {
    struct Case {
        const char* what;
        int job;
        const char* start;
        const char* end;
        const char* errors;  // the verification's of the user's line itself: no job is above every level
    };
    const Case cases[] = {
        {"a job without default times", 7, "09:00a", "11:00a", ""},
        {"no job", 0, "09:00a", "11:00a", "P"},
        {"no job, no times", 0, "  Off ", "  Off ", "P"},
    };
    for (const Case& c : cases) {
        Week week;
        week.business = weektest::business();
        week.location = weektest::emptyLocation();
        weektest::setJob(week.location, 1, "08:00a", "12:00p");
        week.location.jobs[7].description = "Inventory";
        for (int16_t code : {1, 2}) week.staff.push_back({code, weektest::worker(code, code - 1)});
        week.staff.front().second.daysOff = "R";  // so that employee 2 would take Monday on one line
        weektest::setLine(week.location, 12, c.job, 2, c.start, c.end, {1});
        const records::ScheduleLine kept = week.location.line(12);

        const planning::OptimiseResult result = optimise(week);
        const records::LocationRecord& after = result.locations.front();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(after.line(12), kept);
        EXPECT_EQ(employeeErrors(week, after), c.errors);
        EXPECT_EQ(result.report.coveredAfter, 5);  // with the booking: employee 1 on Monday, employee 2 on Thursday
        EXPECT_EQ(result.report.linesChanged, 2);
    }
}

// The kept lines take their places: the new schedule uses no more lines than they leave, and a
// line of such a job that holds nothing is a free place as before.
TEST(Optimiser, TheKeptLinesLeaveTheRestOfTheSixtyLines) {
    Week week;
    week.business = weektest::business();
    week.location = weektest::emptyLocation();
    weektest::setJob(week.location, 1, "08:00a", "12:00p");
    for (int16_t code : {1, 2, 3}) week.staff.push_back({code, weektest::worker(code, code - 1)});
    week.staff[0].second.daysOff = "R";
    week.staff[1].second.daysOff = "M";
    week.staff[2].second.daysOff = "MTWRF";
    for (int i = 1; i <= 59; ++i) weektest::setLine(week.location, i, 7, 3, "  Off ", "  Off ", {});
    auto daysWritten = [](const records::LocationRecord& location) {
        int written = 0;
        for (int i = 1; i <= 60; ++i)
            for (int d = 1; d <= 7; ++d) written += location.line(i).jobNumber == 1 && location.line(i).start(d) != timeutil::kOff;
        return written;
    };
    const planning::OptimiseResult result = optimise(week);
    for (int i = 1; i <= 59; ++i) EXPECT_EQ(result.locations.front().line(i), week.location.line(i)) << "line " << i;
    EXPECT_EQ(result.report.coveredAfter, 4);  // one line: one of the two, without their day off
    EXPECT_EQ(daysWritten(result.locations.front()), result.report.coveredAfter);

    // Lines of that job that hold nothing are places for the new lines.
    for (int i = 1; i <= 59; ++i) week.location.line(i).employeeCode = records::kNoEmployee;
    const planning::OptimiseResult freed = optimise(week);
    EXPECT_EQ(freed.report.coveredAfter, 5);
    EXPECT_EQ(daysWritten(freed.locations.front()), 5);
}

TEST(Optimiser, FewLinesLeftBoundTheFairestSpread) {
    // The relaxation spreads the work at no line cost and bounds nothing; the bound reported is
    // the one from the lines (160 h), whatever the search finds in a short time.
    const Week week = optimiserref::fewLinesForAlikeEmployees();
    const planning::OptimiseResult result = optimise(week, 300);
    EXPECT_EQ(result.report.coveredAfter, 60);
    EXPECT_NEAR(result.report.shareDifferencesBound, 160, 0.01);
    EXPECT_GE(result.report.shareDifferences, 160 - 0.01);
    EXPECT_LE(result.report.linesUsed, 20);
    EXPECT_EQ(employeeErrors(week, result.locations.front()), "");
}

TEST(Optimiser, StopAndBudgetGiveTheBestSoFar) {
    SmallWeeks weeks(7);
    Week week = weeks.make(40, 30, "U");
    int calls = 0;
    const planning::OptimiseResult stopped = optimise(week, 60000, [&](const planning::OptimiseProgress& progress) {
        EXPECT_EQ(progress.needed, 180);
        EXPECT_LE(progress.coveredSoFar, progress.coverageBound);
        return ++calls >= 1;
    });
    EXPECT_TRUE(stopped.report.stoppedEarly);
    EXPECT_TRUE(stopped.report.stoppedByCaller);
    EXPECT_FALSE(stopped.report.provenOptimal);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(employeeErrors(week, stopped.locations.front()), "");
    EXPECT_LE(stopped.report.coveredAfter, stopped.report.coverageBound);

    const planning::OptimiseResult quick = optimise(week, 1);
    EXPECT_TRUE(quick.report.stoppedEarly);
    EXPECT_FALSE(quick.report.stoppedByCaller);
    // Even with no time for the search the week is filled as far as a first schedule goes.
    EXPECT_GT(quick.report.coveredAfter, quick.report.neededJobDays / 2);
    EXPECT_FALSE(quick.report.provenOptimal);
    EXPECT_EQ(employeeErrors(week, quick.locations.front()), "");
}

TEST(Optimiser, ReportText) {
    planning::OptimiseReport report;
    report.neededJobDays = 12;
    report.coveredBefore = 7;
    report.coveredAfter = 12;
    report.employeesCounted = 9;
    report.spreadBefore = {0, 24 * 60};
    report.spreadAfter = {16 * 60, 16 * 60 + 30};
    report.linesChanged = 3;
    report.linesUsed = 4;
    report.shareDifferencesBefore = 40.5;
    report.shareDifferences = 2.25;
    report.provenOptimal = true;
    EXPECT_EQ(planning::reportText(report),
              "Job-days covered: 7 of 12 before, 12 of 12 after\n"
              "Hours of the 9 employees who can take work, fewest to most:\n"
              "  0:00 to 24:00 before, 16:00 to 16:30 after\n"
              "Differences from the shares: 40:30 before, 2:15 after\n"
              "Lines changed: 3 (4 lines used)\n"
              "Proven optimal\n");
    report.employeesCounted = 1;
    EXPECT_NE(planning::reportText(report).find("Hours of the 1 employee who can take work, fewest to most:\n"),
              std::string::npos);
    report.provenOptimal = false;
    report.coverageProven = true;
    report.shareDifferencesBound = 1.9999;
    EXPECT_NE(planning::reportText(report).find("Coverage proven best; fairer hours not ruled out in the time given\n"
                                                "  (no week that covers as much has differences below 1:59)\n"),
              std::string::npos);
    report.coverageProven = false;
    report.coveredAfter = 11;
    report.coverageBound = 12;
    EXPECT_NE(planning::reportText(report).find("Best found, not proven optimal: at most 12 job-days can be covered"),
              std::string::npos);
}

}  // namespace
