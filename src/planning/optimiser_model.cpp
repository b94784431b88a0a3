#include "planning/optimiser_model.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <string_view>

#include "rules/verify_rules.h"
#include "planning/candidate_rules.h"
#include "timeutil/days.h"
#include "timeutil/times.h"

namespace planning::optimisation {

namespace {

bool isOff(std::string_view text) { return text == timeutil::kOff; }

// The interval of a job's default times: the job needs one employee on each open day at them.
std::optional<Interval> neededTimes(const records::JobEntry& job) {
    if (isOff(job.startTime) || isOff(job.endTime)) return std::nullopt;
    const int32_t start = checking::checkSeconds(job.startTime), end = checking::checkSeconds(job.endTime);
    if (start < 0 || end <= start) return std::nullopt;  // no interval an employee could be booked for
    return Interval{start, end};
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

// Bookings elsewhere in the week, per staff and day.
using FixedBookings = std::vector<std::array<std::vector<Interval>, 8>>;

void sortStaff(std::span<const StaffMember> given, Model& model) {
    model.staff.assign(given.begin(), given.end());
    std::sort(model.staff.begin(), model.staff.end(), [](const StaffMember& a, const StaffMember& b) { return a.code < b.code; });
    for (std::size_t s = 0; s < model.staff.size(); ++s) model.staffOf.emplace(model.staff[s].code, static_cast<int>(s));
}

// The bookings of the other locations and of the kept lines, and the lines the kept ones leave.
FixedBookings bookFixedLines(const OptimiseInput& input, Model& model) {
    const std::size_t staffCount = model.staff.size();
    model.fixedMinutes.assign(staffCount, 0);
    FixedBookings fixedBookings(staffCount);
    auto bookFixed = [&](const records::ScheduleLine& line) {
        // A line without a job books its employee too: the verification checks it for overlaps.
        auto found = model.staffOf.find(line.employeeCode);
        if (found == model.staffOf.end()) return;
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
    return fixedBookings;
}

// The job-days of the optimised locations; returns the days that are open at any of them.
std::array<bool, 8> addJobDays(const OptimiseInput& input, Model& model) {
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
                    auto found = model.staffOf.find(line.employeeCode);
                    if (found != model.staffOf.end()) jobDay.current = found->second, jobDay.currentLine = i;
                    break;
                }
                model.jobDays.push_back(jobDay);
            }
        }
    }
    return anyWorkDay;
}

