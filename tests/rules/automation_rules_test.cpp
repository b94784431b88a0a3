/*
 * Runs the automatic scheduler on small hand-built weeks and compares the schedule lines it
 * leaves, then compares it with a second implementation on 60 generated weeks. The hand-built
 * weeks go through Build; two tests call pickNextJob and hasOverlap directly instead. The order of
 * calls matters: other locations' bookings go in first, then the mark is taken, then the whole-day
 * pass runs, and if that fails the state is cut back to the mark before the part-time pass. The
 * scheduler works on a location and a summary store owned by the caller, and the results are read
 * from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/automation_rules.h"
#include "rules/week_fixtures.h"
#include "records/holiday_record.h"

using checking::Scheduler;
using checking::SummaryStore;

namespace {

// Holds the whole input of one test. Tests change the fields directly and then call run, which
// hands them to a scheduler that lives just for that call; the result stays behind in location,
// where line reads it.
struct Build {
    records::BusinessRecord business = weektest::business();
    std::vector<records::EmployeeRecord> employees;
    records::LocationRecord location = weektest::emptyLocation();
    std::vector<records::LocationRecord> others;
    // Entries must be made with holidayKeyOfWeekday, because run looks for a key built that way.
    std::vector<uint16_t> holidays;
    SummaryStore store;
    checking::EmployeeIndex index;

    // Employees with codes 1, 2, ... in key order.
    records::EmployeeRecord& add(uint8_t preference = 5) {
        // The size is read before the push, so the first employee gets code 1 and second argument
        // 0, the next one 2 and 1.
        employees.push_back(weektest::worker(static_cast<int16_t>(employees.size() + 1),
                                             static_cast<int32_t>(employees.size()), preference));
        // The reference points into the vector, so the next add may invalidate it. Tests finish
        // with it before adding again, or go through employees[i] later.
        return employees.back();
    }

    bool run(bool partTime = false) {
        // Keys are built here and not in add, so changes a test makes to an employee after adding
        // him still count. Neither location nor store is cleared here: a second run on the same
        // Build starts with what the first left in them.
        std::vector<records::KeyRecord> keys;
        for (const auto& e : employees) keys.push_back(records::keyForEmployee(e, e.recordNumber));
        index.assign(keys, employees);
        Scheduler scheduler(
            business, index,
            [&](int d, uint16_t w) {
                // The scheduler asks with a weekday number from 1 (Monday) and a week start; both
                // are turned into a key and looked up among the test's holidays.
                return std::find(holidays.begin(), holidays.end(), records::holidayKeyOfWeekday(w, d)) != holidays.end();
            },
            location, store);
        // As the program reads them: through the record bytes.
        for (const auto& other : others)
            scheduler.addOtherLocation(records::decodeLocationBookings(records::encodeLocationRecord(other)));
        // The mark comes after the other locations' bookings, so that cutting back to it drops
        // what the first pass booked but keeps those bookings for the second.
        scheduler.takeMark();
        bool done = scheduler.fillPass(false);
        // Without partTime a failed whole-day pass is the final answer, which lets a test check
        // that splitting was really needed.
        if (!done && partTime) {
            scheduler.cutBackToMark();
            done = scheduler.fillPass(true);
        }
        return done;
    }

    // "code job: Mon Tue ..." for a line; days off as "-".
    std::string line(int i) const {
        const records::ScheduleLine& l = location.line(i);
        std::string out = std::to_string(l.employeeCode) + " " + std::to_string(l.jobNumber) + ":";
        // The start alone decides whether a day prints as a dash. A line nobody was put on reads
        // "-1 0:" and seven dashes, which is how tests check that it stayed unused.
        for (int d = 1; d <= 7; ++d)
            out += " " + (l.start(d) == "  Off " ? std::string("-") : l.start(d) + "-" + l.end(d));
        return out;
    }
};

}  // namespace

TEST(AutomationRules, PickJobsByDescendingLevelThenNumber) {
    records::LocationRecord l = weektest::emptyLocation();
    const uint8_t levels[] = {0, 3, 9, 3, 0};
    for (int j = 1; j <= 5; ++j) l.jobs[j].preferenceLevel = levels[j - 1];
    // The remaining jobs go to level 0 as well, so none can outrank the five under test, and jobs
    // 1 and 5 come before them by number.
    for (int j = 6; j <= 30; ++j) l.jobs[j].preferenceLevel = 0;
    std::vector<int> order;
    for (int k = 0; k < 5; ++k) order.push_back(checking::pickNextJob(l));
    // Job 3 has level 9; jobs 2 and 4 tie at 3 and go by number; jobs 1 and 5 follow at 0. Each
    // call has to pass over the jobs already picked.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1, 5}));
}

TEST(AutomationRules, AWednesdayFillInGetsALineOfItsOwnReusedOnThursday) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "06:00p");
    // Day letters run MTWRFSU, so R is Thursday and employee 1 is off on two days in a row.
    b.add().daysOff = "WR";
    b.add();
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1), "1 1: 08:00a-06:00p 08:00a-06:00p - - 08:00a-06:00p - -");
    EXPECT_EQ(b.line(2), "2 1: - - 08:00a-06:00p 08:00a-06:00p - - -");
    // An empty third line proves that Thursday went onto the line opened for Wednesday.
    EXPECT_EQ(b.line(3), "-1 0: - - - - - - -");
}

TEST(AutomationRules, ClosedDaysAndHolidaysGetNoFillIn) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "06:00p");
    b.add();
    b.holidays = {records::holidayKeyOfWeekday(b.location.weekStartDate, 5)};  // Friday
    // Success here means that a day left open for a holiday or a closed day does not count as a
    // failure.
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1), "1 1: 08:00a-06:00p 08:00a-06:00p 08:00a-06:00p 08:00a-06:00p - - -");
    EXPECT_EQ(b.line(2), "-1 0: - - - - - - -");
}

TEST(AutomationRules, AnotherLocationsBookingBlocksWholeDaysAndCutsInModeTwo) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "12:00p");
    b.add();
    b.add();
    records::LocationRecord other = weektest::emptyLocation();
    weektest::setJob(other, 1, "09:00a", "01:00p");
    // Books employee 1 at the other location on Monday from 09:00a to 01:00p, which overlaps this
    // job's 08:00a to 12:00p.
    weektest::setLine(other, 1, 1, 1, "09:00a", "01:00p", {1});
    b.others = {other};
    // Employee 2 is available only on Monday morning; so the first pass fails on Monday.
    for (int d = 2; d <= 7; ++d) b.employees[1].block(d, 1) = {"NONE", "NONE", 0};
    b.employees[1].block(1, 1) = {"09:00a", "12:00p", 1};
    // The block is much wider than the job, so the cut at 09:00a can come from the other booking
    // and not from the end of the block.
    b.employees[0].block(1, 1) = {"07:00a", "06:00p", 1};
    EXPECT_TRUE(b.run(true));
    // Employee 1's Monday ends where his other booking begins; 09:00a on goes to employee 2.
    EXPECT_EQ(b.line(1), "1 1: 08:00a-09:00a 08:00a-12:00p 08:00a-12:00p 08:00a-12:00p 08:00a-12:00p - -");
    EXPECT_EQ(b.line(2), "2 1: 09:00a-12:00p - - - - - -");
}

// Tuesday's eight hours are passed along a chain: employee 1 works until his block ends at noon,
// employee 2 from noon to 02:00p, and employee 3 from 02:00p to the job's end at 04:00p, although
// his own block reaches to 05:00p.
TEST(AutomationRules, ATuesdaySplitTriesModesZeroOneAndTwo) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "04:00p");
    records::EmployeeRecord& first = b.add();
    first.block(2, 1) = {"08:00a", "12:00p", 1};
    records::EmployeeRecord& second = b.add();
    second.block(2, 1) = {"12:00p", "02:00p", 1};  // starts exactly at noon, ends early: mode 1
    records::EmployeeRecord& third = b.add();
    third.block(2, 1) = {"01:00p", "05:00p", 1};   // covers the rest from 02:00p: mode 2 (covers the start)
    // Employees 2 and 3 are unavailable on the other days, so those can go to employee 1 alone and
    // the two appear just for the split.
    for (int d = 1; d <= 7; ++d)
        if (d != 2) b.employees[1].block(d, 1) = b.employees[2].block(d, 1) = {"NONE", "NONE", 0};
    // Nobody covers Tuesday from 08:00a to 04:00p, so whole days alone must fail; the next run
    // repeats the week with splitting allowed.
    EXPECT_FALSE(b.run(false));
    EXPECT_TRUE(b.run(true));
    EXPECT_EQ(b.line(1), "1 1: 08:00a-04:00p 08:00a-12:00p 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p - -");
    EXPECT_EQ(b.line(2), "2 1: - 12:00p-02:00p - - - - -");
    EXPECT_EQ(b.line(3), "3 1: - 02:00p-04:00p - - - - -");
}

TEST(AutomationRules, ADayTotalOfZeroClosesTheDayAfterTheFirstBooking) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "12:00p");
    weektest::setJob(b.location, 2, "01:00p", "05:00p");
    records::EmployeeRecord& first = b.add();
    // A total of 0 does not keep him from a first booking, but after it the day counts as full.
    for (int d = 1; d <= 7; ++d) first.dayTotal(d) = 0;
    b.add();
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1).substr(0, 4), "1 1:");
    // The jobs do not overlap (08:00a to 12:00p, then 01:00p to 05:00p), so it is the day total
    // and not a clash that sends job 2 to employee 2.
    EXPECT_EQ(b.line(2).substr(0, 4), "2 2:");  // employee 1 is done for every day
}

TEST(AutomationRules, FillInLinesStartAfterTheLastMainLineAndFailBeyondSixty) {
    Build b;
    // Job 30 both off but picked first (level 9): line 1 stays blank; jobs 1 and 2 get lines 2
    // and 3, so fill-ins may not start at line 3.
    b.location.jobs[30].preferenceLevel = 9;
    weektest::setJob(b.location, 1, "08:00a", "06:00p");
    // Both jobs have the same hours, so one person cannot take both. On Wednesday employees 1 and
    // 2 are off, and two more people are needed.
    weektest::setJob(b.location, 2, "08:00a", "06:00p");
    b.add().daysOff = "W";
    b.add().daysOff = "W";
    b.add();
    b.add();
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1), "-1 0: - - - - - - -");
    EXPECT_EQ(b.line(2).substr(0, 4), "1 1:");
    EXPECT_EQ(b.line(3).substr(0, 4), "2 2:");
    // The fill-ins follow the last main line in job order: employee 3 for job 1, then employee 4
    // for job 2, since employee 3 is already busy at that hour.
    EXPECT_EQ(b.line(4), "3 1: - - 08:00a-06:00p - - - -");
    EXPECT_EQ(b.line(5), "4 2: - - 08:00a-06:00p - - - -");
}

TEST(AutomationRules, ABlockEndingWhenTheJobEndsTakesIt) {
    Build b;
    weektest::setJob(b.location, 1, "09:00a", "05:00p");
    records::EmployeeRecord& only = b.add();
    // Block and job share both ends, so a strict comparison at either end would leave the job
    // unfilled.
    for (int d = 1; d <= 7; ++d) only.block(d, 1) = {"09:00a", "05:00p", 1};
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1), "1 1: 09:00a-05:00p 09:00a-05:00p 09:00a-05:00p 09:00a-05:00p 09:00a-05:00p - -");
}

TEST(AutomationRules, ADayIsFullWhenItsBookedTimeReachesTheDayTotal) {
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "12:00p");
    weektest::setJob(b.location, 2, "01:00p", "05:00p");
    records::EmployeeRecord& first = b.add();
    // The booked 4 * 3600 seconds equal the total, so reaching it is enough to close the day; it
    // need not be exceeded.
    for (int d = 1; d <= 7; ++d) first.dayTotal(d) = 4 * 3600;  // exactly the first job
    b.add();
    EXPECT_TRUE(b.run());
    EXPECT_EQ(b.line(1).substr(0, 4), "1 1:");
    EXPECT_EQ(b.line(2).substr(0, 4), "2 2:");
}

TEST(AutomationRules, APartTimeCutStopsAtTheEndOfTheEmployeesBlock) {
    // Employee 1 is booked elsewhere from 02:00p on Monday, but his block ends at noon: his
    // part ends at noon, not at the other booking.
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "04:00p");
    b.add().block(1, 1) = {"08:00a", "12:00p", 1};
    records::EmployeeRecord& second = b.add();
    // Employee 2 can work on Monday afternoon and at no other time, so the remaining days have to
    // go to employee 1.
    for (int d = 1; d <= 7; ++d) second.block(d, 1) = {"NONE", "NONE", 0};
    second.block(1, 1) = {"12:00p", "04:00p", 1};
    records::LocationRecord other = weektest::emptyLocation();
    weektest::setJob(other, 1, "02:00p", "03:00p");
    weektest::setLine(other, 1, 1, 1, "02:00p", "03:00p", {1});
    b.others = {other};
    EXPECT_TRUE(b.run(true));
    EXPECT_EQ(b.line(1), "1 1: 08:00a-12:00p 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p - -");
    EXPECT_EQ(b.line(2), "2 1: 12:00p-04:00p - - - - - -");
}

TEST(AutomationRules, AFailedWholeDayAttemptIsUndoneBeforeTheJobIsSplit) {
    // The whole-day attempt gives Monday to employee 2 and then fails on Friday, which nobody
    // covers whole. Split, Monday goes to employee 2 again: his booking of the failed attempt
    // is gone, or he would overlap himself and employee 3 would get it.
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "04:00p");
    records::EmployeeRecord& first = b.add();
    // With employee 1 off, Monday goes to employee 2, the next in key order. Employee 3 is free
    // that day too, which is what would expose a leftover booking.
    first.daysOff = "M";
    first.block(5, 1) = {"08:00a", "12:00p", 1};
    b.add().block(5, 1) = {"NONE", "NONE", 0};
    b.add().block(5, 1) = {"12:00p", "04:00p", 1};
    EXPECT_TRUE(b.run(true));
    EXPECT_EQ(b.line(1), "1 1: - 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p 08:00a-12:00p - -");
    EXPECT_EQ(b.line(2), "2 1: 08:00a-04:00p - - - - - -");
    EXPECT_EQ(b.line(3), "3 1: - - - - 12:00p-04:00p - -");
}

TEST(AutomationRules, AFillInNeverOverwritesABookedDay) {
    // Employee 2 takes Monday's rest in two pieces, one per block; the second may not go on the
    // line of the first, whose Monday is booked.
    Build b;
    weektest::setJob(b.location, 1, "08:00a", "04:00p");
    b.add().block(1, 1) = {"08:00a", "12:00p", 1};
    records::EmployeeRecord& second = b.add();
    for (int d = 1; d <= 7; ++d) second.block(d, 1) = {"NONE", "NONE", 0};
    second.block(1, 1) = {"12:00p", "02:00p", 1};
    // The second piece starts exactly where the first ends; touching bookings do not clash, so the
    // same employee may take both.
    second.block(1, 2) = {"02:00p", "04:00p", 1};
    EXPECT_TRUE(b.run(true));
    EXPECT_EQ(b.line(1), "1 1: 08:00a-12:00p 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p 08:00a-04:00p - -");
    EXPECT_EQ(b.line(2), "2 1: 12:00p-02:00p - - - - - -");
    EXPECT_EQ(b.line(3), "2 1: 02:00p-04:00p - - - - - -");
}

TEST(AutomationRules, HasOverlapLetsTouchingIntervalsPassAndCutsAtTheEarliestStart) {
    records::SummaryDay day;
    day.entries = 2;
    // The entries are out of time order on purpose: the earliest start is in the second slot, so a
    // cut taken from the first overlapping entry would give 11:00a.
    day.starts[0] = "11:00a";
    day.ends[0] = "12:00p";
    day.starts[1] = "10:00a";
    day.ends[1] = "10:30a";
    checking::OverlapState state;
    // Starting at 12:00p, just as a booking ends, is no overlap.
    EXPECT_FALSE(checking::hasOverlap(day, "12:00p", "02:00p", 0, state));
    EXPECT_TRUE(checking::hasOverlap(day, "09:00a", "11:00a", 0, state));
    EXPECT_TRUE(state.lastBusy);
    // In mode 2 an overlap that begins after the wanted start is not a refusal: the result is
    // false and cutPoint holds the time at which the part has to end, here 10:00a.
    EXPECT_FALSE(checking::hasOverlap(day, "09:00a", "04:00p", 2, state));
    EXPECT_EQ(state.cutPoint, "10:00a");
    // With 10:00a to 10:30a booked, 10:15a is already taken and no part can begin there, so mode 2
    // refuses as well.
    EXPECT_TRUE(checking::hasOverlap(day, "10:15a", "04:00p", 2, state));  // starts inside a booking
}

#include "rules/reference_automation.h"

namespace {

// Random staff for the automation comparisons: blocks on the hour, some split, some "  Any ",
// days off, day totals from none to a whole day, preferences 0 to 9.
std::vector<records::EmployeeRecord> randomStaff(weektest::Generator& gen, int count) {
    std::vector<records::EmployeeRecord> staff;
    for (int n = 0; n < count; ++n) {
        records::EmployeeRecord e = weektest::worker(static_cast<int16_t>(n + 1), n, static_cast<uint8_t>(gen.below(10)));
        if (gen.below(3) == 0) e.daysOff = std::string(1, "MTWRFSU"[gen.below(7)]);
        for (int d = 1; d <= 7; ++d) {
            // Starts lie from 6 to 11 and blocks last 3 to 12 hours, so the latest end is 23. The
            // order of the random draws decides which weeks a seed yields; adding or moving one
            // changes every later value.
            const int from = 6 + gen.below(6), to = from + 3 + gen.below(10);
            e.block(d, 1) = {timeutil::formatTime(from * 100), timeutil::formatTime(std::min(to, 23) * 100), 1};
            // The start is held to 22 so that the second block has at least one hour before
            // 11:00p.
            if (gen.below(3) == 0) e.block(d, 2) = {timeutil::formatTime(std::min(to, 22) * 100), "11:00p", 1};
            if (gen.below(12) == 0) e.block(d, 1).start = "  Any ";
            // Comes after the second block was set, so a day may have no first block but still a
            // second.
            if (gen.below(10) == 0) e.block(d, 1) = {"NONE", "NONE", 0};
            e.dayTotal(d) = gen.below(8) == 0 ? 0 : 3600 * (4 + gen.below(12));
        }
        staff.push_back(e);
    }
    return staff;
}

records::LocationRecord randomJobs(weektest::Generator& gen) {
    records::LocationRecord l = weektest::emptyLocation();
    // Gives 3 to 30 jobs, which stays within the job numbers the record is used with here.
    const int jobs = 3 + gen.below(28);
    for (int j = 1; j <= jobs; ++j) {
        if (gen.below(8) == 0) continue;
        const int from = 7 + gen.below(6), length = 2 + gen.below(9);
        weektest::setJob(l, j, timeutil::formatTime(from * 100), timeutil::formatTime(std::min(from + length, 23) * 100),
                         static_cast<uint8_t>(gen.below(10)));
        // Leaves a job with a start time but no end time, a half-filled case on which both
        // implementations must agree.
        if (gen.below(15) == 0) l.jobs[static_cast<std::size_t>(j)].endTime = "  Off ";
    }
    return l;
}

}  // namespace

// The indexed summaries and checkpoints against the literal reading: the same lines and the
// same TERVA.TMP on generated weeks, both passes.
TEST(AutomationRules, MatchTheLiteralReadingOnGeneratedWeeks) {
    int partTimeRuns = 0, completed = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Every week has a generator of its own, so the seed printed with a failure is enough to
        // build that week again.
        weektest::Generator gen(seed);
        records::BusinessRecord business = weektest::business();
        if (seed % 4 == 0) business.closedDays = "U";
        const std::vector<records::EmployeeRecord> staff = randomStaff(gen, 5 + gen.below(40));
        std::vector<records::KeyRecord> keys;
        for (const auto& e : staff) keys.push_back(records::keyForEmployee(e, e.recordNumber));
        // Some keys are marked deleted while their employee records stay in staff; both sides get
        // the same marks.
        for (auto& key : keys)
            if (gen.below(12) == 0) records::markDeleted(key);
        std::vector<records::LocationRecord> others;
        for (int n = gen.below(4); n > 0; --n) others.push_back(gen.location(static_cast<int>(staff.size()), 46375));
        const records::LocationRecord start = randomJobs(gen);
        const std::vector<uint16_t> holidays = {records::holidayKeyOfWeekday(46375, 1 + gen.below(7))};

        // Each side works on its own copy of the start week, because filling writes into the
        // location.
        records::LocationRecord literalLocation = start;
        reference::Automation literal(business, keys, staff, holidays, literalLocation);
        for (const auto& other : others) literal.addOtherLocation(other);
        literal.takeMark();
        bool literalDone = literal.fillPass(false);
        if (!literalDone) {
            literal.cutBackToMark();
            literalDone = literal.fillPass(true);
            ++partTimeRuns;
        }

        records::LocationRecord fastLocation = start;
        checking::EmployeeIndex index;
        index.assign(keys, staff);
        SummaryStore store;
        Scheduler fast(
            business, index,
            [&](int d, uint16_t w) {
                return std::find(holidays.begin(), holidays.end(), records::holidayKeyOfWeekday(w, d)) != holidays.end();
            },
            fastLocation, store);
        for (const auto& other : others)
            fast.addOtherLocation(records::decodeLocationBookings(records::encodeLocationRecord(other)));
        // The calls must come in the same order as on the literal side above, or a difference
        // would say nothing about the scheduling itself.
        fast.takeMark();
        bool fastDone = fast.fillPass(false);
        if (!fastDone) {
            fast.cutBackToMark();
            fastDone = fast.fillPass(true);
        }
        // The summaries are joined in store order as record bytes, so the comparison covers their
        // order and encoding as well as their contents.
        std::vector<uint8_t> tmp;
        for (const auto& summary : store.all()) {
            const records::SummaryBytes bytes = records::encodeBookingSummary(summary);
            tmp.insert(tmp.end(), bytes.begin(), bytes.end());
        }
        completed += fastDone;
        EXPECT_EQ(fastDone, literalDone) << seed;
        EXPECT_TRUE(fastLocation == literalLocation) << "schedules differ, seed " << seed;
        EXPECT_TRUE(tmp == literal.tmp) << "TERVA.TMP differs, seed " << seed;
    }
    // The weeks reach both passes, and some are built completely.
    EXPECT_GT(partTimeRuns, 10);
    EXPECT_GT(completed, 1);
}
