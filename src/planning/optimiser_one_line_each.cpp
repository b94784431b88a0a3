#include "planning/optimiser_one_line_each.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <tuple>

namespace planning::optimisation {

namespace {

constexpr double kTolerance = 1e-9;
// What a line costs an employee who cannot take every day of it: more than any fair cost, so an
// assignment that needs one shows the cut cannot be staffed.
constexpr double kCannotTake = 1e6;
// A search whose best cut has not bettered in this many tries is as good as its moves make it.
constexpr int kTriesWithoutGain = 10000;
constexpr unsigned kSeed = 7;
// The most work (lines squared times employees) an assignment may take, about 50 ms: a week of
// more is left to the other searches, for each cut tried costs one.
constexpr double kLargestAssignment = 5e7;

// The least cost of giving each line (a row) to an employee of its own (a column, at least as
// many as the rows, or it finds no end): the Hungarian method with potentials. Returns each
// row's column.
std::vector<int> assignLines(const std::vector<std::vector<double>>& cost, int columns) {
    const int rows = static_cast<int>(cost.size());
    const double infinite = kCannotTake * (rows + 1) * 4;
    std::vector<double> u(std::size_t(rows) + 1, 0), v(std::size_t(columns) + 1, 0), least(std::size_t(columns) + 1);
    std::vector<int> rowOf(std::size_t(columns) + 1, 0), way(std::size_t(columns) + 1, 0);
    std::vector<char> used(std::size_t(columns) + 1);
    for (int i = 1; i <= rows; ++i) {
        rowOf[0] = i;
        int j0 = 0;
        std::fill(least.begin(), least.end(), infinite);
        std::fill(used.begin(), used.end(), 0);
        do {
            used[std::size_t(j0)] = 1;
            const int i0 = rowOf[std::size_t(j0)];
            double delta = infinite;
            int j1 = 0;
            for (int j = 1; j <= columns; ++j) {
                if (used[std::size_t(j)]) continue;
                const double reduced = cost[std::size_t(i0) - 1][std::size_t(j) - 1] - u[std::size_t(i0)] - v[std::size_t(j)];
                if (reduced < least[std::size_t(j)]) least[std::size_t(j)] = reduced, way[std::size_t(j)] = j0;
                if (least[std::size_t(j)] < delta) delta = least[std::size_t(j)], j1 = j;
            }
            for (int j = 0; j <= columns; ++j)
                if (used[std::size_t(j)]) {
                    u[std::size_t(rowOf[std::size_t(j)])] += delta;
                    v[std::size_t(j)] -= delta;
                } else {
                    least[std::size_t(j)] -= delta;
                }
            j0 = j1;
        } while (rowOf[std::size_t(j0)] != 0);
        do {
            const int j1 = way[std::size_t(j0)];
            rowOf[std::size_t(j0)] = rowOf[std::size_t(j1)];
            j0 = j1;
        } while (j0 != 0);
    }
    std::vector<int> columnOf(std::size_t(rows), -1);
    for (int j = 1; j <= columns; ++j)
        if (rowOf[std::size_t(j)] > 0) columnOf[std::size_t(rowOf[std::size_t(j)]) - 1] = j - 1;
    return columnOf;
}

class OneLineEach {
public:
    OneLineEach(const Model& model, const NeighbourhoodLimits& limits, bool mostJobDays)
        : model_(model), limits_(limits), mostJobDays_(mostJobDays), random_(kSeed) {
        const auto& people = model.participants;
        participantOf_.assign(model.staff.size(), -1);
        for (std::size_t k = 0; k < people.size(); ++k) participantOf_[std::size_t(people[k])] = int(k);
        candidatesOf_.assign(model.jobDays.size(), {});
        for (std::size_t c = 0; c < model.candidates.size(); ++c) {
            const Assignment& candidate = model.candidates[c];
            const int k = participantOf_[std::size_t(candidate.staff)];
            if (k >= 0) candidatesOf_[std::size_t(candidate.jobDay)].push_back({k, int(c)});
        }
        // The first of an employee's candidates for a job-day stands for them (stable: the
        // candidates come in the model's order).
        for (auto& list : candidatesOf_) {
            std::stable_sort(list.begin(), list.end(), [](auto a, auto b) { return a.first < b.first; });
            list.erase(std::unique(list.begin(), list.end(), [](auto a, auto b) { return a.first == b.first; }), list.end());
        }
        for (int s : people) idleCost_ += Model::differenceHours(model.fixedMinutes[std::size_t(s)], model.due[std::size_t(s)]);
    }

