#include "planning/optimiser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

#include "rules/verify_rules.h"
#include "planning/candidate_rules.h"
#include "planning/fairness_bound.h"
#include "planning/json_writer.h"
#include "planning/optimiser_solver.h"
#include "timeutil/days.h"
#include "timeutil/times.h"

namespace planning {

namespace {

using Clock = std::chrono::steady_clock;

bool isOff(std::string_view text) { return text == timeutil::kOff; }

// One job on one day of an optimised location that needs an employee.
struct JobDay {
    int location = 0;  // index into the optimised locations
    int job = 0;
    int day = 0;
    int32_t start = 0, end = 0;  // seconds of day
    int current = -1;            // the staff index the schedule has on it now, or -1
    int currentLine = 0;         // and the line that has them on it
};

// An employee who may take a job-day: at the job's times, or at the times the schedule has them
// on it now (customLine, the line to copy them from) when the user set others.
struct Assignment {
    int jobDay = 0;
    int staff = 0;
    int32_t start = 0, end = 0;  // seconds of day
    int customLine = 0;
};

struct Interval {
    int32_t start, end;
};

// The clock interval of a line's day, or none when it holds no readable interval.
std::optional<Interval> lineInterval(const records::ScheduleLine& line, int day) {
    if (isOff(line.start(day)) || isOff(line.end(day))) return std::nullopt;
    const int32_t start = checking::checkSeconds(line.start(day));
    const int32_t end = checking::checkSeconds(line.end(day));
    if (start < 0 || end <= start) return std::nullopt;
    return Interval{start, end};
}

// The interval of a job's default times: the job needs one employee on each open day at them.
std::optional<Interval> neededTimes(const records::JobEntry& job) {
    if (isOff(job.startTime) || isOff(job.endTime)) return std::nullopt;
    const int32_t start = checking::checkSeconds(job.startTime), end = checking::checkSeconds(job.endTime);
    if (start < 0 || end <= start) return std::nullopt;  // no interval an employee could be booked for
    return Interval{start, end};
}

bool booksNobody(const records::ScheduleLine& line) {
    if (line.employeeCode != records::kNoEmployee) return false;
    for (int d = 1; d <= records::kDaysPerWeek; ++d)
        if (!isOff(line.start(d)) || !isOff(line.end(d))) return false;
    return true;
}

// A line the optimiser leaves as the user made it: one that holds something, without a job or of
// a job it needs nobody on.
bool keptAsItIs(const records::LocationRecord& location, const records::ScheduleLine& line) {
    if (booksNobody(line)) return false;
    return line.jobNumber == records::kNoJob || (line.jobNumber <= records::kJobCount && !neededTimes(location.jobs[line.jobNumber]));
}

bool overlaps(const Interval& a, const Interval& b) {
    return checking::bookingsOverlap(a.start, a.end, b.start, b.end) || checking::bookingsOverlap(b.start, b.end, a.start, a.end);
}

// Minutes an employee is available in the week: the union of their blocks on each day they can
// work, within business hours.
int availableMinutes(const records::EmployeeRecord& employee, const std::array<bool, 8>& workDay,
                     int32_t businessStart, int32_t businessEnd) {
    int total = 0;
    for (int d = 1; d <= records::kDaysPerWeek; ++d) {
        if (!workDay[static_cast<std::size_t>(d)] || timeutil::dayInSet(d, employee.daysOff)) continue;
        std::vector<Interval> blocks;
        for (int b = 1; b <= records::kBlocksPerDay; ++b) {
            const records::TimeBlock& block = employee.block(d, b);
            const bool anyStart = block.start == timeutil::kAny, anyEnd = block.end == timeutil::kAny;
            int32_t start = anyStart ? businessStart : checking::checkSeconds(block.start);
            int32_t end = anyEnd ? businessEnd : checking::checkSeconds(block.end);
            if (start < 0 || end < 0) continue;
            start = std::max(start, businessStart);
            end = std::min(end, businessEnd);
            if (end > start) blocks.push_back({start, end});
        }
        std::sort(blocks.begin(), blocks.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
        int32_t reached = -1;
        for (const Interval& block : blocks) {
            const int32_t from = std::max(block.start, reached);
            if (block.end > from) total += (block.end - from) / 60;
            reached = std::max(reached, block.end);
        }
    }
    return total;
}

struct Model {
    std::vector<JobDay> jobDays;
    std::vector<Assignment> candidates;
    std::vector<int> participants;        // staff indexes of those with a candidate
    std::vector<int> fixedMinutes;        // per staff index
    std::vector<double> due;              // per staff index: minutes due of the week's work
    std::vector<int> lineRoom;            // per optimised location: the lines its new schedule may use
    int step = 1;                         // minutes every job length is a multiple of
    static int lengthOf(const Assignment& c) { return (c.end - c.start) / 60; }
    // How far one employee's hours are from their due, in hours.
    static double differenceHours(int minutes, double due) { return std::abs(minutes - due) / 60.0; }
    std::map<std::tuple<int, int, int>, int> lineOf;  // (location, job, staff) -> line column
};

HoursRange spreadOf(const std::vector<int>& participants, const std::vector<int>& minutes) {
    HoursRange spread;
    if (participants.empty()) return spread;
    spread.fewestMinutes = spread.mostMinutes = minutes[static_cast<std::size_t>(participants.front())];
    for (int s : participants) {
        spread.fewestMinutes = std::min(spread.fewestMinutes, minutes[static_cast<std::size_t>(s)]);
        spread.mostMinutes = std::max(spread.mostMinutes, minutes[static_cast<std::size_t>(s)]);
    }
    return spread;
}

// The measure of goal 2: the sum of the employees' differences from their due, in hours.
double shareDifferences(const Model& model, const std::vector<int>& minutes) {
    double sum = 0;
    for (int s : model.participants) sum += Model::differenceHours(minutes[std::size_t(s)], model.due[std::size_t(s)]);
    return sum;
}

// The most steps an employee can work in the week: on each day, the longest set of their
// candidate job-days that do not overlap. The fairness rows are drawn up to it, no further.
int mostSteps(const Model& model, const std::vector<std::pair<int, int>>& work) {
    int most = 0;
    for (int d = 1; d <= records::kDaysPerWeek; ++d) {
        std::vector<Interval> day;
        for (const auto& [c, minutes] : work) {
            const Assignment& candidate = model.candidates[std::size_t(c)];
            if (model.jobDays[std::size_t(candidate.jobDay)].day == d) day.push_back({candidate.start, candidate.end});
        }
        std::sort(day.begin(), day.end(), [](const Interval& a, const Interval& b) { return a.end < b.end; });
        std::vector<int> longest(day.size() + 1, 0);  // longest[i]: the best of the first i
        for (std::size_t i = 0; i < day.size(); ++i) {
            int before = 0;
            for (std::size_t k = 0; k < i; ++k)
                if (day[k].end <= day[i].start && !overlaps(day[k], day[i])) before = std::max(before, longest[k + 1]);
            longest[i + 1] = std::max(longest[i], before + (day[i].end - day[i].start) / 60);
        }
        most += longest[day.size()];
    }
    return most / model.step;
}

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

}  // namespace

OptimiseResult optimiseWeek(const OptimiseInput& input) {
    const auto began = Clock::now();
    auto elapsedMs = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count());
    };
    OptimiseResult result;
    result.locations.assign(input.optimised.begin(), input.optimised.end());
    OptimiseReport& report = result.report;

