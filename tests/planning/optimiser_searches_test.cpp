// The searches that better a schedule of the model: by neighbourhoods, and by cutting each
// job's days into lines of one employee each.
#include "planning/optimiser_neighbourhood.h"
#include "planning/optimiser_one_line_each.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "planning/optimiser_model.h"
#include "planning/optimiser_reference.h"
#include "planning/optimiser_start.h"
#include "planning/small_weeks.h"
#include "rules/week_fixtures.h"

namespace {

using namespace planning::optimisation;
using optimiserref::Week;

Model modelOf(const Week& week) {
    const std::vector<planning::StaffMember> staff = optimiserref::staffOf(week);
    const planning::OptimiseInput input{week.business, staff, {}, std::span<const records::LocationRecord>(&week.location, 1),
                                        week.fixed, 2000, {}};
    return buildModel(input);
}

// The greedy start the searches begin from (candidates' values only).
std::vector<double> startOf(const Model& model) {
    std::map<std::tuple<int, int, int>, int> lineOf;
    std::vector<int> lineColumnOf;
    for (const Assignment& candidate : model.candidates) {
        const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
        const auto [it, added] = lineOf.try_emplace({jobDay.location, jobDay.job, candidate.staff},
                                                    int(model.candidates.size() + lineOf.size()));
        lineColumnOf.push_back(it->second);
    }
    std::vector<double> start = startingSchedule(model, lineColumnOf, 1, model.candidates.size() + lineOf.size());
    start.resize(model.candidates.size());
    return start;
}

// What a schedule gives, counted here from its assignments; valid when no job-day has two
// employees and no employee two bookings at once.
struct Facts {
    int covered = 0;
    int lines = 0;
    double differences = 0;
    bool valid = true;
};
Facts factsOf(const Model& model, const std::vector<double>& values) {
    Facts facts;
    std::vector<int> minutes = model.fixedMinutes, onJobDay(model.jobDays.size(), 0);
    std::map<std::tuple<int, int>, int> lines;
    std::vector<const Assignment*> chosen;
    for (std::size_t c = 0; c < model.candidates.size(); ++c) {
        if (values[c] < 0.5) continue;
        const Assignment& one = model.candidates[c];
        const JobDay& jobDay = model.jobDays[std::size_t(one.jobDay)];
        for (const Assignment* other : chosen)
            if (other->staff == one.staff && model.jobDays[std::size_t(other->jobDay)].day == jobDay.day && other->start < one.end &&
                one.start < other->end)
                facts.valid = false;
        chosen.push_back(&one);
        facts.valid = facts.valid && ++onJobDay[std::size_t(one.jobDay)] == 1;
        minutes[std::size_t(one.staff)] += (one.end - one.start) / 60;
        ++lines[{jobDay.job, one.staff}];
        ++facts.covered;
    }
    facts.lines = static_cast<int>(lines.size());
    for (int s : model.participants) facts.differences += std::abs(minutes[std::size_t(s)] - model.due[std::size_t(s)]) / 60.0;
    return facts;
}

NeighbourhoodLimits forMs(int budgetMs) {
    NeighbourhoodLimits limits;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
    limits.remainingMs = [end] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    };
    return limits;
}

