#include "planning/optimiser_neighbourhood.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "planning/optimiser_rows.h"
#include "planning/optimiser_start.h"
#include "planning/optimiser_solver.h"

namespace planning::optimisation {

namespace {

using LineKey = std::tuple<int, int, int>;  // (location, job, staff)

constexpr double kTolerance = 1e-6;
// The employees of the first choice; the choice grows by one while its small programs prove
// quickly without a better schedule, and shrinks by one when one runs out of its time.
constexpr int kFirstSize = 8;
constexpr int kLeastSize = 4;
constexpr int kFirstJobs = 2;  // and likewise the jobs of a choice by jobs
constexpr int kMostJobs = 6;
constexpr int kQuickMs = 30;    // a small program proven within this is quick
// The most one small program may take (unless it holds everyone): a few large programs that time
// out better the schedule less than many that prove or find a better one quickly.
constexpr int kProgramMs = 40;
constexpr unsigned kSeed = 21;

// The schedule as a candidate per job-day, with the minutes and lines it gives.
class NeighbourhoodSearch {
public:
    NeighbourhoodSearch(const Model& model, NeighbourhoodGoal goal, const NeighbourhoodLimits& limits, const std::vector<double>& solution)
        : model_(model), goal_(goal), limits_(limits), chosen_(model.jobDays.size(), -1), candidatesOf_(model.jobDays.size()),
          workOf_(model.staff.size()), minutes_(model.fixedMinutes), linesAt_(model.lineRoom.size(), 0), random_(kSeed) {
        for (std::size_t c = 0; c < model.candidates.size(); ++c) {
            const Assignment& candidate = model.candidates[c];
            candidatesOf_[std::size_t(candidate.jobDay)].push_back(int(c));
            workOf_[std::size_t(candidate.staff)].push_back(int(c));
        }
        for (std::size_t c = 0; c < model.candidates.size(); ++c)
            if (solution[c] > 0.5) take(int(c), 1);
        inChoice_.assign(model.staff.size(), false);
    }

    NeighbourhoodOutcome run() {
        NeighbourhoodOutcome outcome;
        const int everyone = static_cast<int>(model_.participants.size());
        int size = std::min(kFirstSize, everyone), jobs = kFirstJobs;
        while (everyone > 0) {
            if (goal_ == NeighbourhoodGoal::fairestHours && totalDifferences() <= limits_.floorHours + kTolerance) {
                outcome.reachedFloor = true;
                break;
            }
            if ((limits_.stop && limits_.stop()) || limits_.remainingMs() <= 0) {
                outcome.stopped = true;
                break;
            }
            // In turn: some employees and all they hold (days move between them), and some jobs
            // among all who could take them (their lines go to others).
            const bool byJobs = outcome.programs % 2 == 1;
            if (byJobs)
                choose(1);
            else
                choose(size);
            const std::vector<int> freed = byJobs ? jobDaysOfJobs(jobs) : jobDaysOfChoice();
            const bool whole = !byJobs && size >= everyone;
            const int budget = whole ? limits_.remainingMs() : std::min(kProgramMs, limits_.remainingMs());
            const auto began = std::chrono::steady_clock::now();
            const SmallProgramResult result = solveAmong(freed, budget);
            const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
            ++outcome.programs;
            outcome.improvements += result.improved;
            if (result.improved && goal_ == NeighbourhoodGoal::fairestHours) polish();
            if (result.stopped) {
                outcome.stopped = true;
                break;
            }
            if (whole) outcome.bound = std::max(outcome.bound, result.bound);
            if (whole && result.proven) {
                outcome.provenBest = true;
                break;
            }
            int& grows = byJobs ? jobs : size;
            if (!result.proven)
                grows = std::max(byJobs ? 1 : kLeastSize, grows - 1);
            else if (tookMs <= kQuickMs && !result.improved)
                grows = std::min(byJobs ? kMostJobs : everyone, grows + 1);
        }
        return outcome;
    }

