// The five sort orders of the employee database, as less-than tests over key records (the
// employee sort) and over employee records (the schedule-line sort of printing), and the
// schedule-line sort itself.
//
// Texts compare without regard to letter case, character by character, a text that is a prefix
// of a longer one being less. None of the tests keeps the previous order of equal elements.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "records/employee_record.h"
#include "records/location_record.h"

namespace employees {

// Sort orders as the business record's default sort and the menu's sort commands number them.
enum SortOrder : uint8_t {
    kByFirstName = 1,       // the first word of the name
    kByLastName = 2,        // the last word of the name
    kByCode = 3,            // the employee code, signed: deleted keys (negative codes) first
    kByPreference = 4,      // the preference code
    kBySocialSecurity = 5,  // the social security numbers read as integers; unreadable is never less
};
constexpr int kFirstSortOrder = 1;
constexpr int kLastSortOrder = 5;

// Negative, zero or positive as a is below, equal to or above b, ignoring letter case.
int compareIgnoringCase(std::string_view a, std::string_view b);
// The characters from the start up to the first blank.
std::string_view firstWord(std::string_view name);
// Trailing blanks left out, the characters after the last remaining blank.
std::string_view lastWord(std::string_view name);

// The key orders. An order outside 1 to 5 is never less.
bool keyLess(int order, const records::KeyRecord& a, const records::KeyRecord& b);
// The same orders over employee records, for the schedule lines: order 1 the first names,
// order 2 the last names and then the first names.
bool employeeLess(int order, const records::EmployeeRecord& a, const records::EmployeeRecord& b);

// Finds the employee of a code, or nullptr (a deleted or unknown code).
using EmployeeLookup = std::function<const records::EmployeeRecord*(int16_t code)>;

// The schedule-line sort for printing: the lines that name an employee and a job, ordered by
// the employees in the given order, go to lines 1, 2, ...; every line after them is cleared to
// no employee and no job. A line whose employee is not found is never less nor greater than
// another. Then markOtherJobs. False (and the lines as they were) when the engine failed.
bool sortScheduleLines(records::LocationRecord& location, int order, const EmployeeLookup& find);

// In every run of consecutive lines of one employee, a day that one line of a pair has off and
// the other not becomes " Other" to " Job  " on the line that had it off: on paper it reads
// that the employee works another job that day.
void markOtherJobs(records::LocationRecord& location);

}  // namespace employees