TEST(Neighbourhoods, OneProgramOfEveryoneFindsTheFairestSpreadThenTheFewestLines) {
    // Weeks of at most eight employees are searched whole at once: the result is proven and
    // equals the one found by trying every assignment, when the start already covers the most.
    struct Case {
        int employees, jobs;
        const char* closedDays;
    };
    const Case cases[] = {{8, 4, "TWRFSU"}, {6, 3, "WRFSU"}, {5, 2, "RFSU"}, {7, 2, "U"}};
    int compared = 0, fewerLines = 0;
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 5; ++seed) {
            optimiserref::SmallWeeks weeks(seed * 17 + static_cast<unsigned>(c.employees));
            const Week week = weeks.make(c.employees, c.jobs, c.closedDays);
            const optimiserref::Best best = optimiserref::bruteForce(week);
            const Model model = modelOf(week);
            std::vector<double> values = startOf(model);
            if (factsOf(model, values).covered != best.covered) continue;
            ++compared;
            const NeighbourhoodOutcome outcome = improveByNeighbourhoods(model, NeighbourhoodGoal::fairestHours, forMs(10000), values);
            SCOPED_TRACE(std::to_string(c.employees) + " employees, " + std::to_string(c.jobs) + " jobs, seed " + std::to_string(seed));
            EXPECT_TRUE(outcome.provenBest || outcome.reachedFloor);
            const Facts facts = factsOf(model, values);
            EXPECT_TRUE(facts.valid);
            EXPECT_EQ(facts.covered, best.covered);
            EXPECT_NEAR(facts.differences, best.shareDifferences, 0.01);
            // Then the fewest lines with that spread, proven too.
            const NeighbourhoodOutcome lines = improveByNeighbourhoods(model, NeighbourhoodGoal::fewestLines, forMs(10000), values);
            const Facts fewest = factsOf(model, values);
            EXPECT_TRUE(lines.provenBest);
            EXPECT_TRUE(fewest.valid);
            EXPECT_EQ(fewest.covered, best.covered);
            EXPECT_NEAR(fewest.differences, best.shareDifferences, 0.01);
            EXPECT_LE(fewest.lines, facts.lines);
            fewerLines += fewest.lines < facts.lines;
        }
    EXPECT_GE(compared, 8);
    EXPECT_GT(fewerLines, 0);
}

// A week with more employees than lines left: 40 of the 60 lines are kept for employees
// without a job, so 20 are left for 24 employees and 36 job-days.
Week fewLinesWeek(unsigned seed, int linesLeft = 20) {
    optimiserref::SmallWeeks weeks(seed);
    Week week = weeks.make(24, 6, "U");
    for (int i = linesLeft + 1; i <= records::kScheduleLineCount; ++i) week.location.line(i).employeeCode = 1;
    return week;
}

TEST(Neighbourhoods, EitherGoalKeepsCoverageLinesAndTheOtherGoal) {
    // The fairest hours from the start, then the fewest lines from those, as the stages go.
    int fairer = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const Week week = fewLinesWeek(seed);
        const Model model = modelOf(week);
        ASSERT_EQ(model.lineRoom.front(), 20);
        std::vector<double> values = startOf(model);
        improveStart(model, values);
        for (const NeighbourhoodGoal goal : {NeighbourhoodGoal::fairestHours, NeighbourhoodGoal::fewestLines}) {
            const bool fairest = goal == NeighbourhoodGoal::fairestHours;
            SCOPED_TRACE("seed " + std::to_string(seed) + (fairest ? ", fairest hours" : ", fewest lines"));
            const Facts before = factsOf(model, values);
            const NeighbourhoodOutcome outcome = improveByNeighbourhoods(model, goal, forMs(300), values);
            const Facts after = factsOf(model, values);
            EXPECT_TRUE(after.valid);
            EXPECT_EQ(after.covered, before.covered);
            EXPECT_LE(after.differences, before.differences + 1e-6);
            EXPECT_LE(after.lines, fairest ? 20 : before.lines);
            EXPECT_GT(outcome.programs, 0);
            EXPECT_EQ(outcome.improvements > 0, fairest ? after.differences < before.differences - 1e-6 || after.lines < before.lines
                                                        : after.lines < before.lines);
            fairer += fairest && outcome.improvements > 0;
        }
    }
    // The local search of the start leaves something to better on these weeks.
    EXPECT_GT(fairer, 0);
}

