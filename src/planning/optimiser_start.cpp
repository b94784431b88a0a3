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

// The schedule given, bettered for the next search to start from: a job-day goes to another of
// its candidates, or two job-days of a day trade employees, while that lowers the sum of the
// differences from the shares, or keeps it and lowers the lines. The job-days covered stay the
// same and no location goes past its lines.
void improveStart(const Model& model, std::vector<double>& solution) {
    const std::size_t jobDays = model.jobDays.size();
    std::vector<std::vector<int>> candidatesOf(jobDays);
    for (std::size_t c = 0; c < model.candidates.size(); ++c) candidatesOf[std::size_t(model.candidates[c].jobDay)].push_back(int(c));
    std::vector<int> chosen(jobDays, -1);
    std::vector<int> minutes(model.fixedMinutes);
    for (std::size_t c = 0; c < model.candidates.size(); ++c)
        if (solution[c] > 0.5) chosen[std::size_t(model.candidates[c].jobDay)] = int(c);
    std::map<std::tuple<int, int, int>, int> daysOfLine;  // (location, job, staff) -> days
    std::vector<int> lines(model.lineRoom.size(), 0);
    int totalLines = 0;
    auto take = [&](int c, int by) {
        const Assignment& candidate = model.candidates[std::size_t(c)];
        const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
        int& days = daysOfLine[{jobDay.location, jobDay.job, candidate.staff}];
        const int change = (days == 0 && by > 0) - (days == 1 && by < 0);
        lines[std::size_t(jobDay.location)] += change;
        totalLines += change;
        days += by;
        minutes[std::size_t(candidate.staff)] += by * Model::lengthOf(candidate);
    };
    for (std::size_t k = 0; k < jobDays; ++k)
        if (chosen[k] >= 0) take(chosen[k], 1);
    auto differences = [&](int a, int b) {
        return Model::differenceHours(minutes[std::size_t(a)], model.due[std::size_t(a)]) +
               Model::differenceHours(minutes[std::size_t(b)], model.due[std::size_t(b)]);
    };
    auto freeFor = [&](const Assignment& c, const std::vector<int>& leaving) {
        const int day = model.jobDays[std::size_t(c.jobDay)].day;
        for (std::size_t k = 0; k < jobDays; ++k) {
            const int other = chosen[k];
            if (other < 0 || std::find(leaving.begin(), leaving.end(), other) != leaving.end()) continue;
            const Assignment& booked = model.candidates[std::size_t(other)];
            if (booked.staff == c.staff && model.jobDays[k].day == day && overlaps({booked.start, booked.end}, {c.start, c.end})) return false;
        }
        return true;
    };
    // Puts the coming candidates in the leaving ones' places when that is better; undone otherwise.
    auto tryMove = [&](int a, int b, const std::vector<int>& leaving, const std::vector<int>& coming) {
        const double before = differences(a, b);
        const int linesBefore = totalLines;
        for (int c : leaving) take(c, -1);
        for (int c : coming) take(c, 1);
        const double after = differences(a, b);
        bool better = after < before - 1e-9 || (after < before + 1e-9 && totalLines < linesBefore);
        for (std::size_t l = 0; l < lines.size(); ++l) better = better && lines[l] <= model.lineRoom[l];
        if (better) return true;
        for (int c : coming) take(c, -1);
        for (int c : leaving) take(c, 1);
        return false;
    };
    auto onJobDay = [&](std::size_t k, int staff) {
        for (int c : candidatesOf[k])
            if (model.candidates[std::size_t(c)].staff == staff) return c;
        return -1;
    };
    for (int pass = 0; pass < 20; ++pass) {
        bool moved = false;
        for (std::size_t k = 0; k < jobDays; ++k) {
            const int now = chosen[k];
            if (now < 0) continue;
            for (int c : candidatesOf[k]) {
                const Assignment& other = model.candidates[std::size_t(c)];
                if (c == now || !freeFor(other, {now}) || !tryMove(model.candidates[std::size_t(now)].staff, other.staff, {now}, {c})) continue;
                chosen[k] = c;
                moved = true;
                break;
            }
        }
        for (std::size_t k = 0; k < jobDays; ++k)
            for (std::size_t m = k + 1; m < jobDays; ++m) {
                if (chosen[k] < 0 || chosen[m] < 0 || model.jobDays[k].day != model.jobDays[m].day) continue;
                const int first = chosen[k], second = chosen[m];
                const int a = model.candidates[std::size_t(first)].staff, b = model.candidates[std::size_t(second)].staff;
                if (a == b) continue;
                const int bOnFirst = onJobDay(k, b), aOnSecond = onJobDay(m, a);
                if (bOnFirst < 0 || aOnSecond < 0) continue;
                if (!freeFor(model.candidates[std::size_t(bOnFirst)], {first, second}) ||
                    !freeFor(model.candidates[std::size_t(aOnSecond)], {first, second}) ||
                    !tryMove(a, b, {first, second}, {bOnFirst, aOnSecond}))
                    continue;
                chosen[k] = bOnFirst;
                chosen[m] = aOnSecond;
                moved = true;
            }
        // A whole line to another employee, at a location with no line left to give: moving its
        // days one at a time would need a line more on the way.
        std::map<std::tuple<int, int, int>, std::vector<std::size_t>> jobDaysOfLine;  // (location, job, staff)
        for (std::size_t k = 0; k < jobDays; ++k)
            if (chosen[k] >= 0) jobDaysOfLine[{model.jobDays[k].location, model.jobDays[k].job, model.candidates[std::size_t(chosen[k])].staff}].push_back(k);
        for (const auto& [line, ks] : jobDaysOfLine) {
            const int a = std::get<2>(line);
            if (lines[std::size_t(std::get<0>(line))] < model.lineRoom[std::size_t(std::get<0>(line))]) continue;
            if (std::any_of(ks.begin(), ks.end(), [&](std::size_t k) { return chosen[k] < 0 || model.candidates[std::size_t(chosen[k])].staff != a; }))
                continue;  // changed by a move before
            std::vector<int> leaving;
            for (std::size_t k : ks) leaving.push_back(chosen[k]);
            for (int b : model.participants) {
                if (b == a) continue;
                std::vector<int> coming;
                for (std::size_t k : ks) {
                    const int c = onJobDay(k, b);
                    if (c < 0 || !freeFor(model.candidates[std::size_t(c)], leaving)) break;
                    coming.push_back(c);
                }
                if (coming.size() != ks.size() || !tryMove(a, b, leaving, coming)) continue;
                for (std::size_t i = 0; i < ks.size(); ++i) chosen[ks[i]] = coming[i];
                moved = true;
                break;
            }
        }
        // How the sum of the differences would change with these minutes (staff, minutes) added.
        auto changeOf = [&](std::initializer_list<std::pair<int, int>> shifts) {
            double change = 0;
            for (auto i = shifts.begin(); i != shifts.end(); ++i) {
                if (std::any_of(shifts.begin(), i, [&](const auto& earlier) { return earlier.first == i->first; })) continue;
                int by = 0;
                for (const auto& [staff, added] : shifts) by += staff == i->first ? added : 0;
                const int before = minutes[std::size_t(i->first)];
                change += Model::differenceHours(before + by, model.due[std::size_t(i->first)]) -
                          Model::differenceHours(before, model.due[std::size_t(i->first)]);
            }
            return change;
        };
        // At a location with no line left: a line of one day closes (its day to another holder of
        // that job) so that another job-day can go to someone without a line of its job.
        for (std::size_t m = 0; m < jobDays; ++m) {
            const int closing = chosen[m];
            if (closing < 0) continue;
            const JobDay& full = model.jobDays[m];
            if (lines[std::size_t(full.location)] < model.lineRoom[std::size_t(full.location)]) continue;
            const int e = model.candidates[std::size_t(closing)].staff;
            if (daysOfLine[{full.location, full.job, e}] != 1) continue;
            bool done = false;
            for (int to : candidatesOf[m]) {
                const Assignment& taker = model.candidates[std::size_t(to)];
                const int f = taker.staff;
                if (f == e || daysOfLine[{full.location, full.job, f}] == 0 || !freeFor(taker, {closing})) continue;
                for (std::size_t k = 0; k < jobDays && !done; ++k) {
                    const int now = chosen[k];
                    if (k == m || now < 0 || model.jobDays[k].location != full.location) continue;
                    const int a = model.candidates[std::size_t(now)].staff;
                    for (int c : candidatesOf[k]) {
                        const Assignment& other = model.candidates[std::size_t(c)];
                        if (c == now || daysOfLine[{full.location, model.jobDays[k].job, other.staff}] > 0) continue;
                        // The change in the differences first, without moving anything.
                        const double change = changeOf({{e, -Model::lengthOf(model.candidates[std::size_t(closing)])},
                                                        {f, Model::lengthOf(taker)},
                                                        {a, -Model::lengthOf(model.candidates[std::size_t(now)])},
                                                        {other.staff, Model::lengthOf(other)}});
                        if (change > -1e-9 || !freeFor(other, {closing, now})) continue;
                        if (other.staff == f && model.jobDays[std::size_t(other.jobDay)].day == full.day &&
                            overlaps({other.start, other.end}, {taker.start, taker.end}))
                            continue;
                        for (int x : {closing, now}) take(x, -1);
                        for (int x : {to, c}) take(x, 1);
                        if (lines[std::size_t(full.location)] > model.lineRoom[std::size_t(full.location)]) {
                            for (int x : {to, c}) take(x, -1);
                            for (int x : {closing, now}) take(x, 1);
                            continue;
                        }
                        chosen[m] = to;
                        chosen[k] = c;
                        moved = done = true;
                        break;
                    }
                }
                if (done) break;
            }
        }
        if (!moved) break;
    }
    for (std::size_t c = 0; c < model.candidates.size(); ++c) solution[c] = 0;
    for (std::size_t k = 0; k < jobDays; ++k)
        if (chosen[k] >= 0) solution[std::size_t(chosen[k])] = 1;
}

}  // namespace planning::optimisation