    void writeTo(std::vector<double>& solution) const {
        for (std::size_t c = 0; c < model_.candidates.size(); ++c) solution[c] = 0;
        for (int c : chosen_)
            if (c >= 0) solution[std::size_t(c)] = 1;
    }

private:
    const Assignment& candidate(int c) const { return model_.candidates[std::size_t(c)]; }
    LineKey lineOf(int c) const {
        const JobDay& jobDay = model_.jobDays[std::size_t(candidate(c).jobDay)];
        return {jobDay.location, jobDay.job, candidate(c).staff};
    }

    // Books candidate c (by 1) or frees it (by -1).
    void take(int c, int by) {
        const Assignment& booked = candidate(c);
        chosen_[std::size_t(booked.jobDay)] = by > 0 ? c : -1;
        int& days = daysOfLine_[lineOf(c)];
        linesAt_[std::size_t(std::get<0>(lineOf(c)))] += (days == 0 && by > 0) - (days == 1 && by < 0);
        days += by;
        minutes_[std::size_t(booked.staff)] += by * Model::lengthOf(booked);
    }
    double differenceOf(int s) const { return Model::differenceHours(minutes_[std::size_t(s)], model_.due[std::size_t(s)]); }
    double totalDifferences() const {
        double sum = 0;
        for (int s : model_.participants) sum += differenceOf(s);
        return sum;
    }
    // A weighted draw: the further from their share, the likelier an employee is chosen.
    int draw(const std::vector<int>& from) {
        double total = 0;
        for (int s : from) total += differenceOf(s) + 0.5;
        double at = std::uniform_real_distribution<double>(0, total)(random_);
        for (int s : from) {
            at -= differenceOf(s) + 0.5;
            if (at <= 0) return s;
        }
        return from.back();
    }
    // size employees: one drawn from everyone, then, one at a time, one drawn from those who
    // could take a job-day a chosen one holds or hold a job-day a chosen one could take (so that
    // days can move between them), or from everyone when there is none.
    void choose(int size) {
        std::vector<int> chosen;
        std::fill(inChoice_.begin(), inChoice_.end(), false);
        auto add = [&](int s) {
            chosen.push_back(s);
            inChoice_[std::size_t(s)] = true;
        };
        if (size >= static_cast<int>(model_.participants.size())) {
            for (int s : model_.participants) add(s);
            return;
        }
        add(draw(model_.participants));
        while (static_cast<int>(chosen.size()) < size) {
            const int from = chosen[std::uniform_int_distribution<std::size_t>(0, chosen.size() - 1)(random_)];
            std::set<int> near;
            for (int c : workOf_[std::size_t(from)]) {
                const int k = candidate(c).jobDay;
                if (chosen_[std::size_t(k)] >= 0 && !inChoice_[std::size_t(candidate(chosen_[std::size_t(k)]).staff)])
                    near.insert(candidate(chosen_[std::size_t(k)]).staff);
                if (chosen_[std::size_t(k)] == c)
                    for (int other : candidatesOf_[std::size_t(k)])
                        if (!inChoice_[std::size_t(candidate(other).staff)]) near.insert(candidate(other).staff);
            }
            if (near.empty()) {
                std::vector<int> rest;
                for (int s : model_.participants)
                    if (!inChoice_[std::size_t(s)]) rest.push_back(s);
                add(draw(rest));
            } else {
                add(draw(std::vector<int>(near.begin(), near.end())));
            }
        }
    }

    // The start's local search after each better schedule: the small moves it tries (a day to
    // another, two trading) often follow from a larger one.
    void polish() {
        std::vector<double> values(model_.candidates.size(), 0.0);
        writeTo(values);
        improveStart(model_, values);
        for (std::size_t k = 0; k < chosen_.size(); ++k)
            if (chosen_[k] >= 0) take(chosen_[k], -1);
        for (std::size_t c = 0; c < model_.candidates.size(); ++c)
            if (values[c] > 0.5) take(int(c), 1);
    }