// The candidates: the verification's own tests for an employee on a line's day.
void addCandidates(const OptimiseInput& input, const FixedBookings& fixedBookings, Model& model) {
    const bool exactMatch = input.business.exactPreferenceMatch != 0;
    const std::size_t staffCount = model.staff.size();
    std::vector<bool> hasCandidate(staffCount, false);
    for (std::size_t k = 0; k < model.jobDays.size(); ++k) {
        const JobDay& jobDay = model.jobDays[k];
        const records::JobEntry& job = input.optimised[static_cast<std::size_t>(jobDay.location)].jobs[static_cast<std::size_t>(jobDay.job)];
        const records::LocationRecord& location = input.optimised[static_cast<std::size_t>(jobDay.location)];
        for (std::size_t s = 0; s < staffCount; ++s) {
            const records::EmployeeRecord& employee = model.staff[s].record;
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
}

// Each participant's share of the week's work, in proportion to the minutes they are available
// on the open days, and the step every job length is a multiple of.
void shareTheWork(const OptimiseInput& input, const std::array<bool, 8>& anyWorkDay, Model& model) {
    int32_t businessStart = checking::checkSeconds(input.business.businessStart);
    int32_t businessEnd = checking::checkSeconds(input.business.businessEnd);
    if (businessStart < 0 || businessEnd <= businessStart) {
        businessStart = 0;
        businessEnd = 24 * 3600;
    }
    model.due.assign(model.staff.size(), 0);
    // The week's work: every needed job-day and the bookings elsewhere of those who can work.
    double work = 0;
    for (const JobDay& jobDay : model.jobDays) work += (jobDay.end - jobDay.start) / 60;
    for (int s : model.participants) work += model.fixedMinutes[std::size_t(s)];
    model.step = 0;
    for (const Assignment& candidate : model.candidates) model.step = std::gcd(model.step, Model::lengthOf(candidate));
    if (model.step <= 0) model.step = 1;
    std::vector<int> available(model.staff.size(), 0);
    long long totalAvailable = 0;
    for (int s : model.participants) {
        available[static_cast<std::size_t>(s)] =
            availableMinutes(model.staff[static_cast<std::size_t>(s)].record, anyWorkDay, businessStart, businessEnd);
        totalAvailable += available[static_cast<std::size_t>(s)];
    }
    for (int s : model.participants)
        model.due[static_cast<std::size_t>(s)] =
            work * (totalAvailable > 0 ? double(available[static_cast<std::size_t>(s)]) / double(totalAvailable)
                                       : 1.0 / double(model.participants.size()));
}

}  // namespace

std::optional<Interval> lineInterval(const records::ScheduleLine& line, int day) {
    if (isOff(line.start(day)) || isOff(line.end(day))) return std::nullopt;
    const int32_t start = checking::checkSeconds(line.start(day));
    const int32_t end = checking::checkSeconds(line.end(day));
    if (start < 0 || end <= start) return std::nullopt;
    return Interval{start, end};
}

bool booksNobody(const records::ScheduleLine& line) {
    if (line.employeeCode != records::kNoEmployee) return false;
    for (int d = 1; d <= records::kDaysPerWeek; ++d)
        if (!isOff(line.start(d)) || !isOff(line.end(d))) return false;
    return true;
}

bool keptAsItIs(const records::LocationRecord& location, const records::ScheduleLine& line) {
    if (booksNobody(line)) return false;
    return line.jobNumber == records::kNoJob || (line.jobNumber <= records::kJobCount && !neededTimes(location.jobs[line.jobNumber]));
}

bool overlaps(const Interval& a, const Interval& b) {
    return checking::bookingsOverlap(a.start, a.end, b.start, b.end) || checking::bookingsOverlap(b.start, b.end, a.start, a.end);
}

Model buildModel(const OptimiseInput& input) {
    Model model;
    sortStaff(input.staff, model);
    const FixedBookings fixedBookings = bookFixedLines(input, model);
    const std::array<bool, 8> anyWorkDay = addJobDays(input, model);
    addCandidates(input, fixedBookings, model);
    shareTheWork(input, anyWorkDay, model);
    return model;
}

std::vector<int> minutesNow(const OptimiseInput& input, const Model& model) {
    std::vector<int> minutes = model.fixedMinutes;
    for (const records::LocationRecord& location : input.optimised)
        for (const records::ScheduleLine& line : location.lines) {
            auto found = model.staffOf.find(line.employeeCode);
            if (found == model.staffOf.end() || keptAsItIs(location, line)) continue;  // fixed
            for (int d = 1; d <= records::kDaysPerWeek; ++d)
                if (auto interval = lineInterval(line, d))
                    minutes[static_cast<std::size_t>(found->second)] += (interval->end - interval->start) / 60;
        }
    return minutes;
}

int coveredNow(const OptimiseInput& input, const Model& model) {
    // Measured as the new schedule is, so that before and after compare alike (a booking on a
    // day off or below the job's level is no cover).
    std::set<std::pair<int, int>> allowed;  // (job-day, staff)
    for (const Assignment& candidate : model.candidates) allowed.insert({candidate.jobDay, candidate.staff});
    int covered = 0;
    for (std::size_t k = 0; k < model.jobDays.size(); ++k) {
        const JobDay& jobDay = model.jobDays[k];
        const records::LocationRecord& location = input.optimised[static_cast<std::size_t>(jobDay.location)];
        for (const records::ScheduleLine& line : location.lines) {
            if (line.jobNumber != jobDay.job || !lineInterval(line, jobDay.day)) continue;
            auto found = model.staffOf.find(line.employeeCode);
            if (found != model.staffOf.end() && allowed.count({static_cast<int>(k), found->second})) {
                ++covered;
                break;
            }
        }
    }
    return covered;
}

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

double shareDifferences(const Model& model, const std::vector<int>& minutes) {
    double sum = 0;
    for (int s : model.participants) sum += Model::differenceHours(minutes[std::size_t(s)], model.due[std::size_t(s)]);
    return sum;
}

// On each day, the longest set of their candidate job-days that do not overlap. The fairness
// rows are drawn up to it, no further.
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

}  // namespace planning::optimisation
