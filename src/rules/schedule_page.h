// The printed page of a location's week: a ruled grid of seven day columns, one block of a
// rule and two lines per scheduled job, and the journal record of each printed job line. Plain
// text in CP437 (the frame characters are the PC's), built from the records alone.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/journal_record.h"
#include "records/location_record.h"

namespace output {

inline constexpr std::string_view kNoEmployeeDesignated = "No employee designated";
inline constexpr std::string_view kWideHeadings =
    "    Employee name/Job             Monday         Tuesday        Wednesday        Thursday         Friday    "
    "     Saturday         Sunday ";
inline constexpr std::string_view kNormalHeadings =
    "    Employee name/Job            Mon    Tues     Wed    Thurs    Fri    Sat     Sun ";

struct PageSettings {
    bool wide = false;
    std::string businessName;
    std::string datePicture = "MM/DD/YY";
    uint8_t timeDisplayMode = 0;
};
PageSettings pageSettingsOf(const records::BusinessRecord& business, std::string datePicture);

enum class Rule : uint8_t { Top, Between, Bottom };
std::string ruleLine(Rule rule, bool wide);

// The full name of the employee with a code, nothing when no employee has it.
using EmployeeNameLookup = std::function<std::optional<std::string>(int16_t code)>;

struct SchedulePage {
    std::vector<std::string> heading;  // from, business, to; the location; the column headings
    struct JobBlock {
        records::JournalRecord journal;
        std::array<std::string, 3> lines;  // the rule above it and its two lines
    };
    std::vector<JobBlock> jobs;
    std::vector<std::string> closing;  // the bottom rule, an empty line, a form feed

    std::vector<std::string> allLines() const;
};

// The page of every line that has a job, in line order.
SchedulePage schedulePage(const records::LocationRecord& location, const PageSettings& settings,
                          const EmployeeNameLookup& nameOf);

}  // namespace output