TEST(Neighbourhoods, AJobDayFreedNeverOverlapsABookingKept) {
    // Three pairs of overlapping jobs (A 7-9 and B 8-10, A 10-12 and B 11-13, A 2-4 and B 3-5) on
    // six days. The first employee, far under their share, holds every A and could take every B;
    // eight others could take the Bs only. Freeing some Bs among all who could take them (the
    // first employee's As kept) must not give the first employee a B over an A.
    Model model;
    const int participants = 9;
    for (int s = 0; s < participants; ++s) {
        model.staff.push_back({static_cast<int16_t>(s + 1), records::newEmployeeRecord()});
        model.staffOf[static_cast<int16_t>(s + 1)] = s;
        model.participants.push_back(s);
    }
    model.fixedMinutes.assign(participants, 0);
    model.due.assign(participants, 270);
    model.due[0] = 3600;
    model.lineRoom = {records::kScheduleLineCount};
    model.step = 120;
    const int startHours[] = {7, 8, 10, 11, 14, 15};
    std::vector<double> values;
    for (int job = 1; job <= 6; ++job)
        for (int day = 1; day <= 6; ++day) {
            const int k = static_cast<int>(model.jobDays.size());
            const int32_t start = startHours[job - 1] * 3600, end = start + 2 * 3600;
            model.jobDays.push_back({0, job, day, start, end, -1, 0});
            const bool jobA = job % 2 == 1;
            for (int s = 0; s < participants; ++s) {
                if (jobA && s > 0) continue;
                model.candidates.push_back({k, s, start, end, 0});
                // The As to the first employee, each B to one of the others.
                values.push_back(jobA || s == 1 + (k % (participants - 1)) ? 1 : 0);
            }
        }
    const Facts before = factsOf(model, values);
    ASSERT_TRUE(before.valid);
    ASSERT_EQ(before.covered, 36);
    improveByNeighbourhoods(model, NeighbourhoodGoal::fairestHours, forMs(500), values);
    EXPECT_TRUE(factsOf(model, values).valid);
    EXPECT_EQ(factsOf(model, values).covered, 36);
}

// The job-days a schedule covers, and the most lines any one employee holds.
std::set<int> coveredJobDays(const Model& model, const std::vector<double>& values) {
    std::set<int> covered;
    for (std::size_t c = 0; c < model.candidates.size(); ++c)
        if (values[c] > 0.5) covered.insert(model.candidates[c].jobDay);
    return covered;
}
int mostLinesOfOne(const Model& model, const std::vector<double>& values) {
    std::map<int, std::set<int>> jobsOf;
    for (std::size_t c = 0; c < model.candidates.size(); ++c)
        if (values[c] > 0.5) jobsOf[model.candidates[c].staff].insert(model.jobDays[std::size_t(model.candidates[c].jobDay)].job);
    int most = 0;
    for (const auto& [staff, jobs] : jobsOf) most = std::max(most, int(jobs.size()));
    return most;
}

TEST(OneLineEach, KeepsTheJobDaysAndTheLineRoomAndGivesAnEmployeeOneLine) {
    // 24 employees for the 20 lines left, and for 30 (more lines than they can take one each).
    int bettered = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const int linesLeft = seed <= 2 ? 20 : 30;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", lines left " + std::to_string(linesLeft));
        const Week week = fewLinesWeek(seed, linesLeft);
        const Model model = modelOf(week);
        std::vector<double> values = startOf(model);
        improveStart(model, values);
        const Facts before = factsOf(model, values);
        const std::set<int> jobDaysBefore = coveredJobDays(model, values);
        const OneLineEachOutcome outcome = improveByOneLineEach(model, forMs(200), values);
        const Facts after = factsOf(model, values);
        EXPECT_TRUE(after.valid);
        EXPECT_EQ(coveredJobDays(model, values), jobDaysBefore);
        EXPECT_LE(after.lines, linesLeft) << before.lines << " " << model.participants.size();
        EXPECT_GT(outcome.cuts, 0);
        EXPECT_EQ(outcome.bettered, after.differences < before.differences - 1e-6);
        if (outcome.bettered) {
            EXPECT_EQ(mostLinesOfOne(model, values), 1);
        }
        bettered += outcome.bettered;
    }
    EXPECT_GT(bettered, 0);
}

