// Random small weeks for the optimiser's tests: jobs on the hour, employees with one or two
// blocks, days off, preference levels, and another location of the week booking some of them.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "planning/optimiser.h"
#include "planning/optimiser_reference.h"
#include "rules/week_fixtures.h"
#include "timeutil/times.h"

namespace optimiserref {

inline std::string clock(int minutes) { return timeutil::formatTime((minutes / 60) * 100 + minutes % 60); }

// Ten jobs of the same eight hours on six days and 24 alike employees, with only 20 lines left
// by kept ones: only 20 employees can work, so no schedule comes closer than 160 h to the shares
// (20 h each: 20 employees on three days, 4 h over, and 4 without work), which two lines of three
// days a job reach.
inline Week fewLinesForAlikeEmployees() {
    Week week;
    week.business = weektest::business();
    week.business.closedDays = "U";
    week.location = weektest::emptyLocation();
    for (int j = 1; j <= 10; ++j) weektest::setJob(week.location, j, "09:00a", "05:00p");
    for (int i = 21; i <= records::kScheduleLineCount; ++i) weektest::setLine(week.location, i, 11, 1, "  Off ", "  Off ", {});
    for (int16_t code = 1; code <= 24; ++code) week.staff.push_back({code, weektest::worker(code, code - 1)});
    return week;
}

struct SmallWeeks {
    std::mt19937 random;
    explicit SmallWeeks(unsigned seed) : random(seed) {}
    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    Week make(int employees, int jobs, const std::string& closedDays) {
        Week week;
        week.business = weektest::business();
        week.business.closedDays = closedDays;
        week.location = weektest::emptyLocation();
        for (int j = 1; j <= jobs; ++j) {
            const int start = 8 + below(7);
            weektest::setJob(week.location, j, clock(start * 60), clock((start + 2 + below(4)) * 60), static_cast<uint8_t>(below(6)));
        }
        for (int s = 0; s < employees; ++s) {
            records::EmployeeRecord e = weektest::worker(static_cast<int16_t>(s + 1), s, static_cast<uint8_t>(2 + below(8)));
            if (below(3) == 0) e.daysOff = std::string(1, "MTWRFS"[below(6)]);
            for (int d = 1; d <= 7; ++d) {
                const int from = 7 + below(6);
                e.block(d, 1) = {clock(from * 60), clock((from + 4 + below(7)) * 60), 1};
                if (below(3) == 0) e.block(d, 2) = {clock(15 * 60), "  Any ", 1};
            }
            week.staff.push_back({e.employeeCode, e});
        }
        records::LocationRecord other = weektest::emptyLocation();
        for (int i = 1; i <= 3; ++i) {
            const int start = 8 + below(8);
            weektest::setLine(other, i, 1, static_cast<int16_t>(1 + below(employees)), clock(start * 60), clock((start + 3) * 60),
                              {1 + below(3)});
        }
        week.fixed.push_back(other);
        return week;
    }
};

inline std::vector<planning::StaffMember> staffOf(const Week& week) {
    std::vector<planning::StaffMember> staff;
    for (const auto& [code, record] : week.staff) staff.push_back({code, record});
    return staff;
}

}  // namespace optimiserref
