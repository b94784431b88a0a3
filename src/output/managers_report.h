// The managers report: the hours per employee summed from the journal of printed schedules,
// and the report's lines. The command writes them to the printer or to REPORT in the data
// directory and deletes the journal once a report went out without error.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/journal_record.h"
#include "timeutil/dates.h"

namespace output {

inline constexpr std::string_view kUnknownEmployee = "Unknown employee";

struct HoursTotal {
    int32_t hours = 0, minutes = 0, seconds = 0;
    void add(const timeutil::Elapsed& elapsed);
    bool operator==(const HoursTotal&) const = default;
};

struct EmployeeTotal {
    int16_t code = 0;
    HoursTotal total;
};

struct ReportTotals {
    uint16_t jobCount = 0;
    std::string jobText;  // the distinct descriptions run together, at most 255 characters
    uint16_t employeeCount = 0;
    HoursTotal grandTotal;
    std::vector<EmployeeTotal> employees;  // in the order of first appearance
};

// The hours of one day of a record: the absolute difference of its start and end clock times
// (10:00p to 06:00a is 16 hours). A day whose start or end is not a clock time ("  Off ",
// garbage) adds nothing.
timeutil::Elapsed dayHours(const records::JournalRecord& record, int day);

ReportTotals sumJournal(const std::vector<records::JournalRecord>& journal);

using EmployeeNameLookup = std::function<std::optional<std::string>(int16_t code)>;

// The report, line by line: the heading with today's date, the totals, one line per employee
// and a form feed.
std::vector<std::string> reportLines(const ReportTotals& totals, timeutil::DateNumber today, const std::string& datePicture,
                                     const EmployeeNameLookup& nameOf);

// The "Managers report" command.
void managersReport();

}  // namespace output