    struct SmallProgramResult {
        bool improved = false, proven = false, stopped = false;
        double bound = -kUnbounded;
    };
    // The job-days the chosen employees hold, and the uncovered ones they could take.
    std::vector<int> jobDaysOfChoice() const {
        std::vector<int> freed;
        for (std::size_t k = 0; k < chosen_.size(); ++k) {
            const int now = chosen_[k];
            if (now >= 0 ? inChoice_[std::size_t(candidate(now).staff)]
                         : std::any_of(candidatesOf_[k].begin(), candidatesOf_[k].end(),
                                       [&](int c) { return inChoice_[std::size_t(candidate(c).staff)]; }))
                freed.push_back(int(k));
        }
        return freed;
    }
    // Every job-day of some jobs (drawn from those the chosen could take, at one location), among
    // those who hold them and those who could take them while under their share (more work for
    // one over it makes no sum of differences smaller).
    std::vector<int> jobDaysOfJobs(int jobs) {
        std::vector<std::pair<int, int>> near;  // (location, job) of each job-day a chosen one could take
        for (std::size_t k = 0; k < chosen_.size(); ++k)
            for (int c : candidatesOf_[k])
                if (inChoice_[std::size_t(candidate(c).staff)]) near.push_back({model_.jobDays[k].location, model_.jobDays[k].job});
        std::set<std::pair<int, int>> picked;
        if (near.empty()) return {};
        picked.insert(near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(random_)]);
        for (int tries = 0; int(picked.size()) < jobs && tries < 4 * jobs; ++tries) {
            const std::pair<int, int>& one = near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(random_)];
            if (one.first == picked.begin()->first) picked.insert(one);
        }
        std::vector<int> freed;
        std::fill(inChoice_.begin(), inChoice_.end(), false);
        for (std::size_t k = 0; k < chosen_.size(); ++k)
            if (picked.count({model_.jobDays[k].location, model_.jobDays[k].job})) {
                freed.push_back(int(k));
                if (chosen_[k] >= 0) inChoice_[std::size_t(candidate(chosen_[k]).staff)] = true;
                for (int c : candidatesOf_[k])
                    if (minutes_[std::size_t(candidate(c).staff)] < model_.due[std::size_t(candidate(c).staff)])
                        inChoice_[std::size_t(candidate(c).staff)] = true;
            }
        return freed;
    }