    // wanted: the job-days to cut into lines (the schedule's own where it is the solution).
    OneLineEachOutcome run(const std::vector<double>& wanted, std::vector<double>& solution) {
        OneLineEachOutcome outcome;
        const std::size_t candidates = model_.candidates.size();
        std::map<std::tuple<int, int, int>, int> lineOf;  // (location, job, staff) -> line
        for (std::size_t c = 0; c < candidates; ++c) {
            if (wanted[c] < 0.5) continue;
            const Assignment& candidate = model_.candidates[c];
            const JobDay& jobDay = model_.jobDays[std::size_t(candidate.jobDay)];
            auto [it, added] = lineOf.try_emplace({jobDay.location, jobDay.job, candidate.staff}, int(lines_.size()));
            if (added) lines_.push_back({jobDay.location, jobDay.job, {}, {}});
            lines_[std::size_t(it->second)].jobDays.push_back(candidate.jobDay);
        }
        const double given = totalOf(solution);
        joinUntilEachHasOne();
        if (mostJobDays_) dropWhatTheRoomCannotHold();
        linesAt_.assign(model_.lineRoom.size(), 0);
        for (const Line& line : lines_) ++linesAt_[std::size_t(line.location)];
        bool withinRoom = true;
        for (std::size_t l = 0; l < linesAt_.size(); ++l) withinRoom = withinRoom && linesAt_[l] <= model_.lineRoom[l];
        const auto lines = static_cast<double>(lines_.size());
        if (lines_.empty() || !withinRoom || lines > double(model_.participants.size()) ||
            lines * lines * double(takers()) > kLargestAssignment)
            return outcome;
        for (Line& line : lines_) line.cost = costsOf(line);
        double now = total();
        // A cut a little less fair is taken too, less and less as the time runs out, so that the
        // search does not stay at the first cut no single change betters: at first a tenth of
        // the mean job-day's hours.
        const double span = std::max(1, limits_.remainingMs());
        double allowance = 0;
        for (const Assignment& candidate : model_.candidates) allowance += Model::lengthOf(candidate);
        allowance = allowance / double(std::max<std::size_t>(1, candidates)) / 60.0 / 10.0;
        std::vector<Line> best = lines_;
        double bestTotal = now;
        for (int sinceGain = 0; sinceGain < kTriesWithoutGain; ++sinceGain) {
            if (bestTotal <= target() + 1e-6) break;
            if ((limits_.stop && limits_.stop()) || limits_.remainingMs() <= 0) {
                outcome.stopped = true;
                break;
            }
            const std::vector<Line> before = lines_;
            const std::vector<int> linesBefore = linesAt_;
            if (!changeCut()) continue;
            ++outcome.cuts;
            const double changed = total();
            const double threshold = allowance * std::max(0, limits_.remainingMs()) / span;
            if (changed <= now + kTolerance + threshold) {
                now = changed;
                if (now < bestTotal - kTolerance) best = lines_, bestTotal = now, sinceGain = 0;
            } else {
                lines_ = before;
                linesAt_ = linesBefore;
            }
        }
        if (bestTotal >= kCannotTake || bestTotal >= given - 1e-6) return outcome;
        lines_ = std::move(best);
        const std::vector<std::vector<double>> matrix = costMatrix();
        const std::vector<int> taker = assignLines(matrix, takers());
        for (std::size_t c = 0; c < candidates; ++c) solution[c] = 0;
        for (std::size_t l = 0; l < lines_.size(); ++l)
            if (staffs(matrix[l], taker[l]))
                for (int jobDay : lines_[l].jobDays) solution[std::size_t(candidateOf(jobDay, taker[l]))] = 1;
        outcome.bettered = true;
        return outcome;
    }

private:
    struct Line {
        int location = 0, job = 0;
        std::vector<int> jobDays;
        std::vector<double> cost;  // per participant, then per place of a line left without one
    };

