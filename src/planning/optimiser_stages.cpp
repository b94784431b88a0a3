#include "planning/optimiser_stages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "planning/fairness_bound.h"
#include "planning/optimiser_neighbourhood.h"
#include "planning/optimiser_one_line_each.h"
#include "planning/optimiser_rows.h"
#include "planning/optimiser_solver.h"
#include "planning/optimiser_start.h"

namespace planning::optimisation {

namespace {

using Clock = std::chrono::steady_clock;

// Candidates of a week from which the fairness stage searches neighbourhoods before (or instead
// of) the whole program: a business of 15 employees and 30 jobs has about 1100 and is proven
// whole in the time, a week of 100 employees and 30 jobs has about 6500 and is not.
constexpr int kNeighbourhoodsFrom = 3000;

// One search: the integer program over the model's candidates, the best schedule so far, and
// what has been proven and whether the search was stopped.
class Search {
public:
    Search(const OptimiseInput& input, const Model& model, Clock::time_point began, OptimiseReport& report)
        : input_(input), model_(model), began_(began), report_(report), candidateCount_(static_cast<int>(model.candidates.size())) {}

    SearchOutcome run() {
        for (int c = 0; c < candidateCount_; ++c) program_.addColumn({0, 1, 0, true});
        addOneEmployeeAJobDayRows();
        addNoOverlapRows();
        // Every row so far holds the candidates of one day only.
        dayRowCount_ = program_.rows.size();
        prepareLineRows();
        if (linesCanBind_) addLineRows();
        coverMostJobDays();
        if (!stopped_ && remaining() > 0 && !model_.participants.empty()) {
            const double differences = spreadHoursFairly();
            if (!stopped_ && remaining() > 0)
                useFewestLines(differences);
            else
                proven_ = false;
        } else if (stopped_ || remaining() <= 0) {
            proven_ = proven_ && model_.participants.empty();
        }
        return {std::move(solution_), proven_, stopped_};
    }

private:
    int elapsedMs() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began_).count());
    }
    int remaining() const { return input_.budgetMs - elapsedMs(); }

    // The caller's stop test and the budget, asked with what the search has so far.
    bool askToStop(OptimiseProgress progress) {
        progress.coverageBound = std::max(progress.coverageBound, progress.coveredSoFar);
        const bool asked = input_.stop && input_.stop(progress);
        report_.stoppedByCaller = report_.stoppedByCaller || asked;
        const bool stop = asked || elapsedMs() >= input_.budgetMs;
        stopped_ = stopped_ || stop;
        return stop;
    }
    // The progress of a search of the whole week; bestCovered and bound, when not -1, stand for
    // the search's own figures (a later stage keeps the coverage found).
    SolveProgress progressOf(int bestCovered, int bound) {
        return [this, bestCovered, bound](bool found, double objective, double stageBound) {
            OptimiseProgress progress;
            progress.needed = report_.neededJobDays;
            progress.coveredSoFar = bestCovered >= 0 ? bestCovered : found ? int(std::lround(objective)) : -1;
            progress.coverageBound = bound >= 0 ? bound
                                     : std::isfinite(stageBound) && stageBound < report_.neededJobDays
                                         ? int(std::floor(stageBound + 1e-6))
                                         : report_.neededJobDays;
            return askToStop(progress);
        };
    }

    int coverageOf(const std::vector<double>& values) const {
        int covered = 0;
        for (int c = 0; c < candidateCount_; ++c) covered += values[std::size_t(c)] > 0.5;
        return covered;
    }
    // The line columns as the chosen candidates need them.
    void setLineColumns(std::vector<double>& values) const {
        for (const auto& [key, column] : lineOf_) values[std::size_t(column)] = 0;
        for (int c = 0; c < candidateCount_; ++c)
            if (values[std::size_t(c)] > 0.5) values[std::size_t(lineColumnOf_[std::size_t(c)])] = 1;
    }

    void addOneEmployeeAJobDayRows() {
        std::vector<IntegerProgram::Row> perJobDay(model_.jobDays.size());
        for (int c = 0; c < candidateCount_; ++c)
            perJobDay[static_cast<std::size_t>(model_.candidates[std::size_t(c)].jobDay)].terms.push_back({c, 1});
        for (IntegerProgram::Row& row : perJobDay)
            if (row.terms.size() > 1) {
                row.upper = 1;
                program_.addRow(std::move(row));
            }
    }

    // No two bookings of an employee's day overlap: at each start, at most one interval holds it.
    void addNoOverlapRows() {
        std::map<std::pair<int, int>, std::vector<int>> byStaffDay;
        for (int c = 0; c < candidateCount_; ++c) {
            const Assignment& candidate = model_.candidates[std::size_t(c)];
            byStaffDay[{candidate.staff, model_.jobDays[std::size_t(candidate.jobDay)].day}].push_back(c);
        }
        for (const auto& [key, list] : byStaffDay)
            for (const std::vector<int>& clique : overlapCliques(model_, list)) {
                IntegerProgram::Row row;
                for (int c : clique) row.terms.push_back({c, 1});
                row.upper = 1;
                program_.addRow(std::move(row));
            }
    }

    // Lines: one for each employee on a job of a location, at most 60 a location. A line is
    // taken when any of its days is: one row a line while only the limit needs them (the
    // relaxation stays fast on a large week), one row a day when the lines are counted.
    void prepareLineRows() {
        lineColumnOf_.assign(static_cast<std::size_t>(candidateCount_), 0);
        std::vector<IntegerProgram::Row> perLocation(input_.optimised.size());
        std::map<int, IntegerProgram::Row> daysOfLine;
        for (int c = 0; c < candidateCount_; ++c) {
            const Assignment& candidate = model_.candidates[std::size_t(c)];
            const JobDay& jobDay = model_.jobDays[std::size_t(candidate.jobDay)];
            auto [it, added] = lineOf_.try_emplace({jobDay.location, jobDay.job, candidate.staff}, 0);
            if (added) {
                it->second = program_.addColumn({0, 1, 0, true});
                perLocation[std::size_t(jobDay.location)].terms.push_back({it->second, 1});
            }
            lineColumnOf_[std::size_t(c)] = it->second;
            daysOfLine[it->second].terms.push_back({c, 1});
        }
        for (auto& [line, row] : daysOfLine) {
            row.terms.push_back({line, -double(row.terms.size())});
            row.upper = 0;
            lineRows_.push_back(std::move(row));
        }
        std::vector<int> jobDaysAt(input_.optimised.size(), 0);
        for (const JobDay& jobDay : model_.jobDays) ++jobDaysAt[std::size_t(jobDay.location)];
        for (std::size_t l = 0; l < perLocation.size(); ++l) {
            const auto room = static_cast<std::size_t>(model_.lineRoom[l]);
            if (perLocation[l].terms.size() > room && static_cast<std::size_t>(jobDaysAt[l]) > room) {
                perLocation[l].upper = model_.lineRoom[l];
                limitRows_.push_back(std::move(perLocation[l]));
                linesCanBind_ = true;
            }
        }
    }
    // Where no location can go past the limit, the lines matter only to goal 3 and the rows
    // wait for it: the earlier stages search without them.
    void addLineRows() {
        if (!lineRows_.empty()) rowsPerLine_ = {program_.rows.size(), program_.rows.size() + lineRows_.size()};
        for (IntegerProgram::Row& row : lineRows_) program_.addRow(std::move(row));
        for (IntegerProgram::Row& row : limitRows_) program_.addRow(std::move(row));
        lineRows_.clear();
        limitRows_.clear();
    }
    void addLineRowsPerDay() {
        addLineRows();
        for (int c = 0; c < candidateCount_; ++c) program_.addRow({{{c, 1}, {lineColumnOf_[std::size_t(c)], -1}}, -kUnbounded, 0});
    }

    // Stage 1: the most job-days covered.
    void coverMostJobDays() {
        for (int c = 0; c < candidateCount_; ++c) program_.columns[std::size_t(c)].cost = 1;
        program_.maximise = true;
        solution_ = startingSchedule(model_, lineColumnOf_, static_cast<int>(input_.optimised.size()), program_.columns.size());
        // The caller is asked once before any search, with the first schedule: a stop asked for
        // already (a key typed ahead) ends the run there, however soon the search would end.
        askToStop({coverageOf(solution_), report_.neededJobDays, report_.neededJobDays});
        // Without the line limit the days are apart: each day is a small program that is proven
        // fast, and their sum bounds the week. When the best days also keep to the line limit they
        // are the week's best; otherwise the whole week is searched, starting from the schedule above.
        DayByDay days = coverDayByDay();
        setLineColumns(days.values);
        const bool withinLines = keepsToLineLimit(days.values);
        if (withinLines && coverageOf(days.values) >= coverageOf(solution_)) solution_ = days.values;
        proven_ = withinLines && days.proven && !stopped_;
        int bound = days.bound;
        // Too few lines for the best days: their job-days cut into lines of one employee each
        // may all be covered, which proves the week without its whole search.
        if (!withinLines && !stopped_ && remaining() > 0 && coverageOf(solution_) < bound) {
            cutBestDaysIntoLines(days.values);
            setLineColumns(solution_);
        }
        if (!proven_ && !stopped_ && remaining() > 0 && coverageOf(solution_) < bound) coverWholeWeek(bound);
        for (double& v : solution_) v = std::round(v);
        coveredSoFar_ = coverageOf(solution_);
        if (coveredSoFar_ >= bound) proven_ = true;
        report_.coverageBound = std::min(std::max(coveredSoFar_, bound), report_.neededJobDays);
    }

    struct DayByDay {
        std::vector<double> values;  // the best days found, the solution where none was
        int bound = 0;               // the sum of the days' bounds (0 when not searched)
        bool proven = false;
    };
    DayByDay coverDayByDay() {
        DayByDay days{solution_, 0, !stopped_};
        if (stopped_) return days;
        std::vector<int> candidateDay(static_cast<std::size_t>(candidateCount_));
        for (int c = 0; c < candidateCount_; ++c)
            candidateDay[std::size_t(c)] = model_.jobDays[std::size_t(model_.candidates[std::size_t(c)].jobDay)].day;
        std::array<int, 8> dayFound{}, dayMost{};
        for (int c = 0; c < candidateCount_; ++c) dayFound[std::size_t(candidateDay[std::size_t(c)])] += solution_[std::size_t(c)] > 0.5;
        for (const JobDay& jobDay : model_.jobDays) ++dayMost[std::size_t(jobDay.day)];
        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            std::vector<int> candidateOf;
            const IntegerProgram day = programOfDay(d, candidateDay, candidateOf);
            if (candidateOf.empty()) {
                dayMost[std::size_t(d)] = 0;
                continue;
            }
            std::vector<double> dayStart;
            for (int c : candidateOf) dayStart.push_back(solution_[std::size_t(c)]);
            int daysLeft = 0;
            for (int e = d; e <= records::kDaysPerWeek; ++e) daysLeft += dayMost[std::size_t(e)] > 0;
            auto dayProgress = [&, d](bool found, double objective, double bound) {
                OptimiseProgress progress;
                progress.needed = report_.neededJobDays;
                progress.coveredSoFar = progress.coverageBound = 0;
                for (int e = 1; e <= records::kDaysPerWeek; ++e) {
                    const bool now = e == d;
                    progress.coveredSoFar += now && found ? std::max(dayFound[std::size_t(e)], int(std::lround(objective))) : dayFound[std::size_t(e)];
                    progress.coverageBound += now && std::isfinite(bound) ? std::min(dayMost[std::size_t(e)], int(std::floor(bound + 1e-6)))
                                                                          : dayMost[std::size_t(e)];
                }
                return askToStop(progress);
            };
            const SolveOutcome outcome = solveIntegerProgram(day, std::max(1, remaining() / std::max(1, daysLeft)), dayStart, dayProgress);
            stopped_ = stopped_ || outcome.stopped;
            days.proven = days.proven && outcome.proven;
            if (outcome.found) {
                for (std::size_t k = 0; k < candidateOf.size(); ++k) days.values[std::size_t(candidateOf[k])] = std::round(outcome.values[k]);
                dayFound[std::size_t(d)] = int(std::lround(outcome.objective));
            }
            if (outcome.proven)
                dayMost[std::size_t(d)] = dayFound[std::size_t(d)];
            else if (std::isfinite(outcome.bound))
                dayMost[std::size_t(d)] = std::min(dayMost[std::size_t(d)], std::max(dayFound[std::size_t(d)], int(std::floor(outcome.bound + 1e-6))));
            if (stopped_) break;
        }
        for (int d = 1; d <= records::kDaysPerWeek; ++d) days.bound += dayMost[std::size_t(d)];
        return days;
    }
    // The most job-days of day d: its candidates (candidateOf, in column order) and the rows of
    // one day over them.
    IntegerProgram programOfDay(int d, const std::vector<int>& candidateDay, std::vector<int>& candidateOf) const {
        std::vector<int> columnOf(static_cast<std::size_t>(candidateCount_), -1);
        IntegerProgram day;
        day.maximise = true;
        for (int c = 0; c < candidateCount_; ++c)
            if (candidateDay[std::size_t(c)] == d) {
                columnOf[std::size_t(c)] = day.addColumn({0, 1, 1, true});
                candidateOf.push_back(c);
            }
        if (candidateOf.empty()) return day;
        for (std::size_t r = 0; r < dayRowCount_; ++r) {
            const IntegerProgram::Row& row = program_.rows[r];
            if (candidateDay[std::size_t(row.terms.front().first)] != d) continue;
            IntegerProgram::Row mapped = row;
            for (auto& term : mapped.terms) term.first = columnOf[std::size_t(term.first)];
            day.addRow(std::move(mapped));
        }
        return day;
    }
    // Whether each location keeps to the line limit with the line columns of values.
    bool keepsToLineLimit(const std::vector<double>& values) const {
        bool withinLines = true;
        if (linesCanBind_) {
            std::vector<int> linesAt(input_.optimised.size(), 0);
            for (const auto& [key, column] : lineOf_) linesAt[std::size_t(std::get<0>(key))] += values[std::size_t(column)] > 0.5;
            for (std::size_t l = 0; l < linesAt.size(); ++l) withinLines = withinLines && linesAt[l] <= model_.lineRoom[l];
        }
        return withinLines;
    }
    // The whole week, no more than the days allow (bound, lowered to what the search proves).
    void coverWholeWeek(int& bound) {
        IntegerProgram::Row atMost;
        for (int c = 0; c < candidateCount_; ++c) atMost.terms.push_back({c, 1});
        atMost.upper = bound;
        program_.addRow(atMost);
        SolveOutcome first = solveIntegerProgram(program_, std::max(1, remaining()), solution_, progressOf(-1, bound));
        if (first.found && coverageOf(first.values) >= coverageOf(solution_)) solution_ = first.values;
        proven_ = first.proven;
        stopped_ = stopped_ || first.stopped;
        if (first.proven)
            bound = coverageOf(solution_);
        else if (std::isfinite(first.bound))
            bound = std::min(bound, std::max(coverageOf(solution_), int(std::floor(first.bound + 1e-6))));
        program_.rows.pop_back();
    }

    // Stage 2: the fairest spread with that coverage. Returns the sum of the differences from
    // the shares of the schedule found.
    double spreadHoursFairly() {
        IntegerProgram::Row keepCoverage;
        for (int c = 0; c < candidateCount_; ++c) keepCoverage.terms.push_back({c, 1});
        keepCoverage.lower = coveredSoFar_;
        program_.addRow(std::move(keepCoverage));
        for (auto& column : program_.columns) column.cost = 0;
        program_.maximise = false;
        improveStart(model_, solution_);
        addFairnessRows();
        const double floorHours = fairnessFloor();
        // On a large week the search of the whole program never betters the start, while small
        // programs of a few employees each prove in milliseconds: the neighbourhoods search it.
        double bound = floorHours;
        bool proven = false;
        if (linesCanBind_) {
            cutJobsIntoLines(floorHours);
            settleFairness(solution_);
            proven = differencesOf(solution_) <= floorHours + 1e-6;
        }
        if (!proven && candidateCount_ > kNeighbourhoodsFrom) {
            const NeighbourhoodOutcome neighbourhoods = betterByNeighbourhoods(NeighbourhoodGoal::fairestHours, floorHours);
            settleFairness(solution_);
            stopped_ = stopped_ || neighbourhoods.stopped;
            bound = std::max(bound, neighbourhoods.bound);
            proven = neighbourhoods.provenBest || neighbourhoods.reachedFloor;
        }
        setLineColumns(solution_);
        if (!proven && !stopped_ && remaining() > 0) {
            const auto atFloor = [&](double differences) { return differences <= floorHours + 1e-6; };
            bool reachedFloor = false;
            const SolveProgress untilFloor = [&, next = progressOf(coveredSoFar_, report_.coverageBound)](bool found, double objective, double stageBound) {
                if (found && atFloor(objective)) return reachedFloor = true;
                return next(found, objective, stageBound);
            };
            SolveOutcome second = solveIntegerProgram(program_, std::max(1, remaining()), solution_, untilFloor);
            if (second.found) solution_ = second.values;
            bound = std::max(bound, std::isfinite(second.bound) ? second.bound : 0.0);
            proven = second.proven || (second.found && atFloor(second.objective));
            stopped_ = stopped_ || (second.stopped && !(reachedFloor && second.found && atFloor(second.objective)));
        }
        report_.shareDifferencesBound = bound;
        proven_ = proven_ && proven;
        return differencesOf(solution_);
    }
    // The sum of the differences as the assignments give it (the search's own columns may sit
    // above it).
    double differencesOf(const std::vector<double>& values) const {
        std::vector<int> minutes = model_.fixedMinutes;
        for (int c = 0; c < candidateCount_; ++c)
            if (values[std::size_t(c)] > 0.5)
                minutes[std::size_t(model_.candidates[std::size_t(c)].staff)] += Model::lengthOf(model_.candidates[std::size_t(c)]);
        return shareDifferences(model_, minutes);
    }

    // In half the time left; the whole week's search goes on from the schedule it leaves.
    void cutBestDaysIntoLines(const std::vector<double>& bestDays) {
        NeighbourhoodLimits limits;
        const int until = elapsedMs() + remaining() / 2;
        limits.remainingMs = [this, until] { return std::min(remaining(), until - elapsedMs()); };
        limits.stop = [this] { return askToStop({coverageOf(solution_), report_.neededJobDays, report_.neededJobDays}); };
        coverByOneLineEach(model_, limits, bestDays, solution_);  // a stop it meets is the caller's, which askToStop keeps
    }

    // With too few lines for everyone who could work, one line each and the best cut of the
    // jobs' days into lines, in most of the time left: the searches after it go on from there.
    void cutJobsIntoLines(double floorHours) {
        NeighbourhoodLimits limits;
        const int until = elapsedMs() + remaining() * 9 / 10;
        limits.remainingMs = [this, until] { return std::min(remaining(), until - elapsedMs()); };
        limits.stop = [this] { return askToStop({coveredSoFar_, report_.coverageBound, report_.neededJobDays}); };
        limits.floorHours = floorHours;
        improveByOneLineEach(model_, limits, solution_);  // a stop it meets is the caller's, which askToStop keeps
    }

    // The schedule bettered a few employees at a time, until the floor (fairestHours), the
    // stop test or the budget.
    NeighbourhoodOutcome betterByNeighbourhoods(NeighbourhoodGoal goal, double floorHours) {
        NeighbourhoodLimits limits;
        limits.remainingMs = [this] { return remaining(); };
        limits.stop = [this] { return askToStop({coveredSoFar_, report_.coverageBound, report_.neededJobDays}); };
        limits.floorHours = floorHours;
        return improveByNeighbourhoods(model_, goal, limits, solution_);
    }

    // Each one's difference from their due as its own column, which the search branches on
    // through the steps they work. The solution gets the new columns' values.
    void addFairnessRows() {
        workOf_.assign(model_.staff.size(), {});
        for (int c = 0; c < candidateCount_; ++c) {
            const Assignment& candidate = model_.candidates[std::size_t(c)];
            workOf_[std::size_t(candidate.staff)].push_back({c, Model::lengthOf(candidate)});
        }
        for (int s : model_.participants) {
            const double due = model_.due[std::size_t(s)];
            const int fixed = model_.fixedMinutes[std::size_t(s)];
            int hours = fixed;
            for (const auto& [c, minutes] : workOf_[std::size_t(s)])
                if (solution_[std::size_t(c)] > 0.5) hours += minutes;
            const ShareColumns share = addShareRows(model_, program_, workOf_[std::size_t(s)], fixed, due, mostSteps(model_, workOf_[std::size_t(s)]));
            program_.columns[std::size_t(share.differenceColumn)].cost = 1;
            solution_.push_back(double((hours - fixed) / model_.step));
            solution_.push_back(Model::differenceHours(fixed + ((hours - fixed) / model_.step) * model_.step, due));
            keepDifferences_.terms.push_back({share.differenceColumn, 1});
            shares_.push_back({s, share.stepColumn, share.differenceColumn});
        }
    }
    // The steps and differences of a schedule's assignments, as the rows above have them.
    void settleFairness(std::vector<double>& values) const {
        for (const Share& share : shares_) {
            int minutes = 0;
            for (const auto& [c, length] : workOf_[std::size_t(share.staff)]) minutes += values[std::size_t(c)] > 0.5 ? length : 0;
            const int fixed = model_.fixedMinutes[std::size_t(share.staff)];
            values[std::size_t(share.stepColumn)] = minutes / model_.step;
            values[std::size_t(share.differenceColumn)] = Model::differenceHours(fixed + minutes, model_.due[std::size_t(share.staff)]);
        }
    }
    // A floor the relaxation does not see: few lines to give, hours no schedule can give, in
    // hours. A search that reaches it has proven its best: it ends there. (Ending within a
    // hundredth of it leaves weeks unproven that the search proves given the time.)
    double fairnessFloor() const {
        std::vector<FairnessTarget> targets;
        for (int s : model_.participants)
            targets.push_back({model_.due[std::size_t(s)] - model_.fixedMinutes[std::size_t(s)],
                               mostSteps(model_, workOf_[std::size_t(s)]) * model_.step});
        std::vector<int> shortest, longest;  // per job-day some candidate can take
        {
            std::vector<int> least(model_.jobDays.size(), -1), most(model_.jobDays.size(), -1);
            for (const Assignment& candidate : model_.candidates) {
                int& l = least[std::size_t(candidate.jobDay)];
                int& m = most[std::size_t(candidate.jobDay)];
                l = l < 0 ? Model::lengthOf(candidate) : std::min(l, Model::lengthOf(candidate));
                m = std::max(m, Model::lengthOf(candidate));
            }
            for (std::size_t k = 0; k < least.size(); ++k)
                if (least[k] >= 0) shortest.push_back(least[k]), longest.push_back(most[k]);
            std::sort(shortest.begin(), shortest.end());
            std::sort(longest.begin(), longest.end(), std::greater<>());
        }
        const auto sumOfFirst = [](const std::vector<int>& lengths, int count) {
            return std::accumulate(lengths.begin(), lengths.begin() + std::clamp(count, 0, int(lengths.size())), 0.0);
        };
        return leastDifferences(targets, sumOfFirst(shortest, coveredSoFar_), sumOfFirst(longest, report_.coverageBound),
                                std::accumulate(model_.lineRoom.begin(), model_.lineRoom.end(), 0)) /
               60.0;
    }

    // Stage 3: the fewest lines, then the fewest job-days taken from whom the schedule had,
    // keeping the sum of the differences found.
    void useFewestLines(double differences) {
        keepDifferences_.upper = differences + 1e-6 * (1 + differences) + 1e-5;
        program_.addRow(std::move(keepDifferences_));
        addLineRowsPerDay();
        program_.primalFirst = true;
        costLinesThenChanges();
        for (double& v : solution_) v = std::max(0.0, v);
        for (int c = 0; c < candidateCount_; ++c) solution_[std::size_t(c)] = std::round(solution_[std::size_t(c)]);
        improveStart(model_, solution_);
        settleFairness(solution_);
        setLineColumns(solution_);
        if (fewestLinesAtTheBound()) return;
        SolveOutcome third = solveIntegerProgram(program_, std::max(1, remaining()), solution_, progressOf(coveredSoFar_, report_.coverageBound));
        if (third.found) solution_ = third.values;
        proven_ = proven_ && third.proven;
        stopped_ = stopped_ || third.stopped;
    }
    // The objective of goal 3 is a whole number (whole costs on whole columns, none on the
    // others), so no schedule is better than the relaxation's bound rounded up, and whether one
    // reaches that target is a far smaller program: in a schedule within it no column moves from
    // its value in the relaxation when its reduced cost passes the distance from the bound to
    // the target, so those stay as they are. One found is the best; the start is, when it is
    // within the target itself. Where none is, the whole search follows (returns false).
    bool fewestLinesAtTheBound() {
        for (const IntegerProgram::Column& column : program_.columns)
            if (column.cost != 0 && (!column.integer || column.cost != std::round(column.cost))) return false;
        // The rows a day imply the rows a line: the relaxation and the small program go without
        // them (a quarter faster, and the small program finds its schedule sooner).
        IntegerProgram lean = program_;
        lean.rows.erase(lean.rows.begin() + std::ptrdiff_t(rowsPerLine_.first), lean.rows.begin() + std::ptrdiff_t(rowsPerLine_.second));
        const RelaxationOutcome relaxed = solveRelaxation(lean, std::max(1, remaining()), solution_);
        if (!relaxed.solved) return false;
        // Rounded up past the solver's tolerances only: a bound taken too high would prove a
        // schedule that is not the best.
        const double target = std::ceil(relaxed.objective - 1e-5 * (1 + std::abs(relaxed.objective)));
        if (objectiveOf(solution_) <= target + 0.5) return true;
        // (The fixings only narrow the search: one fixed wrongly would hide the target's
        // schedules, and the whole search would follow.)
        const double slack = target - relaxed.objective + 1e-6;
        for (std::size_t j = 0; j < lean.columns.size(); ++j) {
            IntegerProgram::Column& column = lean.columns[j];
            const double value = relaxed.values[j], reduced = relaxed.reducedCosts[j];
            if (!column.integer) continue;
            if (reduced > slack && value <= column.lower + 1e-9) column.upper = column.lower;
            if (reduced < -slack && value >= column.upper - 1e-9) column.lower = column.upper;
        }
        lean.cutoff = target + 0.5;  // whole objectives: only those within the target
        lean.feasibilityOnly = true;
        // The first schedule found is within the target, so the best: the search ends there.
        const SolveProgress untilFound = [&, next = progressOf(coveredSoFar_, report_.coverageBound)](bool found, double objective,
                                                                                                       double bound) {
            return (found && objective <= target + 0.5) || next(found, objective, bound);
        };
        const SolveOutcome outcome = solveIntegerProgram(lean, std::max(1, remaining()), {}, untilFound);
        if (outcome.found && outcome.objective <= target + 0.5) {
            solution_ = outcome.values;
            return true;
        }
        if (outcome.searchedAll || (!stopped_ && remaining() > 0)) return false;
        stopped_ = true;  // by the caller or the budget: the start stays
        return true;
    }
    double objectiveOf(const std::vector<double>& values) const {
        double objective = 0;
        for (std::size_t j = 0; j < program_.columns.size(); ++j) objective += program_.columns[j].cost * values[j];
        return objective;
    }
    // A line costs more than every job-day kept with whom the schedule had can save: the lines
    // come first.
    void costLinesThenChanges() {
        for (auto& column : program_.columns) column.cost = 0;
        int kept = 0;
        for (const Assignment& candidate : model_.candidates) kept += model_.jobDays[std::size_t(candidate.jobDay)].current == candidate.staff;
        for (const auto& [key, column] : lineOf_) program_.columns[std::size_t(column)].cost = kept + 1;
        for (int c = 0; c < candidateCount_; ++c) {
            const Assignment& candidate = model_.candidates[std::size_t(c)];
            if (model_.jobDays[std::size_t(candidate.jobDay)].current == candidate.staff) program_.columns[std::size_t(c)].cost = -1;
        }
    }

    const OptimiseInput& input_;
    const Model& model_;
    const Clock::time_point began_;
    OptimiseReport& report_;
    const int candidateCount_;

    IntegerProgram program_;  // the candidates' columns first, then the lines', then the fairness ones
    std::map<std::tuple<int, int, int>, int> lineOf_;  // (location, job, staff) -> line column
    std::vector<int> lineColumnOf_;                    // per candidate
    std::vector<IntegerProgram::Row> lineRows_;        // a row a line, not yet in the program
    std::pair<std::size_t, std::size_t> rowsPerLine_;  // where the program has them: [first, last)
    std::vector<IntegerProgram::Row> limitRows_;       // the line limit of each location, not yet in the program
    bool linesCanBind_ = false;  // whether some location has more than 60 lines and job-days to fill
    std::size_t dayRowCount_ = 0;

    // The fairness columns: per participant, the steps they work and their difference from their due.
    struct Share {
        int staff, stepColumn, differenceColumn;
    };
    std::vector<Share> shares_;
    std::vector<std::vector<std::pair<int, int>>> workOf_;  // per staff: (candidate, minutes)
    IntegerProgram::Row keepDifferences_;                   // the sum of the difference columns

    std::vector<double> solution_;
    int coveredSoFar_ = 0;
    bool stopped_ = false;
    bool proven_ = true;
};

}  // namespace

SearchOutcome searchWeek(const OptimiseInput& input, const Model& model, Clock::time_point began, OptimiseReport& report) {
    return Search(input, model, began, report).run();
}

}  // namespace planning::optimisation
