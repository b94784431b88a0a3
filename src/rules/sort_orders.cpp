/*
 * Turns an order number into a less-than test, over index keys or whole employee records, and
 * reorders a location's schedule lines with the second kind. The sort copies the usable lines into
 * the engine, gathers the sorted copies in a vector of its own, and writes them back only once the
 * engine has reported success. Marking other jobs comes last because it compares only lines
 * standing next to each other and so needs their final places.
 */
#include "rules/sort_orders.h"

#include <algorithm>

#include "base/text.h"
#include "rules/sort_engine.h"
#include "timeutil/times.h"

namespace employees {

int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The casts make bytes above 127 rank after the plain letters even where char is signed;
        // otherwise byte 0xE4 would count as -28 and sort before 'A'.
        const auto x = static_cast<unsigned char>(kit::upperCaseChar(a[i]));
        const auto y = static_cast<unsigned char>(kit::upperCaseChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The result is a view into the caller's text and lives no longer than it. A name that begins with
// a blank gives an empty word.
std::string_view firstWord(std::string_view name) {
    const std::size_t blank = name.find(' ');
    return blank == std::string_view::npos ? name : name.substr(0, blank);
}

// "Ann Smith  " is first cut to 9 characters, then split at the blank in position 3, leaving
// "Smith". An empty or all-blank name gives an empty view.
std::string_view lastWord(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    if (end == std::string_view::npos) return {};
    name = name.substr(0, end + 1);
    const std::size_t blank = name.find_last_of(' ');
    return blank == std::string_view::npos ? name : name.substr(blank + 1);
}

namespace {

bool textLess(std::string_view a, std::string_view b) { return compareIgnoringCase(a, b) < 0; }

bool socialSecurityLess(std::string_view a, std::string_view b) {
    const std::optional<int32_t> x = timeutil::readInteger(a);
    const std::optional<int32_t> y = timeutil::readInteger(b);
    return x && y && *x < *y;
}

}  // namespace

bool keyLess(int order, const records::KeyRecord& a, const records::KeyRecord& b) {
    switch (order) {
        case kByFirstName: return textLess(firstWord(a.name), firstWord(b.name));
        case kByLastName: return textLess(lastWord(a.name), lastWord(b.name));
        case kByCode: return a.code < b.code;
        case kByPreference: return a.preference < b.preference;
        case kBySocialSecurity: return socialSecurityLess(a.socialSecurity, b.socialSecurity);
        default: return false;
    }
}

bool employeeLess(int order, const records::EmployeeRecord& a, const records::EmployeeRecord& b) {
    switch (order) {
        case kByFirstName: return textLess(a.firstName, b.firstName);
        // One three-way comparison answers both questions, less and equal, so the last names are
        // walked once. "SMITH, Ann" and "Smith, Bob" tie at 0 and the first names decide.
        case kByLastName: {
            const int last = compareIgnoringCase(a.lastName, b.lastName);
            return last < 0 || (last == 0 && textLess(a.firstName, b.firstName));
        }
        case kByCode: return a.employeeCode < b.employeeCode;
        case kByPreference: return a.preferenceCode < b.preferenceCode;
        case kBySocialSecurity: return socialSecurityLess(a.socialSecurity, b.socialSecurity);
        default: return false;
    }
}

bool sortScheduleLines(records::LocationRecord& location, int order, const EmployeeLookup& find) {
    using records::ScheduleLine;
    SortEngine<ScheduleLine> engine;
    auto send = [&](SortEngine<ScheduleLine>& e) {
        // A refused release ends the loop early; the engine remembers the reason, and its sort
        // call then returns the failure.
        for (const ScheduleLine& line : location.lines)
            if (line.employeeCode != records::kNoEmployee && line.jobNumber != records::kNoJob && !e.release(line)) return;
    };
    auto less = [&](const ScheduleLine& a, const ScheduleLine& b) {
        if (a.employeeCode == records::kNoEmployee || b.employeeCode == records::kNoEmployee) return false;
        // Both records are read after the second lookup, so find must keep its first result valid
        // while it answers the next call.
        const records::EmployeeRecord* x = find(a.employeeCode);
        const records::EmployeeRecord* y = find(b.employeeCode);
        return x && y && employeeLess(order, *x, *y);
    };
    std::vector<ScheduleLine> sorted;
    auto get = [&](SortEngine<ScheduleLine>& e) {
        ScheduleLine line;
        while (e.take(line)) sorted.push_back(line);
    };
    if (engine.sort(records::kScheduleLineCount, send, less, get) != SortStatus::Success) return false;
    for (std::size_t n = 0; n < location.lines.size(); ++n) {
        if (n < sorted.size()) {
            location.lines[n] = sorted[n];
        } else {
            // Only the two numbers are reset; the day texts of the line stay as they were.
            location.lines[n].employeeCode = records::kNoEmployee;
            location.lines[n].jobNumber = records::kNoJob;
        }
    }
    markOtherJobs(location);
    return true;
}

void markOtherJobs(records::LocationRecord& location) {
    const int lines = records::kScheduleLineCount;
    int first = 1;
    while (first < lines) {
        const int16_t code = location.line(first).employeeCode;
        int last = first;
        while (last < lines && location.line(last + 1).employeeCode == code) ++last;
        if (code != records::kNoEmployee && last > first) {
            for (int a = first; a <= last; ++a)
                for (int b = a + 1; b <= last; ++b)
                    for (int day = 1; day <= records::kDaysPerWeek; ++day) {
                        records::ScheduleLine& x = location.line(a);
                        records::ScheduleLine& y = location.line(b);
                        const bool xOff = x.start(day) == timeutil::kOff;
                        const bool yOff = y.start(day) == timeutil::kOff;
                        if (xOff == yOff) continue;
                        records::ScheduleLine& off = xOff ? x : y;
                        off.start(day) = std::string(timeutil::kOtherLabel);
                        off.end(day) = std::string(timeutil::kJobLabel);
                    }
        }
        first = last + 1;
    }
}

}  // namespace employees
