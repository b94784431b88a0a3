/*
 * Makes the new week and reports on it. optimiseWeek builds the model, measures the schedule as it
 * stands, lets searchWeek choose among the model's candidates, writes the choice into copies of
 * the location records and measures again in the same way. Candidates, staff, job-days and
 * locations are referred to by their index in the model or the input, so those orders must not
 * change in between. The report is filled step by step along this path, by searchWeek too;
 * reportText and reportJson only format it.
 */
#include "planning/optimiser.h"

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

#include "planning/candidate_rules.h"
#include "planning/json_writer.h"
#include "planning/optimiser_model.h"
#include "planning/optimiser_stages.h"
#include "timeutil/times.h"

namespace planning {

namespace {

using namespace optimisation;
using Clock = std::chrono::steady_clock;
using LineKey = std::tuple<int, int, int>;  // (location, job, staff): one line of the new schedule

// The chosen assignments of each new line; counts them as covered and adds their minutes.
std::map<LineKey, std::vector<int>> chosenLines(const Model& model, const std::vector<double>& solution,
                                                std::vector<int>& minutes, OptimiseReport& report) {
    // One entry becomes one line of the schedule, with a candidate index for each day worked. The
    // map's order, by location, job and staff, also fixes the order in which lines are placed.
    std::map<LineKey, std::vector<int>> daysOf;
    for (int c = 0; c < static_cast<int>(model.candidates.size()); ++c) {
        // A solver's whole numbers may come back slightly off, such as 0.9999999, so anything from
        // a half up counts as chosen.
        if (solution[std::size_t(c)] < 0.5) continue;
        const Assignment& candidate = model.candidates[std::size_t(c)];
        const JobDay& jobDay = model.jobDays[std::size_t(candidate.jobDay)];
        daysOf[{jobDay.location, jobDay.job, candidate.staff}].push_back(c);
        // Added to what minutes already holds, so the caller must start it from the fixed
        // bookings.
        minutes[std::size_t(candidate.staff)] += Model::lengthOf(candidate);
        ++report.coveredAfter;
    }
    return daysOf;
}

// The line number each new line of location l goes to: the one the schedule had for the employee
// on the job where there is one, else the job's own line or the first free one.
std::vector<std::pair<LineKey, int>> placeLines(const Model& model, const records::LocationRecord& old, int l,
                                                const std::map<LineKey, std::vector<int>>& daysOf) {
    // Lines are numbered from 1, so place 0 stays unused. Kept lines hold their places from the
    // start, and no new line can be put over them.
    std::array<bool, records::kScheduleLineCount + 1> taken{};
    for (int i = 1; i <= records::kScheduleLineCount; ++i) taken[std::size_t(i)] = keptAsItIs(old, old.line(i));
    std::vector<std::pair<LineKey, int>> placed;  // pair and line number
    std::vector<LineKey> waiting;
    for (const auto& [key, days] : daysOf) {
        if (std::get<0>(key) != l) continue;
        const int16_t code = model.staff[std::size_t(std::get<2>(key))].code;
        int at = 0;
        // The line the schedule had for this employee on this job stays where it was.
        for (int i = 1; i <= records::kScheduleLineCount && at == 0; ++i)
            if (!taken[std::size_t(i)] && old.line(i).jobNumber == std::get<1>(key) && old.line(i).employeeCode == code) at = i;
        if (at == 0) {
            waiting.push_back(key);
            continue;
        }
        // If the old schedule had the same employee and job on two lines, the first free one is
        // reused and the days come together on it.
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
    return placed;
}

// The new schedule of location l in fresh (a copy of old): its lines written, the others blank.
void writeLines(const Model& model, const records::LocationRecord& old, int l, const std::map<LineKey, std::vector<int>>& daysOf,
                records::LocationRecord& fresh, OptimiseReport& report) {
    // Places are settled from the old record before any line of the copy is blanked.
    const std::vector<std::pair<LineKey, int>> placed = placeLines(model, old, l, daysOf);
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
        // Only the chosen days get times below; the others must read as off.
        for (int d = 1; d <= records::kDaysPerWeek; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
        const records::JobEntry& job = old.jobs[std::size_t(std::get<1>(key))];
        line.jobNumber = static_cast<uint8_t>(std::get<1>(key));
        line.employeeCode = model.staff[std::size_t(std::get<2>(key))].code;
        for (int c : daysOf.at(key)) {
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

}  // namespace

OptimiseResult optimiseWeek(const OptimiseInput& input) {
    // Taken before the model is built and handed to searchWeek, so the search and the reported
    // milliseconds count from the same start.
    const auto began = Clock::now();
    OptimiseResult result;
    // The results begin as copies in the order of the input, so location l of the model is entry l
    // in both lists.
    result.locations.assign(input.optimised.begin(), input.optimised.end());
    OptimiseReport& report = result.report;

    const Model model = buildModel(input);
    report.neededJobDays = static_cast<int>(model.jobDays.size());
    report.employeesCounted = static_cast<int>(model.participants.size());
    const std::vector<int> minutesBefore = minutesNow(input, model);
    report.spreadBefore = spreadOf(model.participants, minutesBefore);
    report.shareDifferencesBefore = shareDifferences(model, minutesBefore);
    report.coveredBefore = coveredNow(input, model);

    const SearchOutcome search = searchWeek(input, model, began, report);

    // Starts from the bookings the search cannot change; chosenLines adds the new ones, and only
    // then can the spread and differences be measured.
    std::vector<int> minutesAfter = model.fixedMinutes;
    const std::map<LineKey, std::vector<int>> daysOf = chosenLines(model, search.solution, minutesAfter, report);
    for (std::size_t l = 0; l < result.locations.size(); ++l)
        writeLines(model, input.optimised[l], static_cast<int>(l), daysOf, result.locations[l], report);
    report.spreadAfter = spreadOf(model.participants, minutesAfter);
    report.shareDifferences = shareDifferences(model, minutesAfter);
    // The least possible sum cannot be above one just reached. If the bound came out as 12.0004
    // hours and the schedule has 12, the bound becomes 12.
    report.shareDifferencesBound = std::min(report.shareDifferencesBound, report.shareDifferences);
    // A search that was stopped does not count as proven, whatever its proven flag says.
    report.provenOptimal = search.proven && !search.stopped;
    report.stoppedEarly = search.stopped;
    // Must come before the next test: with everything proven, the coverage reached is itself the
    // most possible. Without full proof coverage can still be settled, as when 40 job-days are
    // covered and the bound is 40.
    if (report.provenOptimal) report.coverageBound = report.coveredAfter;
    report.coverageProven = report.coveredAfter >= report.coverageBound;
    report.milliseconds =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count());
    return result;
}

std::string reportText(const OptimiseReport& r) {
    std::string text;
    text += "Job-days covered: " + std::to_string(r.coveredBefore) + " of " + std::to_string(r.neededJobDays) + " before, " +
            std::to_string(r.coveredAfter) + " of " + std::to_string(r.neededJobDays) + " after\n";
    auto hours = [](int minutes) { return hoursText(int64_t{minutes} * 60); };
    // These sums are fractions of hours, rounded here to the nearest second, while the spread
    // comes in whole minutes.
    auto sumOfHours = [](double hours) { return hoursText(std::llround(hours * 3600)); };
    // A bound shown rounded up would claim more than was proven.
    auto boundOfHours = [](double hours) { return hoursText(static_cast<int64_t>(std::floor(hours * 60 + 1e-9)) * 60); };
    text += r.employeesCounted == 1 ? std::string("Hours of the 1 employee who can take work, fewest to most:\n")
                                    : "Hours of the " + std::to_string(r.employeesCounted) +
                                          " employees who can take work, fewest to most:\n";
    text += "  " + hours(r.spreadBefore.fewestMinutes) + " to " + hours(r.spreadBefore.mostMinutes) + " before, " +
            hours(r.spreadAfter.fewestMinutes) + " to " + hours(r.spreadAfter.mostMinutes) + " after\n";
    text += "Differences from the shares: " + sumOfHours(r.shareDifferencesBefore) + " before, " +
            sumOfHours(r.shareDifferences) + " after\n";
    text += "Lines changed: " + std::to_string(r.linesChanged) + " (" + std::to_string(r.linesUsed) + " lines used)\n";
    // Full proof implies proven coverage, so it is tested first. In the middle case the bound is
    // cut to whole minutes: 2.51 hours is 150.6 minutes and is shown as 150. The tiny amount added
    // before cutting keeps an exact 150, stored a hair too low, from becoming 149.
    if (r.provenOptimal)
        text += "Proven optimal\n";
    else if (r.coverageProven)
        text += "Coverage proven best; fairer hours not ruled out in the time given\n"
                "  (no week that covers as much has differences below " + boundOfHours(r.shareDifferencesBound) + ")\n";
    else
        text += "Best found, not proven optimal: at most " + std::to_string(r.coverageBound) + " job-days can be covered\n";
    return text;
}

// The location names are written as given, without conversion, so the caller supplies them in
// UTF-8.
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
    // These values are hours already, so they go through decimal; hours would divide them by 3600
    // again.
    json.key("share_differences_hours_before").decimal(r.shareDifferencesBefore);
    json.key("share_differences_hours").decimal(r.shareDifferences);
    json.key("share_differences_bound_hours").decimal(r.shareDifferencesBound);
    json.key("lines_used").value(r.linesUsed).key("lines_changed").value(r.linesChanged);
    json.key("proven_optimal").value(r.provenOptimal).key("coverage_proven").value(r.coverageProven).key("stopped_early").value(r.stoppedEarly);
    json.key("coverage_bound").value(r.coverageBound).key("milliseconds").value(r.milliseconds);
    return json.endObject().text();
}

}  // namespace planning