    int candidateOf(int jobDay, int participant) const {
        const auto& list = candidatesOf_[std::size_t(jobDay)];
        const auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(participant, -1));
        return it != list.end() && it->first == participant ? it->second : -1;
    }
    // The job-days count first where they are the goal: a line someone takes costs what it
    // moves their difference from their share less this for each of its job-days.
    static constexpr double kPerJobDay = 1e5;
    // Where the job-days are the goal, a line may stay without an employee: one column more for
    // each line that can be, at no cost.
    int takers() const {
        if (!mostJobDays_) return int(model_.participants.size());
        return int(model_.participants.size()) + std::accumulate(model_.lineRoom.begin(), model_.lineRoom.end(), 0);
    }
    bool staffs(const std::vector<double>& cost, int taker) const {
        return taker < int(model_.participants.size()) && cost[std::size_t(taker)] < kCannotTake / 2;
    }
    // What the search cannot go under: the floor of the differences, or every job-day wanted
    // covered.
    double target() const {
        if (!mostJobDays_) return limits_.floorHours;
        double days = 0;
        for (const Line& line : lines_) days += double(line.jobDays.size());
        return idleCost_ - kPerJobDay * days;
    }
    // The goal for a schedule as it is.
    double totalOf(const std::vector<double>& solution) const {
        std::vector<int> minutes = model_.fixedMinutes;
        int covered = 0;
        for (std::size_t c = 0; c < model_.candidates.size(); ++c)
            if (solution[c] > 0.5) minutes[std::size_t(model_.candidates[c].staff)] += Model::lengthOf(model_.candidates[c]), ++covered;
        return shareDifferences(model_, minutes) - (mostJobDays_ ? kPerJobDay * covered : 0);
    }

    // What the line adds to each participant's difference from their share, taking it.
    std::vector<double> costsOf(const Line& line) const {
        std::vector<double> cost(model_.participants.size(), kCannotTake);
        for (std::size_t k = 0; k < cost.size(); ++k) {
            int minutes = 0;
            bool able = true;
            for (int jobDay : line.jobDays) {
                const int c = candidateOf(jobDay, int(k));
                if (c < 0) {
                    able = false;
                    break;
                }
                minutes += Model::lengthOf(model_.candidates[std::size_t(c)]);
            }
            if (!able) continue;
            const int s = model_.participants[k];
            const int fixed = model_.fixedMinutes[std::size_t(s)];
            const double due = model_.due[std::size_t(s)];
            cost[k] = Model::differenceHours(fixed + minutes, due) - Model::differenceHours(fixed, due) -
                      (mostJobDays_ ? kPerJobDay * double(line.jobDays.size()) : 0);
        }
        cost.resize(std::size_t(takers()), 0);
        return cost;
    }
    std::vector<std::vector<double>> costMatrix() const {
        std::vector<std::vector<double>> matrix;
        matrix.reserve(lines_.size());
        for (const Line& line : lines_) matrix.push_back(line.cost);
        return matrix;
    }
    // The sum of the differences with the lines given to whom they fit best.
    double total() const {
        const std::vector<std::vector<double>> matrix = costMatrix();
        const std::vector<int> taker = assignLines(matrix, takers());
        double sum = idleCost_;
        for (std::size_t l = 0; l < lines_.size(); ++l) sum += matrix[l][std::size_t(taker[l])];
        return sum;
    }

    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::vector<int> linesOfJob(int location, int job, int except) const {
        std::vector<int> found;
        for (std::size_t l = 0; l < lines_.size(); ++l)
            if (int(l) != except && lines_[l].location == location && lines_[l].job == job) found.push_back(int(l));
        return found;
    }
    // A new line needs room at its location and an employee of its own to take it.
    bool roomAt(int location) const {
        return linesAt_[std::size_t(location)] < model_.lineRoom[std::size_t(location)] && lines_.size() < model_.participants.size();
    }
    void refresh(int l) { lines_[std::size_t(l)].cost = costsOf(lines_[std::size_t(l)]); }
    // A line of its own for some of line l's days (at least one stays).
    void split(int l) {
        Line& from = lines_[std::size_t(l)];
        Line part{from.location, from.job, {}, {}};
        std::vector<int> stay;
        for (int jobDay : from.jobDays) (below(2) ? part.jobDays : stay).push_back(jobDay);
        if (stay.empty()) stay.push_back(part.jobDays.back()), part.jobDays.pop_back();
        if (part.jobDays.empty()) part.jobDays.push_back(stay.back()), stay.pop_back();
        from.jobDays = std::move(stay);
        refresh(l);
        part.cost = costsOf(part);
        lines_.push_back(std::move(part));
        ++linesAt_[std::size_t(lines_.back().location)];
    }
    void join(int into, int from) {
        Line& target = lines_[std::size_t(into)];
        const Line& gone = lines_[std::size_t(from)];
        target.jobDays.insert(target.jobDays.end(), gone.jobDays.begin(), gone.jobDays.end());
        --linesAt_[std::size_t(gone.location)];
        lines_.erase(lines_.begin() + from);
        refresh(from < into ? into - 1 : into);
    }

