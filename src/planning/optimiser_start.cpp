#include "planning/optimiser_start.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <tuple>

namespace planning::optimisation {

// A schedule for the search to start from, so that a short budget still ends with a good one:
// job by job (those with the fewest candidates first), the employee who can take the most of
// its open days gets them on one line (the schedule's own choice first, then the fewest
// minutes so far), then the next for the days left.
std::vector<double> startingSchedule(const Model& model, const std::vector<int>& lineColumnOf, int locations,
                                     std::size_t columns) {
    std::vector<double> start(columns, 0.0);
    // Candidates per (location, job), and per line column.
    std::map<int, std::vector<int>> byLine;
    std::map<std::pair<int, int>, std::vector<int>> linesOfJob;
    for (std::size_t c = 0; c < model.candidates.size(); ++c) {
        const JobDay& jobDay = model.jobDays[std::size_t(model.candidates[c].jobDay)];
        std::vector<int>& list = byLine[lineColumnOf[c]];
        if (list.empty()) linesOfJob[{jobDay.location, jobDay.job}].push_back(lineColumnOf[c]);
        list.push_back(static_cast<int>(c));
    }
    std::vector<std::pair<std::size_t, std::pair<int, int>>> jobs;
    for (const auto& [job, lines] : linesOfJob) {
        std::size_t count = 0;
        for (int line : lines) count += byLine[line].size();
        jobs.push_back({count, job});
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<std::pair<int, int>, std::vector<Interval>> booked;  // (staff, day)
    std::vector<int> minutes(model.fixedMinutes);
    std::vector<int> linesUsed(static_cast<std::size_t>(locations), 0);
    std::vector<bool> covered(model.jobDays.size(), false);
    auto isFree = [&](int c) {
        const Assignment& candidate = model.candidates[std::size_t(c)];
        const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
        if (covered[std::size_t(candidate.jobDay)]) return false;
        const auto& taken = booked[{candidate.staff, jobDay.day}];
        return std::none_of(taken.begin(), taken.end(), [&](const Interval& b) { return overlaps({candidate.start, candidate.end}, b); });
    };
    for (const auto& [count, job] : jobs) {
        for (;;) {
            if (linesUsed[std::size_t(job.first)] >= model.lineRoom[std::size_t(job.first)]) break;
            int bestLine = -1;
            std::tuple<int, int, int, int> bestKey;
            for (int line : linesOfJob[job]) {
                int days = 0, kept = 0;
                for (int c : byLine[line])
                    if (isFree(c)) {
                        ++days;
                        kept += model.jobDays[std::size_t(model.candidates[std::size_t(c)].jobDay)].current ==
                                model.candidates[std::size_t(c)].staff;
                    }
                if (days == 0) continue;
                const int s = model.candidates[std::size_t(byLine[line].front())].staff;
                const std::tuple<int, int, int, int> key{-days, -kept, minutes[std::size_t(s)], s};
                if (bestLine < 0 || key < bestKey) bestLine = line, bestKey = key;
            }
            if (bestLine < 0) break;
            start[std::size_t(bestLine)] = 1;
            ++linesUsed[std::size_t(job.first)];
            for (int c : byLine[bestLine]) {
                if (!isFree(c)) continue;
                const Assignment& candidate = model.candidates[std::size_t(c)];
                const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
                start[std::size_t(c)] = 1;
                covered[std::size_t(candidate.jobDay)] = true;
                booked[{candidate.staff, jobDay.day}].push_back({candidate.start, candidate.end});
                minutes[std::size_t(candidate.staff)] += Model::lengthOf(candidate);
            }
        }
    }
    return start;
}

namespace {

// The local search of improveStart: the job-days' chosen candidates, with the minutes and lines
// they give kept up to date as moves are tried.
class LocalSearch {
public:
    LocalSearch(const Model& model, const std::vector<double>& solution)
        : model_(model), jobDays_(model.jobDays.size()), candidatesOf_(jobDays_), chosen_(jobDays_, -1),
          minutes_(model.fixedMinutes), lines_(model.lineRoom.size(), 0) {
        for (std::size_t c = 0; c < model.candidates.size(); ++c) candidatesOf_[std::size_t(model.candidates[c].jobDay)].push_back(int(c));
        for (std::size_t c = 0; c < model.candidates.size(); ++c)
            if (solution[c] > 0.5) chosen_[std::size_t(model.candidates[c].jobDay)] = int(c);
        for (std::size_t k = 0; k < jobDays_; ++k)
            if (chosen_[k] >= 0) take(chosen_[k], 1);
    }

    // Passes over every kind of move until one finds nothing to better (at most 20).
    void run() {
        for (int pass = 0; pass < 20; ++pass) {
            bool moved = moveJobDays();
            moved = tradeJobDays() || moved;
            moved = moveWholeLines() || moved;
            moved = closeOneDayLines() || moved;
            if (!moved) break;
        }
    }

    void writeTo(std::vector<double>& solution) const {
        for (std::size_t c = 0; c < model_.candidates.size(); ++c) solution[c] = 0;
        for (std::size_t k = 0; k < jobDays_; ++k)
            if (chosen_[k] >= 0) solution[std::size_t(chosen_[k])] = 1;
    }

private:
    const Assignment& candidate(int c) const { return model_.candidates[std::size_t(c)]; }

    // Books candidate c (by 1) or frees it (by -1).
    void take(int c, int by) {
        const Assignment& booked = candidate(c);
        const JobDay& jobDay = model_.jobDays[std::size_t(booked.jobDay)];
        int& days = daysOfLine_[{jobDay.location, jobDay.job, booked.staff}];
        const int change = (days == 0 && by > 0) - (days == 1 && by < 0);
        lines_[std::size_t(jobDay.location)] += change;
        totalLines_ += change;
        days += by;
        minutes_[std::size_t(booked.staff)] += by * Model::lengthOf(booked);
    }
    double differences(int a, int b) const {
        return Model::differenceHours(minutes_[std::size_t(a)], model_.due[std::size_t(a)]) +
               Model::differenceHours(minutes_[std::size_t(b)], model_.due[std::size_t(b)]);
    }
    // Whether c's employee has no other booking over its times, the leaving ones aside.
    bool freeFor(const Assignment& c, const std::vector<int>& leaving) const {
        const int day = model_.jobDays[std::size_t(c.jobDay)].day;
        for (std::size_t k = 0; k < jobDays_; ++k) {
            const int other = chosen_[k];
            if (other < 0 || std::find(leaving.begin(), leaving.end(), other) != leaving.end()) continue;
            const Assignment& booked = candidate(other);
            if (booked.staff == c.staff && model_.jobDays[k].day == day && overlaps({booked.start, booked.end}, {c.start, c.end})) return false;
        }
        return true;
    }
    // Puts the coming candidates in the leaving ones' places when that is better; undone otherwise.
    bool tryMove(int a, int b, const std::vector<int>& leaving, const std::vector<int>& coming) {
        const double before = differences(a, b);
        const int linesBefore = totalLines_;
        for (int c : leaving) take(c, -1);
        for (int c : coming) take(c, 1);
        const double after = differences(a, b);
        bool better = after < before - 1e-9 || (after < before + 1e-9 && totalLines_ < linesBefore);
        for (std::size_t l = 0; l < lines_.size(); ++l) better = better && lines_[l] <= model_.lineRoom[l];
        if (better) return true;
        for (int c : coming) take(c, -1);
        for (int c : leaving) take(c, 1);
        return false;
    }
    // The candidate of job-day k for staff, or -1.
    int onJobDay(std::size_t k, int staff) const {
        for (int c : candidatesOf_[k])
            if (candidate(c).staff == staff) return c;
        return -1;
    }
    // How the sum of the differences would change with these minutes (staff, minutes) added.
    double changeOf(std::initializer_list<std::pair<int, int>> shifts) const {
        double change = 0;
        for (auto i = shifts.begin(); i != shifts.end(); ++i) {
            if (std::any_of(shifts.begin(), i, [&](const auto& earlier) { return earlier.first == i->first; })) continue;
            int by = 0;
            for (const auto& [staff, added] : shifts) by += staff == i->first ? added : 0;
            const int before = minutes_[std::size_t(i->first)];
            change += Model::differenceHours(before + by, model_.due[std::size_t(i->first)]) -
                      Model::differenceHours(before, model_.due[std::size_t(i->first)]);
        }
        return change;
    }

    // A job-day to another of its candidates.
    bool moveJobDays() {
        bool moved = false;
        for (std::size_t k = 0; k < jobDays_; ++k) {
            const int now = chosen_[k];
            if (now < 0) continue;
            for (int c : candidatesOf_[k]) {
                const Assignment& other = candidate(c);
                if (c == now || !freeFor(other, {now}) || !tryMove(candidate(now).staff, other.staff, {now}, {c})) continue;
                chosen_[k] = c;
                moved = true;
                break;
            }
        }
        return moved;
    }
    // Two job-days of a day trade employees.
    bool tradeJobDays() {
        bool moved = false;
        for (std::size_t k = 0; k < jobDays_; ++k)
            for (std::size_t m = k + 1; m < jobDays_; ++m) {
                if (chosen_[k] < 0 || chosen_[m] < 0 || model_.jobDays[k].day != model_.jobDays[m].day) continue;
                const int first = chosen_[k], second = chosen_[m];
                const int a = candidate(first).staff, b = candidate(second).staff;
                if (a == b) continue;
                const int bOnFirst = onJobDay(k, b), aOnSecond = onJobDay(m, a);
                if (bOnFirst < 0 || aOnSecond < 0) continue;
                if (!freeFor(candidate(bOnFirst), {first, second}) || !freeFor(candidate(aOnSecond), {first, second}) ||
                    !tryMove(a, b, {first, second}, {bOnFirst, aOnSecond}))
                    continue;
                chosen_[k] = bOnFirst;
                chosen_[m] = aOnSecond;
                moved = true;
            }
        return moved;
    }
    // A whole line to another employee, at a location with no line left to give: moving its
    // days one at a time would need a line more on the way.
    bool moveWholeLines() {
        bool moved = false;
        std::map<std::tuple<int, int, int>, std::vector<std::size_t>> jobDaysOfLine;  // (location, job, staff)
        for (std::size_t k = 0; k < jobDays_; ++k)
            if (chosen_[k] >= 0) jobDaysOfLine[{model_.jobDays[k].location, model_.jobDays[k].job, candidate(chosen_[k]).staff}].push_back(k);
        for (const auto& [line, ks] : jobDaysOfLine) {
            const int a = std::get<2>(line);
            if (lines_[std::size_t(std::get<0>(line))] < model_.lineRoom[std::size_t(std::get<0>(line))]) continue;
            if (std::any_of(ks.begin(), ks.end(), [&](std::size_t k) { return chosen_[k] < 0 || candidate(chosen_[k]).staff != a; }))
                continue;  // changed by a move before
            std::vector<int> leaving;
            for (std::size_t k : ks) leaving.push_back(chosen_[k]);
            for (int b : model_.participants) {
                if (b == a) continue;
                std::vector<int> coming;
                for (std::size_t k : ks) {
                    const int c = onJobDay(k, b);
                    if (c < 0 || !freeFor(candidate(c), leaving)) break;
                    coming.push_back(c);
                }
                if (coming.size() != ks.size() || !tryMove(a, b, leaving, coming)) continue;
                for (std::size_t i = 0; i < ks.size(); ++i) chosen_[ks[i]] = coming[i];
                moved = true;
                break;
            }
        }
        return moved;
    }
    // At a location with no line left: a line of one day closes (its day to another holder of
    // that job) so that another job-day can go to someone without a line of its job.
    bool closeOneDayLines() {
        bool moved = false;
        for (std::size_t m = 0; m < jobDays_; ++m) {
            const int closing = chosen_[m];
            if (closing < 0) continue;
            const JobDay& full = model_.jobDays[m];
            if (lines_[std::size_t(full.location)] < model_.lineRoom[std::size_t(full.location)]) continue;
            const int e = candidate(closing).staff;
            if (daysOfLine_[{full.location, full.job, e}] != 1) continue;
            for (int to : candidatesOf_[m])
                if (giveDayToHolder(m, closing, to)) {
                    moved = true;
                    break;
                }
        }
        return moved;
    }
    // Job-day m from its one-day line (closing) to candidate to, who holds a line of the job,
    // with another job-day of the location to someone without a line of its job, when that
    // lowers the sum of the differences.
    bool giveDayToHolder(std::size_t m, int closing, int to) {
        const JobDay& full = model_.jobDays[m];
        const int e = candidate(closing).staff;
        const Assignment& taker = candidate(to);
        const int f = taker.staff;
        if (f == e || daysOfLine_[{full.location, full.job, f}] == 0 || !freeFor(taker, {closing})) return false;
        for (std::size_t k = 0; k < jobDays_; ++k) {
            const int now = chosen_[k];
            if (k == m || now < 0 || model_.jobDays[k].location != full.location) continue;
            const int a = candidate(now).staff;
            for (int c : candidatesOf_[k]) {
                const Assignment& other = candidate(c);
                if (c == now || daysOfLine_[{full.location, model_.jobDays[k].job, other.staff}] > 0) continue;
                // The change in the differences first, without moving anything.
                const double change = changeOf({{e, -Model::lengthOf(candidate(closing))},
                                                {f, Model::lengthOf(taker)},
                                                {a, -Model::lengthOf(candidate(now))},
                                                {other.staff, Model::lengthOf(other)}});
                if (change > -1e-9 || !freeFor(other, {closing, now})) continue;
                if (other.staff == f && model_.jobDays[std::size_t(other.jobDay)].day == full.day &&
                    overlaps({other.start, other.end}, {taker.start, taker.end}))
                    continue;
                for (int x : {closing, now}) take(x, -1);
                for (int x : {to, c}) take(x, 1);
                if (lines_[std::size_t(full.location)] > model_.lineRoom[std::size_t(full.location)]) {
                    for (int x : {to, c}) take(x, -1);
                    for (int x : {closing, now}) take(x, 1);
                    continue;
                }
                chosen_[m] = to;
                chosen_[k] = c;
                return true;
            }
        }
        return false;
    }

    const Model& model_;
    const std::size_t jobDays_;
    std::vector<std::vector<int>> candidatesOf_;  // per job-day
    std::vector<int> chosen_;                      // per job-day: the candidate on it, or -1
    std::vector<int> minutes_;                     // per staff
    std::map<std::tuple<int, int, int>, int> daysOfLine_;  // (location, job, staff) -> days
    std::vector<int> lines_;                       // per location
    int totalLines_ = 0;
};

}  // namespace

void improveStart(const Model& model, std::vector<double>& solution) {
    LocalSearch search(model, solution);
    search.run();
    search.writeTo(solution);
}

}  // namespace planning::optimisation