    // The staff by code, so that nothing depends on the order of the employee files.
    std::vector<StaffMember> staff(input.staff.begin(), input.staff.end());
    std::sort(staff.begin(), staff.end(), [](const StaffMember& a, const StaffMember& b) { return a.code < b.code; });
    std::map<int16_t, int> staffOf;
    for (std::size_t s = 0; s < staff.size(); ++s) staffOf.emplace(staff[s].code, static_cast<int>(s));
    const std::size_t staffCount = staff.size();

    const bool exactMatch = input.business.exactPreferenceMatch != 0;
    int32_t businessStart = checking::checkSeconds(input.business.businessStart);
    int32_t businessEnd = checking::checkSeconds(input.business.businessEnd);
    if (businessStart < 0 || businessEnd <= businessStart) {
        businessStart = 0;
        businessEnd = 24 * 3600;
    }

    Model model;
    model.fixedMinutes.assign(staffCount, 0);
    // Bookings elsewhere in the week, per staff and day.
    std::vector<std::array<std::vector<Interval>, 8>> fixedBookings(staffCount);
    auto bookFixed = [&](const records::ScheduleLine& line) {
        // A line without a job books its employee too: the verification checks it for overlaps.
        auto found = staffOf.find(line.employeeCode);
        if (found == staffOf.end()) return;
        for (int d = 1; d <= records::kDaysPerWeek; ++d)
            if (auto interval = lineInterval(line, d)) {
                fixedBookings[static_cast<std::size_t>(found->second)][static_cast<std::size_t>(d)].push_back(*interval);
                model.fixedMinutes[static_cast<std::size_t>(found->second)] += (interval->end - interval->start) / 60;
            }
    };
    for (const records::LocationRecord& other : input.fixed)
        for (const records::ScheduleLine& line : other.lines) bookFixed(line);
    // The lines of jobs without default times stay, so their bookings are as fixed as another location's.
    for (const records::LocationRecord& location : input.optimised) {
        model.lineRoom.push_back(records::kScheduleLineCount);
        for (const records::ScheduleLine& line : location.lines)
            if (keptAsItIs(location, line)) {
                bookFixed(line);
                --model.lineRoom.back();
            }
    }

