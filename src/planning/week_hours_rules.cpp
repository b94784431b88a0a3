/*
 * Adds up what each employee is booked and available in a week and lays the result out as text.
 * weekHours first makes a row per employee record with the availability, then adds the bookings of
 * the locations to the rows by code, and last derives totals, marks, spread and order. Both sums
 * must be complete before that last pass, which compares them. weekHoursLines and renderWeekHours
 * only format the finished WeekHours; amounts stay in seconds until then.
 */
#include "planning/week_hours_rules.h"

#include <algorithm>
#include <map>

#include "base/text.h"
#include "rules/verify_rules.h"
#include "planning/candidate_rules.h"
#include "timeutil/days.h"
#include "timeutil/times.h"

namespace planning {

namespace {

bool isOff(std::string_view text) { return text == timeutil::kOff; }

// Seconds covered by the used blocks of a day, overlaps counted once; "  Any " runs to the
// business's start or end.
int64_t availableOn(const records::EmployeeRecord& employee, int day, int32_t businessStart, int32_t businessEnd) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int b = 1; b <= records::kBlocksPerDay; ++b) {
        const records::TimeBlock& block = employee.block(day, b);
        if (!block.used) continue;
        const int32_t start = block.start == timeutil::kAny ? businessStart : checking::checkSeconds(block.start);
        const int32_t end = block.end == timeutil::kAny ? businessEnd : checking::checkSeconds(block.end);
        // A negative start drops the block, and so does an end that is not after the start, which
        // also covers a negative end.
        if (start >= 0 && end > start) spans.emplace_back(start, end);
    }
    // Sorted by start, the spans can be swept once, with reached holding the latest end so far and
    // only the part beyond it counted. 8:00-12:00 and 10:00-14:00 give 4 hours, then 12:00-14:00
    // for 2 more, 6 in all.
    std::sort(spans.begin(), spans.end());
    int64_t total = 0;
    int32_t reached = -1;
    for (auto [start, end] : spans) {
        start = std::max(start, reached);
        if (end > start) total += end - start;
        // A span inside an earlier one ends sooner, so the maximum keeps reached from falling back
        // and counting time twice.
        reached = std::max(reached, end);
    }
    return total;
}

}  // namespace

WeekHours weekHours(const records::BusinessRecord& business, std::span<const checking::WeekLocation> locations,
                    std::span<const records::EmployeeRecord> employees, const checking::HolidayTest& holiday) {
    // Without usable business hours the day runs from 0 to 24 x 3600 = 86400 seconds, so a block
    // open on both sides still has a length.
    const int32_t businessStart = std::max(0, checking::checkSeconds(business.businessStart));
    int32_t businessEnd = checking::checkSeconds(business.businessEnd);
    if (businessEnd < 0) businessEnd = 24 * 3600;
    // Nobody can be booked on a closed day or a holiday: hours there are no availability.
    std::array<bool, records::kEmployeeDays + 1> workDay{};
    // Slot 0 stays unused so that day numbers index directly. With no holiday test, or no location
    // to give the week's start date, only closed days are taken out.
    for (int d = 1; d <= records::kEmployeeDays; ++d)
        workDay[static_cast<std::size_t>(d)] =
            !records::isClosedDay(business, d) &&
            !(holiday && !locations.empty() && holiday(d, locations.front().record.weekStartDate));

    std::map<int16_t, EmployeeHours> byCode;
    std::map<int16_t, const records::EmployeeRecord*> records;
    for (const records::EmployeeRecord& employee : employees) {
        if (records.count(employee.employeeCode)) continue;  // the first record of a code, as lookups take it
        records[employee.employeeCode] = &employee;
        // The row is made even when nothing is booked, so an idle employee is listed too and, if
        // available, brings the fewest down to 0.
        EmployeeHours& row = byCode[employee.employeeCode];
        row.code = employee.employeeCode;
        row.name = displayName(employee);
        for (int d = 1; d <= records::kEmployeeDays; ++d)
            if (workDay[static_cast<std::size_t>(d)] && !timeutil::dayInSet(d, employee.daysOff))
                row.availableSeconds += availableOn(employee, d, businessStart, businessEnd);
    }
    for (const checking::WeekLocation& location : locations) {
        for (int i = 1; i <= records::kScheduleLineCount; ++i) {
            const records::ScheduleLine& line = location.record.line(i);
            if (line.jobNumber == records::kNoJob || line.employeeCode == records::kNoEmployee) continue;
            for (int d = 1; d <= records::kDaysPerWeek; ++d) {
                if (isOff(line.start(d)) || isOff(line.end(d))) continue;
                const int32_t start = checking::checkSeconds(line.start(d));
                const int32_t end = checking::checkSeconds(line.end(d));
                if (start < 0 || end < 0) continue;
                // A booked code without a record gets its row here, with no name and no
                // availability, so any booked time marks it as over. Several lines of one employee
                // on a day add up, overlapping or not.
                EmployeeHours& row = byCode[line.employeeCode];
                row.code = line.employeeCode;
                row.daySeconds[static_cast<std::size_t>(d - 1)] += bookedLength(start, end);
            }
        }
    }

    WeekHours hours;
    // The map gives the codes in ascending order, which the stable sort below keeps among equal
    // week totals.
    for (auto& [code, row] : byCode) {
        for (int d = 1; d <= 7; ++d) {
            const int32_t seconds = row.daySeconds[static_cast<std::size_t>(d - 1)];
            row.weekSeconds += seconds;
            auto found = records.find(code);
            // Days off are known only for codes with a record. A booking on a closed day or a
            // holiday gets no mark of this kind.
            if (seconds > 0 && found != records.end() && timeutil::dayInSet(d, found->second->daysOff))
                row.bookedOnDaysOff.push_back(d);
        }
        row.overAvailable = row.weekSeconds > row.availableSeconds;
        if (row.availableSeconds > 0) {
            HoursSpread& spread = hours.spread;
            // The first counted row sets both ends; otherwise the initial 0 would remain the
            // fewest whatever followed.
            spread.fewest = spread.counted == 0 ? row.weekSeconds : std::min(spread.fewest, row.weekSeconds);
            spread.most = spread.counted == 0 ? row.weekSeconds : std::max(spread.most, row.weekSeconds);
            spread.meanSeconds += row.weekSeconds;  // the sum until the end
            ++spread.counted;
        }
        // Moving empties the row in the map, so this comes after its last use there.
        hours.rows.push_back(std::move(row));
    }
    // Integer division drops the fraction: 100 and 101 seconds give 201 / 2 = 100. The test avoids
    // dividing by zero.
    if (hours.spread.counted > 0) hours.spread.meanSeconds /= hours.spread.counted;
    std::stable_sort(hours.rows.begin(), hours.rows.end(),
                     [](const EmployeeHours& a, const EmployeeHours& b) { return a.weekSeconds > b.weekSeconds; });
    return hours;
}