TEST(OneLineEach, FindsTheCutThatReachesTheFloor) {
    // No schedule of this week comes closer than 160 h to the shares, and two lines of three
    // days a job reach it.
    const Week week = optimiserref::fewLinesForAlikeEmployees();
    const Model model = modelOf(week);
    std::vector<double> values = startOf(model);
    improveStart(model, values);
    ASSERT_GT(factsOf(model, values).differences, 160 + 1);
    NeighbourhoodLimits limits = forMs(60000);
    limits.floorHours = 160;
    const OneLineEachOutcome outcome = improveByOneLineEach(model, limits, values);
    const Facts after = factsOf(model, values);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(after.valid);
    EXPECT_EQ(after.covered, 60);
    EXPECT_NEAR(after.differences, 160, 0.01);
}

TEST(OneLineEach, CoversTheJobDaysWantedThatTheLinesLeftCanHold) {
    // Ten jobs of eight hours at the same time on six days, 24 alike employees. Wanted: every
    // job-day, as the best of each day has them (one employee a job-day, with no line limit).
    // With 20 lines left all 60 fit in lines of three days; with 5, at most five jobs' six days.
    struct Case {
        int linesLeft, covered;
    };
    for (const Case& c : {Case{20, 60}, Case{5, 30}}) {
        SCOPED_TRACE(std::to_string(c.linesLeft) + " lines left");
        Week week = optimiserref::fewLinesForAlikeEmployees();
        for (int i = c.linesLeft + 1; i <= 20; ++i) weektest::setLine(week.location, i, 11, 1, "  Off ", "  Off ", {});
        const Model model = modelOf(week);
        ASSERT_EQ(model.lineRoom.front(), c.linesLeft);
        std::vector<double> wanted(model.candidates.size(), 0);
        std::vector<bool> taken(model.jobDays.size(), false);
        for (std::size_t k = 0; k < model.candidates.size(); ++k) {
            const Assignment& candidate = model.candidates[k];
            const int jobDay = candidate.jobDay;
            if (!taken[std::size_t(jobDay)] && candidate.staff == jobDay % 24) taken[std::size_t(jobDay)] = true, wanted[k] = 1;
        }
        std::vector<double> values(model.candidates.size(), 0);
        const OneLineEachOutcome outcome = coverByOneLineEach(model, forMs(60000), wanted, values);
        const Facts after = factsOf(model, values);
        EXPECT_TRUE(outcome.bettered);
        EXPECT_TRUE(after.valid);
        EXPECT_EQ(after.covered, c.covered);
        EXPECT_LE(after.lines, c.linesLeft);
        EXPECT_EQ(mostLinesOfOne(model, values), 1);
    }
}

TEST(Searches, TheStopTestTheTimeAndTheFloorEndEitherSearchWithTheScheduleKept) {
    const Week week = fewLinesWeek(7);
    const Model model = modelOf(week);
    const std::vector<double> start = startOf(model);
    struct Case {
        const char* what;
        int remainingMs;
        bool stop;
        double floorHours;
        bool stopped;
    };
    for (const Case& c : {Case{"stop asked", 5000, true, 0, true}, Case{"no time left", 0, false, 0, true},
                          Case{"at the floor already", 5000, false, 1e9, false}}) {
        NeighbourhoodLimits limits;
        limits.remainingMs = [&] { return c.remainingMs; };
        limits.stop = [&] { return c.stop; };
        limits.floorHours = c.floorHours;
        {
            SCOPED_TRACE(std::string("neighbourhoods, ") + c.what);
            std::vector<double> values = start;
            const NeighbourhoodOutcome outcome = improveByNeighbourhoods(model, NeighbourhoodGoal::fairestHours, limits, values);
            EXPECT_EQ(outcome.stopped, c.stopped);
            EXPECT_EQ(outcome.reachedFloor, !c.stopped);
            EXPECT_EQ(outcome.programs, 0);
            EXPECT_EQ(values, start);
        }
        {
            SCOPED_TRACE(std::string("one line each, ") + c.what);
            std::vector<double> values = start;
            const OneLineEachOutcome outcome = improveByOneLineEach(model, limits, values);
            EXPECT_EQ(outcome.stopped, c.stopped);
            EXPECT_EQ(outcome.cuts, 0);
            EXPECT_EQ(values, start);
        }
    }
}

}  // namespace