    std::array<bool, 8> anyWorkDay{};
    for (std::size_t l = 0; l < input.optimised.size(); ++l) {
        const records::LocationRecord& location = input.optimised[l];
        std::array<bool, 8> workDay{};
        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            workDay[static_cast<std::size_t>(d)] = !records::isClosedDay(input.business, d) &&
                                                   !(input.holiday && input.holiday(d, location.weekStartDate));
            anyWorkDay[static_cast<std::size_t>(d)] = anyWorkDay[static_cast<std::size_t>(d)] || workDay[static_cast<std::size_t>(d)];
        }
        for (int j = 1; j <= records::kJobCount; ++j) {
            const std::optional<Interval> times = neededTimes(location.jobs[static_cast<std::size_t>(j)]);
            if (!times) continue;
            const int32_t start = times->start, end = times->end;
            for (int d = 1; d <= records::kDaysPerWeek; ++d) {
                if (!workDay[static_cast<std::size_t>(d)]) continue;
                JobDay jobDay{static_cast<int>(l), j, d, start, end, -1, 0};
                // Who the schedule has on it now: the first line of the job with an employee that day.
                for (int i = 1; i <= records::kScheduleLineCount; ++i) {
                    const records::ScheduleLine& line = location.line(i);
                    if (line.jobNumber != j || line.employeeCode == records::kNoEmployee || !lineInterval(line, d)) continue;
                    auto found = staffOf.find(line.employeeCode);
                    if (found != staffOf.end()) jobDay.current = found->second, jobDay.currentLine = i;
                    break;
                }
                model.jobDays.push_back(jobDay);
            }
        }
    }
    report.neededJobDays = static_cast<int>(model.jobDays.size());

    // The candidates: the verification's own tests for an employee on a line's day.
    std::vector<bool> hasCandidate(staffCount, false);
    for (std::size_t k = 0; k < model.jobDays.size(); ++k) {
        const JobDay& jobDay = model.jobDays[k];
        const records::JobEntry& job = input.optimised[static_cast<std::size_t>(jobDay.location)].jobs[static_cast<std::size_t>(jobDay.job)];
        const records::LocationRecord& location = input.optimised[static_cast<std::size_t>(jobDay.location)];
        for (std::size_t s = 0; s < staffCount; ++s) {
            const records::EmployeeRecord& employee = staff[s].record;
            if (!timeutil::preferenceQualifies(employee.preferenceCode, job.preferenceLevel, exactMatch)) continue;
            if (timeutil::dayInSet(jobDay.day, employee.daysOff)) continue;
            const auto& booked = fixedBookings[s][static_cast<std::size_t>(jobDay.day)];
            auto fits = [&](const Interval& interval) {
                return checking::blocksCover(employee, jobDay.day, interval.start, interval.end) &&
                       std::none_of(booked.begin(), booked.end(), [&](const Interval& b) { return overlaps(interval, b); });
            };
            Assignment candidate{static_cast<int>(k), static_cast<int>(s), jobDay.start, jobDay.end, 0};
            // Times the user gave the one on it now stay, as long as they keep to the rules.
            if (jobDay.current == int(s)) {
                const std::optional<Interval> now = lineInterval(location.line(jobDay.currentLine), jobDay.day);
                if (now && (now->start != jobDay.start || now->end != jobDay.end) && fits(*now))
                    candidate = {static_cast<int>(k), static_cast<int>(s), now->start, now->end, jobDay.currentLine};
            }
            if (candidate.customLine == 0 && !fits({jobDay.start, jobDay.end})) continue;
            model.candidates.push_back(candidate);
            hasCandidate[s] = true;
        }
    }
    for (std::size_t s = 0; s < staffCount; ++s)
        if (hasCandidate[s]) model.participants.push_back(static_cast<int>(s));
    model.due.assign(staffCount, 0);
    {
        // The week's work: every needed job-day and the bookings elsewhere of those who can work.
        double work = 0;
        for (const JobDay& jobDay : model.jobDays) work += (jobDay.end - jobDay.start) / 60;
        for (int s : model.participants) work += model.fixedMinutes[std::size_t(s)];
        model.step = 0;
        for (const Assignment& candidate : model.candidates) model.step = std::gcd(model.step, Model::lengthOf(candidate));
        if (model.step <= 0) model.step = 1;
        std::vector<int> available(staffCount, 0);
        long long totalAvailable = 0;
        for (int s : model.participants) {
            available[static_cast<std::size_t>(s)] = availableMinutes(staff[static_cast<std::size_t>(s)].record, anyWorkDay, businessStart, businessEnd);
            totalAvailable += available[static_cast<std::size_t>(s)];
        }
        for (int s : model.participants)
            model.due[static_cast<std::size_t>(s)] =
                work * (totalAvailable > 0 ? double(available[static_cast<std::size_t>(s)]) / double(totalAvailable)
                                           : 1.0 / double(model.participants.size()));
    }

    // The hours as the schedule has them now.
    std::vector<int> minutesBefore = model.fixedMinutes;
    for (const records::LocationRecord& location : input.optimised)
        for (const records::ScheduleLine& line : location.lines) {
            auto found = staffOf.find(line.employeeCode);
            if (found == staffOf.end() || keptAsItIs(location, line)) continue;  // fixed
            for (int d = 1; d <= records::kDaysPerWeek; ++d)
                if (auto interval = lineInterval(line, d))
                    minutesBefore[static_cast<std::size_t>(found->second)] += (interval->end - interval->start) / 60;
        }
    report.employeesCounted = static_cast<int>(model.participants.size());
    report.spreadBefore = spreadOf(model.participants, minutesBefore);
    // A job-day counts as covered now only when its employee passes the rules the new schedule
    // must pass, so that before and after are measured alike (a booking on a day off or below the
    // job's level is no cover).
    std::set<std::pair<int, int>> allowed;  // (job-day, staff)
    for (const Assignment& candidate : model.candidates) allowed.insert({candidate.jobDay, candidate.staff});
    for (std::size_t k = 0; k < model.jobDays.size(); ++k) {
        const JobDay& jobDay = model.jobDays[k];
        const records::LocationRecord& location = input.optimised[static_cast<std::size_t>(jobDay.location)];
        for (const records::ScheduleLine& line : location.lines) {
            if (line.jobNumber != jobDay.job || !lineInterval(line, jobDay.day)) continue;
            auto found = staffOf.find(line.employeeCode);
            if (found != staffOf.end() && allowed.count({static_cast<int>(k), found->second})) {
                ++report.coveredBefore;
                break;
            }
        }
    }

    // ---- the integer program ----
    IntegerProgram program;
    const int candidateCount = static_cast<int>(model.candidates.size());
    for (int c = 0; c < candidateCount; ++c) program.addColumn({0, 1, 0, true});
    // One employee a job-day.
    {
        std::vector<IntegerProgram::Row> perJobDay(model.jobDays.size());
        for (int c = 0; c < candidateCount; ++c) perJobDay[static_cast<std::size_t>(model.candidates[std::size_t(c)].jobDay)].terms.push_back({c, 1});
        for (IntegerProgram::Row& row : perJobDay)
            if (row.terms.size() > 1) {
                row.upper = 1;
                program.addRow(std::move(row));
            }
    }
    // No two bookings of an employee's day overlap: at each start, at most one interval holds it.
    {
        std::map<std::pair<int, int>, std::vector<int>> byStaffDay;
        for (int c = 0; c < candidateCount; ++c) {
            const Assignment& candidate = model.candidates[std::size_t(c)];
            byStaffDay[{candidate.staff, model.jobDays[std::size_t(candidate.jobDay)].day}].push_back(c);
        }
        for (const auto& [key, list] : byStaffDay) {
            if (list.size() < 2) continue;
            std::set<std::vector<int>> cliques;
            for (int at : list) {
                const int32_t point = model.candidates[std::size_t(at)].start;
                std::vector<int> holding;
                for (int c : list) {
                    const Assignment& candidate = model.candidates[std::size_t(c)];
                    if (candidate.start <= point && point < candidate.end) holding.push_back(c);
                }
                if (holding.size() > 1) cliques.insert(holding);
            }
            for (const std::vector<int>& clique : cliques) {
                IntegerProgram::Row row;
                for (int c : clique) row.terms.push_back({c, 1});
                row.upper = 1;
                program.addRow(std::move(row));
            }
        }
    }
    // Every row so far holds the candidates of one day only.
    const std::size_t dayRowCount = program.rows.size();
    // Lines: one for each employee on a job of a location, at most 60 a location. A line is
    // taken when any of its days is: one row a line while only the limit needs them (the
    // relaxation stays fast on a large week), one row a day when the lines are counted.
    std::vector<int> lineColumnOf(static_cast<std::size_t>(candidateCount));
    std::vector<IntegerProgram::Row> lineRows;
    bool linesCanBind = false;  // whether some location has more than 60 lines and job-days to fill
    {
        std::vector<IntegerProgram::Row> perLocation(input.optimised.size());
        std::map<int, IntegerProgram::Row> daysOfLine;
        for (int c = 0; c < candidateCount; ++c) {
            const Assignment& candidate = model.candidates[std::size_t(c)];
            const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
            auto [it, added] = model.lineOf.try_emplace({jobDay.location, jobDay.job, candidate.staff}, 0);
            if (added) {
                it->second = program.addColumn({0, 1, 0, true});
                perLocation[std::size_t(jobDay.location)].terms.push_back({it->second, 1});
            }
            lineColumnOf[std::size_t(c)] = it->second;
            daysOfLine[it->second].terms.push_back({c, 1});
        }
        for (auto& [line, row] : daysOfLine) {
            row.terms.push_back({line, -double(row.terms.size())});
            row.upper = 0;
            lineRows.push_back(std::move(row));
        }
        std::vector<int> jobDaysAt(input.optimised.size(), 0);
        for (const JobDay& jobDay : model.jobDays) ++jobDaysAt[std::size_t(jobDay.location)];
        for (std::size_t l = 0; l < perLocation.size(); ++l) {
            const auto room = static_cast<std::size_t>(model.lineRoom[l]);
            if (perLocation[l].terms.size() > room && static_cast<std::size_t>(jobDaysAt[l]) > room) {
                perLocation[l].upper = model.lineRoom[l];
                lineRows.push_back(std::move(perLocation[l]));
                linesCanBind = true;
            }
        }
    }
    // Where no location can go past the limit, the lines matter only to goal 3 and the rows
    // wait for it: the earlier stages search without them.
    auto addLineRows = [&] {
        for (IntegerProgram::Row& row : lineRows) program.addRow(std::move(row));
        lineRows.clear();
    };
    auto addLineRowsPerDay = [&] {
        addLineRows();
        for (int c = 0; c < candidateCount; ++c) program.addRow({{{c, 1}, {lineColumnOf[std::size_t(c)], -1}}, -kUnbounded, 0});
    };
    if (linesCanBind) addLineRows();

    // Stage 1: the most job-days covered.
    for (int c = 0; c < candidateCount; ++c) program.columns[std::size_t(c)].cost = 1;
    program.maximise = true;
    bool stopped = false;
    int coveredSoFar = 0;
    // The caller's stop test and the budget, asked with what the search has so far.
    const auto askToStop = [&](OptimiseProgress progress) {
        progress.coverageBound = std::max(progress.coverageBound, progress.coveredSoFar);
        const bool asked = input.stop && input.stop(progress);
        report.stoppedByCaller = report.stoppedByCaller || asked;
        const bool stop = asked || elapsedMs() >= input.budgetMs;
        stopped = stopped || stop;
        return stop;
    };
    const auto progressOf = [&](int bestCovered, int bound) {
        return [&, bestCovered, bound](bool found, double objective, double stageBound) {
            OptimiseProgress progress;
            progress.needed = report.neededJobDays;
            progress.coveredSoFar = bestCovered >= 0 ? bestCovered : found ? int(std::lround(objective)) : -1;
            progress.coverageBound = bound >= 0 ? bound
                                     : std::isfinite(stageBound) && stageBound < report.neededJobDays
                                         ? int(std::floor(stageBound + 1e-6))
                                         : report.neededJobDays;
            return askToStop(progress);
        };
    };
    auto remaining = [&] { return input.budgetMs - elapsedMs(); };
    bool proven = true;

    std::vector<double> solution = startingSchedule(model, lineColumnOf, static_cast<int>(input.optimised.size()),
                                                    program.columns.size());
    auto coverageOf = [&](const std::vector<double>& values) {
        int covered = 0;
        for (int c = 0; c < candidateCount; ++c) covered += values[std::size_t(c)] > 0.5;
        return covered;
    };
    // The caller is asked once before any search, with the first schedule: a stop asked for
    // already (a key typed ahead) ends the run there, however soon the search would end.
    askToStop({coverageOf(solution), report.neededJobDays, report.neededJobDays});
    // Without the line limit the days are apart: each day is a small program that is proven
    // fast, and their sum bounds the week. When the best days also keep to the line limit they
    // are the week's best; otherwise the whole week is searched, starting from the schedule above.
    std::vector<double> byDay(solution);
    int dayBound = 0;
    bool daysProven = !stopped;
    if (!stopped) {
        std::vector<int> candidateDay(static_cast<std::size_t>(candidateCount));
        for (int c = 0; c < candidateCount; ++c) candidateDay[std::size_t(c)] = model.jobDays[std::size_t(model.candidates[std::size_t(c)].jobDay)].day;
        std::array<int, 8> dayFound{}, dayMost{};
        for (int c = 0; c < candidateCount; ++c) dayFound[std::size_t(candidateDay[std::size_t(c)])] += solution[std::size_t(c)] > 0.5;
        for (const JobDay& jobDay : model.jobDays) ++dayMost[std::size_t(jobDay.day)];
        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            std::vector<int> columnOf(static_cast<std::size_t>(candidateCount), -1), candidateOf;
            IntegerProgram day;
            day.maximise = true;
            std::vector<double> dayStart;
            for (int c = 0; c < candidateCount; ++c)
                if (candidateDay[std::size_t(c)] == d) {
                    columnOf[std::size_t(c)] = day.addColumn({0, 1, 1, true});
                    candidateOf.push_back(c);
                    dayStart.push_back(solution[std::size_t(c)]);
                }
            if (candidateOf.empty()) {
                dayMost[std::size_t(d)] = 0;
                continue;
            }
            for (std::size_t r = 0; r < dayRowCount; ++r) {
                const IntegerProgram::Row& row = program.rows[r];
                if (candidateDay[std::size_t(row.terms.front().first)] != d) continue;
                IntegerProgram::Row mapped = row;
                for (auto& term : mapped.terms) term.first = columnOf[std::size_t(term.first)];
                day.addRow(std::move(mapped));
            }
            int daysLeft = 0;
            for (int e = d; e <= records::kDaysPerWeek; ++e) daysLeft += dayMost[std::size_t(e)] > 0;
            auto dayProgress = [&, d](bool found, double objective, double bound) {
                OptimiseProgress progress;
                progress.needed = report.neededJobDays;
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
            stopped = stopped || outcome.stopped;
            daysProven = daysProven && outcome.proven;
            if (outcome.found) {
                for (std::size_t k = 0; k < candidateOf.size(); ++k) byDay[std::size_t(candidateOf[k])] = std::round(outcome.values[k]);
                dayFound[std::size_t(d)] = int(std::lround(outcome.objective));
            }
            if (outcome.proven)
                dayMost[std::size_t(d)] = dayFound[std::size_t(d)];
            else if (std::isfinite(outcome.bound))
                dayMost[std::size_t(d)] = std::min(dayMost[std::size_t(d)], std::max(dayFound[std::size_t(d)], int(std::floor(outcome.bound + 1e-6))));
            if (stopped) break;
        }
        for (int d = 1; d <= records::kDaysPerWeek; ++d) dayBound += dayMost[std::size_t(d)];
    }
    // The lines the days' schedule needs, and whether each location keeps to the limit with them.
    for (const auto& [key, column] : model.lineOf) byDay[std::size_t(column)] = 0;
    for (int c = 0; c < candidateCount; ++c)
        if (byDay[std::size_t(c)] > 0.5) byDay[std::size_t(lineColumnOf[std::size_t(c)])] = 1;
    bool withinLines = true;
    if (linesCanBind) {
        std::vector<int> linesAt(input.optimised.size(), 0);
        for (const auto& [key, column] : model.lineOf) linesAt[std::size_t(std::get<0>(key))] += byDay[std::size_t(column)] > 0.5;
        for (std::size_t l = 0; l < linesAt.size(); ++l) withinLines = withinLines && linesAt[l] <= model.lineRoom[l];
    }
    if (withinLines && coverageOf(byDay) >= coverageOf(solution)) solution = byDay;
    proven = withinLines && daysProven && !stopped;
    if (!proven && !stopped && remaining() > 0 && coverageOf(solution) < dayBound) {
        // The whole week, no more than the days allow.
        IntegerProgram::Row atMost;
        for (int c = 0; c < candidateCount; ++c) atMost.terms.push_back({c, 1});
        atMost.upper = dayBound;
        program.addRow(atMost);
        SolveOutcome first = solveIntegerProgram(program, std::max(1, remaining()), solution, progressOf(-1, dayBound));
        if (first.found && coverageOf(first.values) >= coverageOf(solution)) solution = first.values;
        proven = first.proven;
        stopped = stopped || first.stopped;
        if (first.proven)
            dayBound = coverageOf(solution);
        else if (std::isfinite(first.bound))
            dayBound = std::min(dayBound, std::max(coverageOf(solution), int(std::floor(first.bound + 1e-6))));
        program.rows.pop_back();
    }
    for (double& v : solution) v = std::round(v);
    coveredSoFar = coverageOf(solution);
    if (coveredSoFar >= dayBound) proven = true;
    report.coverageBound = std::min(std::max(coveredSoFar, dayBound), report.neededJobDays);

    // Stage 2: the fairest spread with that coverage.
    if (!stopped && remaining() > 0 && !model.participants.empty()) {
        IntegerProgram::Row keepCoverage;
        for (int c = 0; c < candidateCount; ++c) keepCoverage.terms.push_back({c, 1});
        keepCoverage.lower = coveredSoFar;
        program.addRow(std::move(keepCoverage));
        for (auto& column : program.columns) column.cost = 0;
        program.maximise = false;
        improveStart(model, solution);
        for (const auto& [key, column] : model.lineOf) solution[std::size_t(column)] = 0;
        for (int c = 0; c < candidateCount; ++c)
            if (solution[std::size_t(c)] > 0.5) solution[std::size_t(lineColumnOf[std::size_t(c)])] = 1;
        // Each one's hours are their bookings elsewhere and a whole number of steps (the
        // greatest common divisor of the job lengths), which the search branches on. Their
        // difference from their due, in hours, is at least the distance either way and at least
        // the line through the whole steps either side of the due (the closest the hours can
        // come), which makes the relaxation's bound close to the best schedule's.
        std::vector<std::vector<std::pair<int, int>>> workOf(staffCount);
        for (int c = 0; c < candidateCount; ++c) {
            const Assignment& candidate = model.candidates[std::size_t(c)];
            workOf[std::size_t(candidate.staff)].push_back({c, Model::lengthOf(candidate)});
        }
        IntegerProgram::Row keepDifferences;
        struct Share {
            int staff, stepColumn, differenceColumn;
        };
        std::vector<Share> shares;
        for (int s : model.participants) {
            const double due = model.due[std::size_t(s)];
            const int fixed = model.fixedMinutes[std::size_t(s)];
            const int most = mostSteps(model, workOf[std::size_t(s)]);
            int hours = fixed;
            IntegerProgram::Row steps;
            for (const auto& [c, minutes] : workOf[std::size_t(s)]) {
                steps.terms.push_back({c, double(minutes)});
                if (solution[std::size_t(c)] > 0.5) hours += minutes;
            }
            const int stepColumn = program.addColumn({0, double(most), 0, true});
            steps.terms.push_back({stepColumn, -double(model.step)});
            steps.lower = steps.upper = 0;
            program.addRow(std::move(steps));
            solution.push_back(double((hours - fixed) / model.step));
            auto differenceAt = [&](int k) { return Model::differenceHours(fixed + k * model.step, due); };
            const int differenceColumn = program.addColumn({0, kUnbounded, 1, false});
            const double perStep = model.step / 60.0;
            program.addRow({{{differenceColumn, 1}, {stepColumn, -perStep}}, (fixed - due) / 60.0, kUnbounded});
            program.addRow({{{differenceColumn, 1}, {stepColumn, perStep}}, (due - fixed) / 60.0, kUnbounded});
            if (most >= 1) {
                const int below = std::clamp(int(std::floor((due - fixed) / model.step)), 0, most - 1);
                const double slope = differenceAt(below + 1) - differenceAt(below);
                program.addRow({{{differenceColumn, 1}, {stepColumn, -slope}}, differenceAt(below) - slope * below, kUnbounded});
            }
            keepDifferences.terms.push_back({differenceColumn, 1});
            solution.push_back(differenceAt((hours - fixed) / model.step));
            shares.push_back({s, stepColumn, differenceColumn});
        }
        // The steps and differences of a schedule's assignments, as the rows above have them.
        auto settleFairness = [&](std::vector<double>& values) {
            for (const Share& share : shares) {
                int minutes = 0;
                for (const auto& [c, length] : workOf[std::size_t(share.staff)]) minutes += values[std::size_t(c)] > 0.5 ? length : 0;
                const int fixed = model.fixedMinutes[std::size_t(share.staff)];
                values[std::size_t(share.stepColumn)] = minutes / model.step;
                values[std::size_t(share.differenceColumn)] = Model::differenceHours(fixed + minutes, model.due[std::size_t(share.staff)]);
            }
        };
        // A floor the relaxation does not see: few lines to give, hours no schedule can give.
        // A search that reaches it has proven its best: it ends there. (Ending within a hundredth
        // of it leaves weeks unproven that the search proves given the time.)
        std::vector<FairnessTarget> targets;
        for (int s : model.participants)
            targets.push_back({model.due[std::size_t(s)] - model.fixedMinutes[std::size_t(s)],
                               mostSteps(model, workOf[std::size_t(s)]) * model.step});
        std::vector<int> shortest, longest;  // per job-day some candidate can take
        {
            std::vector<int> least(model.jobDays.size(), -1), most(model.jobDays.size(), -1);
            for (const Assignment& candidate : model.candidates) {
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
        const double floorHours = leastDifferences(targets, sumOfFirst(shortest, coveredSoFar), sumOfFirst(longest, report.coverageBound),
                                                   std::accumulate(model.lineRoom.begin(), model.lineRoom.end(), 0)) /
                                  60.0;
        const auto atFloor = [&](double differences) { return differences <= floorHours + 1e-6; };
        bool reachedFloor = false;
        const SolveProgress untilFloor = [&, next = progressOf(coveredSoFar, report.coverageBound)](bool found, double objective, double bound) {
            if (found && atFloor(objective)) return reachedFloor = true;
            return next(found, objective, bound);
        };
        SolveOutcome second = solveIntegerProgram(program, std::max(1, remaining()), solution, untilFloor);
        if (second.found) solution = second.values;
        report.shareDifferencesBound = std::max(floorHours, std::isfinite(second.bound) ? second.bound : 0.0);
        proven = proven && (second.proven || (second.found && atFloor(second.objective)));
        stopped = stopped || (second.stopped && !(reachedFloor && second.found && atFloor(second.objective)));
        // The sum as the assignments give it (the search's own columns may sit above it).
        std::vector<int> minutes = model.fixedMinutes;
        for (int c = 0; c < candidateCount; ++c)
            if (solution[std::size_t(c)] > 0.5) minutes[std::size_t(model.candidates[std::size_t(c)].staff)] += Model::lengthOf(model.candidates[std::size_t(c)]);
        const double differences = shareDifferences(model, minutes);

        // Stage 3: the fewest lines, then the fewest job-days taken from whom the schedule had.
        if (!stopped && remaining() > 0) {
            keepDifferences.upper = differences + 1e-6 * (1 + differences) + 1e-5;
            program.addRow(std::move(keepDifferences));
            addLineRowsPerDay();
            program.primalFirst = true;
            for (auto& column : program.columns) column.cost = 0;
            int kept = 0;
            for (const Assignment& candidate : model.candidates) kept += model.jobDays[std::size_t(candidate.jobDay)].current == candidate.staff;
            for (const auto& [key, column] : model.lineOf) program.columns[std::size_t(column)].cost = kept + 1;
            for (int c = 0; c < candidateCount; ++c) {
                const Assignment& candidate = model.candidates[std::size_t(c)];
                if (model.jobDays[std::size_t(candidate.jobDay)].current == candidate.staff) program.columns[std::size_t(c)].cost = -1;
            }
            for (double& v : solution) v = std::max(0.0, v);
            for (int c = 0; c < candidateCount; ++c) solution[std::size_t(c)] = std::round(solution[std::size_t(c)]);
            improveStart(model, solution);
            settleFairness(solution);
            for (const auto& [key, column] : model.lineOf) solution[std::size_t(column)] = 0;
            for (int c = 0; c < candidateCount; ++c)
                if (solution[std::size_t(c)] > 0.5) solution[std::size_t(lineColumnOf[std::size_t(c)])] = 1;
            SolveOutcome third = solveIntegerProgram(program, std::max(1, remaining()), solution, progressOf(coveredSoFar, report.coverageBound));
            if (third.found) solution = third.values;
            proven = proven && third.proven;
            stopped = stopped || third.stopped;
        } else {
            proven = false;
        }
    } else if (stopped || remaining() <= 0) {
        proven = proven && model.participants.empty();
    }

    // ---- the new lines ----
    std::vector<int> minutesAfter = model.fixedMinutes;
    std::map<std::tuple<int, int, int>, std::vector<int>> daysOf;  // (location, job, staff) -> assignments
    for (int c = 0; c < candidateCount; ++c) {
        if (solution[std::size_t(c)] < 0.5) continue;
        const Assignment& candidate = model.candidates[std::size_t(c)];
        const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
        daysOf[{jobDay.location, jobDay.job, candidate.staff}].push_back(c);
        minutesAfter[std::size_t(candidate.staff)] += Model::lengthOf(candidate);
        ++report.coveredAfter;
    }
    for (std::size_t l = 0; l < result.locations.size(); ++l) {
        const records::LocationRecord& old = input.optimised[l];
        records::LocationRecord& fresh = result.locations[l];
        std::array<bool, records::kScheduleLineCount + 1> taken{};
        for (int i = 1; i <= records::kScheduleLineCount; ++i) taken[std::size_t(i)] = keptAsItIs(old, old.line(i));
        std::vector<std::pair<std::tuple<int, int, int>, int>> placed;  // pair and line number
        std::vector<std::tuple<int, int, int>> waiting;
        for (const auto& [key, days] : daysOf) {
            if (std::get<0>(key) != int(l)) continue;
            const int16_t code = staff[std::size_t(std::get<2>(key))].code;
            int at = 0;
            // The line the schedule had for this employee on this job stays where it was.
            for (int i = 1; i <= records::kScheduleLineCount && at == 0; ++i)
                if (!taken[std::size_t(i)] && old.line(i).jobNumber == std::get<1>(key) && old.line(i).employeeCode == code) at = i;
            if (at == 0) {
                waiting.push_back(key);
                continue;
            }
            taken[std::size_t(at)] = true;
            placed.push_back({key, at});
        }
        for (const auto& key : waiting) {
            const int job = std::get<1>(key);
            int at = !taken[std::size_t(job)] ? job : 0;  // a job's own line, as a cleared schedule has it
            for (int i = 1; i <= records::kScheduleLineCount && at == 0; ++i)
                if (!taken[std::size_t(i)]) at = i;
            if (at == 0) break;  // cannot happen: no more lines are chosen than the kept ones leave
            taken[std::size_t(at)] = true;
            placed.push_back({key, at});
        }
        // A line that books nobody stays as it was where no new line needs its place, a kept line
        // stays where it is; every other line of the old schedule is made blank.
        for (records::ScheduleLine& line : fresh.lines) {
            if (booksNobody(line) || keptAsItIs(old, line)) continue;
            line.jobNumber = records::kNoJob;
            line.employeeCode = records::kNoEmployee;
            for (int d = 1; d <= records::kDaysPerWeek; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
        }
        for (const auto& [key, at] : placed) {
            records::ScheduleLine& line = fresh.line(at);
            for (int d = 1; d <= records::kDaysPerWeek; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
            const records::JobEntry& job = old.jobs[std::size_t(std::get<1>(key))];
            line.jobNumber = static_cast<uint8_t>(std::get<1>(key));
            line.employeeCode = staff[std::size_t(std::get<2>(key))].code;
            for (int c : daysOf[key]) {
                const Assignment& candidate = model.candidates[std::size_t(c)];
                const int d = model.jobDays[std::size_t(candidate.jobDay)].day;
                const records::ScheduleLine& custom = old.line(candidate.customLine > 0 ? candidate.customLine : 1);
                line.start(d) = candidate.customLine > 0 ? custom.start(d) : job.startTime;
                line.end(d) = candidate.customLine > 0 ? custom.end(d) : job.endTime;
            }
            ++report.linesUsed;
        }
        for (int i = 1; i <= records::kScheduleLineCount; ++i) report.linesChanged += !(old.line(i) == fresh.line(i));
    }
    report.spreadAfter = spreadOf(model.participants, minutesAfter);
    report.shareDifferences = shareDifferences(model, minutesAfter);
    report.shareDifferencesBound = std::min(report.shareDifferencesBound, report.shareDifferences);
    report.provenOptimal = proven && !stopped;
    report.stoppedEarly = stopped;
    if (report.provenOptimal) report.coverageBound = report.coveredAfter;
    report.coverageProven = report.coveredAfter >= report.coverageBound;
    report.milliseconds = elapsedMs();
    return result;
}

std::string reportText(const OptimiseReport& r) {
    std::string text;
    text += "Job-days covered: " + std::to_string(r.coveredBefore) + " of " + std::to_string(r.neededJobDays) + " before, " +
            std::to_string(r.coveredAfter) + " of " + std::to_string(r.neededJobDays) + " after\n";
    auto hours = [](int minutes) { return hoursText(int64_t{minutes} * 60); };
    text += r.employeesCounted == 1 ? std::string("Hours of the 1 employee who can take work, fewest to most:\n")
                                    : "Hours of the " + std::to_string(r.employeesCounted) +
                                          " employees who can take work, fewest to most:\n";
    text += "  " + hours(r.spreadBefore.fewestMinutes) + " to " + hours(r.spreadBefore.mostMinutes) + " before, " +
            hours(r.spreadAfter.fewestMinutes) + " to " + hours(r.spreadAfter.mostMinutes) + " after\n";
    text += "Lines changed: " + std::to_string(r.linesChanged) + " (" + std::to_string(r.linesUsed) + " lines used)\n";
    if (r.provenOptimal)
        text += "Proven optimal\n";
    else if (r.coverageProven)
        text += "Coverage proven best; fairer hours not ruled out in the time given\n";
    else
        text += "Best found, not proven optimal: at most " + std::to_string(r.coverageBound) + " job-days can be covered\n";
    return text;
}

std::string reportJson(const OptimiseReport& r, std::span<const std::string> locationFiles) {
    JsonWriter json;
    json.beginObject().key("locations").beginArray();
    for (const std::string& name : locationFiles) json.value(name);
    json.endArray();
    json.key("needed_job_days").value(r.neededJobDays).key("covered_before").value(r.coveredBefore);
    json.key("covered_after").value(r.coveredAfter);
    json.key("employees_counted").value(r.employeesCounted);
    json.key("fewest_minutes_before").value(r.spreadBefore.fewestMinutes).key("most_minutes_before").value(r.spreadBefore.mostMinutes);
    json.key("fewest_minutes_after").value(r.spreadAfter.fewestMinutes).key("most_minutes_after").value(r.spreadAfter.mostMinutes);
    json.key("share_differences_hours").decimal(r.shareDifferences);
    json.key("lines_used").value(r.linesUsed).key("lines_changed").value(r.linesChanged);
    json.key("proven_optimal").value(r.provenOptimal).key("coverage_proven").value(r.coverageProven).key("stopped_early").value(r.stoppedEarly);
    json.key("coverage_bound").value(r.coverageBound).key("milliseconds").value(r.milliseconds);
    return json.endObject().text();
}

}  // namespace planning