    // More lines than employees, or than a location has room for: a job's lines join, the
    // shortest first, until there are not.
    void joinUntilEachHasOne() {
        std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
            return std::tuple(a.location, a.job, a.jobDays.size()) < std::tuple(b.location, b.job, b.jobDays.size());
        });
        std::vector<int> at(model_.lineRoom.size(), 0);
        for (const Line& line : lines_) ++at[std::size_t(line.location)];
        std::vector<Line> joined;
        std::size_t count = lines_.size();
        for (Line& line : lines_) {
            const auto l = std::size_t(line.location);
            const bool tooMany = count > model_.participants.size() || at[l] > model_.lineRoom[l];
            if (tooMany && !joined.empty() && joined.back().location == line.location && joined.back().job == line.job) {
                joined.back().jobDays.insert(joined.back().jobDays.end(), line.jobDays.begin(), line.jobDays.end());
                --count;
                --at[l];
            } else {
                joined.push_back(std::move(line));
            }
        }
        lines_ = std::move(joined);
    }

    // Lines of more jobs than a location has room for: the shortest stay uncovered.
    void dropWhatTheRoomCannotHold() {
        std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.jobDays.size() > b.jobDays.size(); });
        std::vector<int> at(model_.lineRoom.size(), 0);
        std::vector<Line> kept;
        for (Line& line : lines_)
            if (at[std::size_t(line.location)] < model_.lineRoom[std::size_t(line.location)] && kept.size() < model_.participants.size()) {
                ++at[std::size_t(line.location)];
                kept.push_back(std::move(line));
            }
        lines_ = std::move(kept);
    }

    // One change of the cut; false when the one drawn cannot be made.
    bool changeCut() {
        const int l = below(int(lines_.size()));
        Line& line = lines_[std::size_t(l)];
        const std::vector<int> others = linesOfJob(line.location, line.job, l);
        switch (below(4)) {
            case 0: {  // a day to another line of the job, or to a new one
                if (line.jobDays.size() < 2) return false;
                if (others.empty() || (roomAt(line.location) && below(4) == 0)) {
                    if (!roomAt(line.location)) return false;
                    split(l);
                    return true;
                }
                const int to = others[std::size_t(below(int(others.size())))];
                const int at = below(int(line.jobDays.size()));
                lines_[std::size_t(to)].jobDays.push_back(line.jobDays[std::size_t(at)]);
                line.jobDays.erase(line.jobDays.begin() + at);
                refresh(l);
                refresh(to);
                return true;
            }
            case 1: {  // two lines of the job trade a day
                if (others.empty()) return false;
                const int to = others[std::size_t(below(int(others.size())))];
                Line& other = lines_[std::size_t(to)];
                std::swap(line.jobDays[std::size_t(below(int(line.jobDays.size())))], other.jobDays[std::size_t(below(int(other.jobDays.size())))]);
                refresh(l);
                refresh(to);
                return true;
            }
            case 2: {  // two lines of the job joined, and a line of another job split
                if (others.empty()) return false;
                const int into = others[std::size_t(below(int(others.size())))];
                const int splitLine = below(int(lines_.size()));
                if (splitLine == l || lines_[std::size_t(splitLine)].jobDays.size() < 2) return false;
                const int location = lines_[std::size_t(splitLine)].location;
                join(into, l);
                const int shifted = splitLine > l ? splitLine - 1 : splitLine;
                if (!roomAt(location)) return true;  // the join alone, another location's room unused
                split(shifted);
                return true;
            }
            default: {  // the whole line to one day fewer, that day to any other line of the job
                if (others.empty() || line.jobDays.size() != 1) return false;
                const int into = others[std::size_t(below(int(others.size())))];
                join(into, l);
                return true;
            }
        }
    }

    const Model& model_;
    const NeighbourhoodLimits& limits_;
    const bool mostJobDays_;  // the goal: the most job-days covered, then the fairest hours
    std::mt19937 random_;
    std::vector<int> participantOf_;                             // staff index -> participant, or -1
    std::vector<std::vector<std::pair<int, int>>> candidatesOf_;  // per job-day: (participant, candidate), by participant
    double idleCost_ = 0;                                         // the sum with nobody given a line
    std::vector<Line> lines_;
    std::vector<int> linesAt_;  // per location
};

}  // namespace

OneLineEachOutcome improveByOneLineEach(const Model& model, const NeighbourhoodLimits& limits, std::vector<double>& solution) {
    const std::vector<double> own = solution;
    return OneLineEach(model, limits, false).run(own, solution);
}

OneLineEachOutcome coverByOneLineEach(const Model& model, const NeighbourhoodLimits& limits, const std::vector<double>& wanted,
                                      std::vector<double>& solution) {
    return OneLineEach(model, limits, true).run(wanted, solution);
}

}  // namespace planning::optimisation