    // The freed job-days (each held by a chosen employee or by no one) given out again among the
    // chosen, their other job-days kept; the schedule is kept when that is better for the goal.
    SmallProgramResult solveAmong(const std::vector<int>& freed, int budgetMs) {
        std::vector<bool> isFreed(chosen_.size(), false);
        for (int k : freed) isFreed[std::size_t(k)] = true;
        std::vector<int> chosen;  // the chosen employees, in the model's order
        for (int s : model_.participants)
            if (inChoice_[std::size_t(s)]) chosen.push_back(s);
        // What stays: the chosen's other bookings, and the lines that keep a day outside the freed.
        std::map<LineKey, int> daysKept = daysOfLine_;
        int heldNow = 0;
        std::vector<int> freedMinutes(model_.staff.size(), 0);
        for (int k : freed) {
            const int now = chosen_[std::size_t(k)];
            if (now < 0) continue;
            ++heldNow;
            --daysKept[lineOf(now)];
            freedMinutes[std::size_t(candidate(now).staff)] += Model::lengthOf(candidate(now));
        }
        std::vector<int> keptLinesAt(model_.lineRoom.size(), 0);
        for (const auto& [key, days] : daysKept)
            if (days > 0) ++keptLinesAt[std::size_t(std::get<0>(key))];
        auto keptOverlap = [&](int c) {
            const Assignment& one = candidate(c);
            const int day = model_.jobDays[std::size_t(one.jobDay)].day;
            for (int other : workOf_[std::size_t(one.staff)]) {
                const int k = candidate(other).jobDay;
                if (chosen_[std::size_t(k)] == other && !isFreed[std::size_t(k)] && model_.jobDays[std::size_t(k)].day == day &&
                    overlaps({candidate(other).start, candidate(other).end}, {one.start, one.end}))
                    return true;
            }
            return false;
        };

        IntegerProgram program;
        std::vector<int> candidateOfColumn;
        std::map<std::pair<int, int>, std::vector<int>> byStaffDay;  // (staff, day) -> candidates
        const bool everyHeld = heldNow == static_cast<int>(freed.size());
        for (int k : freed) {
            IntegerProgram::Row one;
            for (int c : candidatesOf_[std::size_t(k)]) {
                if (!inChoice_[std::size_t(candidate(c).staff)] || keptOverlap(c)) continue;
                one.terms.push_back({program.addColumn({0, 1, 0, true}), 1});
                candidateOfColumn.push_back(c);
                byStaffDay[{candidate(c).staff, model_.jobDays[std::size_t(k)].day}].push_back(c);
            }
            one.upper = 1;
            one.lower = everyHeld ? 1 : 0;
            program.addRow(std::move(one));
        }
        const int columns = static_cast<int>(candidateOfColumn.size());
        std::map<int, int> columnOf;
        for (int column = 0; column < columns; ++column) columnOf[candidateOfColumn[std::size_t(column)]] = column;
        if (!everyHeld) {
            IntegerProgram::Row keepCoverage;
            for (int column = 0; column < columns; ++column) keepCoverage.terms.push_back({column, 1});
            keepCoverage.lower = double(heldNow);
            program.addRow(std::move(keepCoverage));
        }
        for (const auto& [key, list] : byStaffDay)
            for (const std::vector<int>& clique : overlapCliques(model_, list)) {
                IntegerProgram::Row row;
                for (int c : clique) row.terms.push_back({columnOf.at(c), 1});
                row.upper = 1;
                program.addRow(std::move(row));
            }
        // The lines not kept: a column each, every candidate under its own, no more of them than
        // the kept ones leave.
        std::map<LineKey, int> lineColumn;
        std::vector<IntegerProgram::Row> linesAtLocation(model_.lineRoom.size());
        for (int column = 0; column < columns; ++column) {
            const LineKey key = lineOf(candidateOfColumn[std::size_t(column)]);
            if (daysKept[key] > 0) continue;
            auto [it, added] = lineColumn.try_emplace(key, 0);
            if (added) {
                it->second = program.addColumn({0, 1, goal_ == NeighbourhoodGoal::fewestLines ? 1.0 : 0.0, true});
                linesAtLocation[std::size_t(std::get<0>(key))].terms.push_back({it->second, 1});
            }
            program.addRow({{{column, 1}, {it->second, -1}}, -kUnbounded, 0});
        }
        for (std::size_t l = 0; l < linesAtLocation.size(); ++l) {
            const int room = model_.lineRoom[l] - keptLinesAt[l];
            if (static_cast<int>(linesAtLocation[l].terms.size()) <= room) continue;
            linesAtLocation[l].upper = room;
            program.addRow(std::move(linesAtLocation[l]));
        }
        // The chosen's differences from their shares.
        IntegerProgram::Row sumOfDifferences;
        double differencesNow = 0;
        for (int s : chosen) {
            std::vector<std::pair<int, int>> work, workColumns;  // (candidate, minutes), (column, minutes)
            for (int c : workOf_[std::size_t(s)])
                if (auto found = columnOf.find(c); found != columnOf.end()) {
                    work.push_back({c, Model::lengthOf(candidate(c))});
                    workColumns.push_back({found->second, Model::lengthOf(candidate(c))});
                }
            const int fixed = minutes_[std::size_t(s)] - freedMinutes[std::size_t(s)];
            const ShareColumns share =
                addShareRows(model_, program, workColumns, fixed, model_.due[std::size_t(s)], mostSteps(model_, work));
            if (goal_ == NeighbourhoodGoal::fairestHours) program.columns[std::size_t(share.differenceColumn)].cost = 1;
            sumOfDifferences.terms.push_back({share.differenceColumn, 1});
            differencesNow += differenceOf(s);
        }
        if (goal_ == NeighbourhoodGoal::fewestLines) {
            sumOfDifferences.upper = differencesNow + kTolerance * (1 + differencesNow);
            program.addRow(std::move(sumOfDifferences));
        }
        const int linesNow = totalLines();
        int freedLinesNow = 0;
        for (const auto& [key, column] : lineColumn) freedLinesNow += daysOfLine_[key] > 0;
        // Only a better schedule is searched for: the search proves fast that there is none.
        program.cutoff = goal_ == NeighbourhoodGoal::fairestHours ? differencesNow - kTolerance * (1 + differencesNow) : freedLinesNow - 0.5;
        program.small = true;
        const SolveProgress progress = [&](bool, double, double) { return limits_.stop && limits_.stop(); };
        const SolveOutcome outcome = solveIntegerProgram(program, std::max(1, budgetMs), {}, progress);
        SmallProgramResult result;
        result.proven = outcome.searchedAll;
        result.bound = outcome.bound;
        result.stopped = outcome.stopped && limits_.stop && limits_.stop();
        if (!outcome.found) return result;
        // Given out again as the program says, kept when better, undone otherwise.
        std::vector<int> before;
        for (int k : freed)
            if (chosen_[std::size_t(k)] >= 0) before.push_back(chosen_[std::size_t(k)]);
        for (int c : before) take(c, -1);
        for (int column = 0; column < columns; ++column)
            if (outcome.values[std::size_t(column)] > 0.5) take(candidateOfColumn[std::size_t(column)], 1);
        double differencesAfter = 0;
        for (int s : chosen) differencesAfter += differenceOf(s);
        const int linesAfter = totalLines();
        result.improved = goal_ == NeighbourhoodGoal::fairestHours
                              ? differencesAfter < differencesNow - kTolerance ||
                                    (differencesAfter <= differencesNow + kTolerance && linesAfter < linesNow)
                              : linesAfter < linesNow && differencesAfter <= differencesNow + kTolerance;
        if (!result.improved) {
            for (int column = 0; column < columns; ++column)
                if (outcome.values[std::size_t(column)] > 0.5) take(candidateOfColumn[std::size_t(column)], -1);
            for (int c : before) take(c, 1);
        }
        return result;
    }
    int totalLines() const {
        int lines = 0;
        for (int l : linesAt_) lines += l;
        return lines;
    }

    const Model& model_;
    const NeighbourhoodGoal goal_;
    const NeighbourhoodLimits& limits_;
    std::vector<int> chosen_;                      // per job-day: the candidate on it, or -1
    std::vector<std::vector<int>> candidatesOf_;  // per job-day
    std::vector<std::vector<int>> workOf_;        // per staff: their candidates
    std::vector<int> minutes_;                     // per staff, their bookings elsewhere included
    std::map<LineKey, int> daysOfLine_;
    std::vector<int> linesAt_;                     // per location
    std::vector<bool> inChoice_;                   // per staff: among the employees chosen now
    std::mt19937 random_;
};

}  // namespace

NeighbourhoodOutcome improveByNeighbourhoods(const Model& model, NeighbourhoodGoal goal, const NeighbourhoodLimits& limits,
                                             std::vector<double>& solution) {
    NeighbourhoodSearch search(model, goal, limits, solution);
    const NeighbourhoodOutcome outcome = search.run();
    search.writeTo(solution);
    return outcome;
}

}  // namespace planning::optimisation