std::string hoursMarks(const EmployeeHours& row) {
    std::string marks = row.overAvailable ? "over" : "";
    // The comma depends on what is there already: after "over" even the first day off gets one.
    for (int d : row.bookedOnDaysOff) marks += (marks.empty() ? "off " : ", off ") + std::string(dayAbbreviation(d));
    return marks;
}

std::vector<std::string> weekHoursLines(const WeekHours& hours) {
    // 77 columns (a framed window on 80 with its margin): code, name, seven days and the week each with a mark column, the availability.
    auto cell = [](int64_t seconds, int width) {
        return kit::padLeft(seconds == 0 ? std::string("-") : hoursText(seconds), static_cast<std::size_t>(width));
    };
    // The widths make 77: 4 + 9 for code and name, 7 x (1 + 5 + 1) = 49 for the days, 1 + 6 + 2 +
    // 6 = 15 for the rest. The rows below must keep the same widths.
    std::string heading = "Emp " + kit::padRight("Name", 9);
    for (int d = 1; d <= 7; ++d) heading += " " + kit::padLeft(dayAbbreviation(d), 5) + " ";
    heading += " " + kit::padLeft("Week", 6) + "  " + kit::padLeft("Avail", 6);
    std::vector<std::string> lines{heading};
    for (const EmployeeHours& row : hours.rows) {
        char code[8];
        std::snprintf(code, sizeof code, "%3d", row.code);
        std::string line = std::string(code) + " " + kit::padRight(row.name.substr(0, 9), 9);
        for (int d = 1; d <= 7; ++d) {
            const bool off = std::find(row.bookedOnDaysOff.begin(), row.bookedOnDaysOff.end(), d) != row.bookedOnDaysOff.end();
            line += " " + cell(row.daySeconds[static_cast<std::size_t>(d - 1)], 5) + (off ? "*" : " ");
        }
        line += " " + cell(row.weekSeconds, 6) + (row.overAvailable ? "!" : " ") + " " + cell(row.availableSeconds, 6);
        lines.push_back(line);
    }
    const HoursSpread& spread = hours.spread;
    // With nobody counted the spread holds only its initial zeros, so a sentence replaces the
    // figures.
    if (spread.counted == 0)
        lines.push_back("No employee has any availability.");
    else
        lines.push_back("Week totals of the " + std::to_string(spread.counted) + " available: fewest " + hoursText(spread.fewest) +
                        ", most " + hoursText(spread.most) + ", mean " + hoursText(spread.meanSeconds));
    lines.push_back("* booked on a day off   ! booked more than available");
    return lines;
}

std::string renderWeekHours(const WeekHours& hours) {
    std::string text;
    for (const EmployeeHours& row : hours.rows) {
        text += std::to_string(row.code);
        for (int32_t seconds : row.daySeconds) text += " " + hoursText(seconds);
        text += " week " + hoursText(row.weekSeconds) + " avail " + hoursText(row.availableSeconds);
        const std::string marks = hoursMarks(row);
        if (!marks.empty()) text += " " + marks;
        text += "\n";
    }
    const HoursSpread& spread = hours.spread;
    // The spread line is written even when there are no rows, with a count of 0.
    text += "spread " + std::to_string(spread.counted) + " " + hoursText(spread.fewest) + " " + hoursText(spread.most) + " " +
            hoursText(spread.meanSeconds) + "\n";
    return text;
}

}  // namespace planning
