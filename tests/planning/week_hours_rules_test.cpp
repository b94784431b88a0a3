// The week's hours over two locations, with a night shift, a booking on a day off, an employee
// with no availability and a code no employee holds; availability only on the days that can be
// worked.
#include <gtest/gtest.h>

#include "rules/week_fixtures.h"
#include "planning/week_hours_rules.h"

namespace {

using weektest::setJob;
using weektest::setLine;
using weektest::worker;

const checking::HolidayTest noHolidays = [](int, uint16_t) { return false; };

TEST(WeekHours, TwoLocationsNightShiftAndDayOff) {
    records::LocationRecord store = weektest::emptyLocation();
    setJob(store, 1, "08:00a", "04:00p");
    setLine(store, 1, 1, 101, "08:00a", "04:00p", {1, 2});
    setLine(store, 2, 1, 102, "10:00p", "06:00a", {3});     // a night shift: 8 hours on Wednesday
    setLine(store, 3, 0, 103, "08:00a", "04:00p", {1});     // no job: no booking
    setLine(store, 4, 1, 999, "08:00a", "10:00a", {1});     // a code no employee holds
    records::LocationRecord cafe = weektest::emptyLocation();
    setJob(cafe, 1, "08:00a", "12:00p");
    setLine(cafe, 1, 1, 101, "05:00p", "09:30p", {2});      // the second location the same day
    setLine(cafe, 2, 1, 102, "08:00a", "12:00p", {6});      // 102 is off on Saturday
    const std::vector<checking::WeekLocation> week{{"STORE.LOC", store}, {"CAFE.LOC", cafe}};

    std::vector<records::EmployeeRecord> employees{worker(101, 0), worker(102, 1), worker(103, 2)};
    employees[1].daysOff = "S";
    for (int d = 1; d <= 7; ++d)  // 101: 06:00a-11:00p and an overlapping block, counted once
        employees[0].block(d, 2) = {"08:00a", "10:00a", 1};
    for (int d = 1; d <= 7; ++d) {  // 103 is never available
        employees[2].block(d, 1) = {"NONE", "NONE", 0};
    }
    employees[1].block(1, 2) = {"  Any ", "  Any ", 1};  // business hours 08:00a-06:00p, inside the first block

    // The business is closed on Saturday and Sunday: five days of availability at most.
    const planning::WeekHours hours = planning::weekHours(weektest::business(), week, employees, noHolidays);
    EXPECT_EQ(planning::renderWeekHours(hours),
              "101 8:00 12:30 0:00 0:00 0:00 0:00 0:00 week 20:30 avail 85:00\n"
              "102 0:00 0:00 8:00 0:00 0:00 4:00 0:00 week 12:00 avail 85:00 off Sat\n"
              "999 2:00 0:00 0:00 0:00 0:00 0:00 0:00 week 2:00 avail 0:00 over\n"
              "103 0:00 0:00 0:00 0:00 0:00 0:00 0:00 week 0:00 avail 0:00\n"
              "spread 2 12:00 20:30 16:15\n");
    const std::vector<std::string> lines = planning::weekHoursLines(hours);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 77u) << line;
    EXPECT_EQ(lines[2], "102 Emp102 Te     -      -   8:00      -      -   4:00*     -   12:00   85:00");
    EXPECT_EQ(lines[5], "Week totals of the 2 available: fewest 12:00, most 20:30, mean 16:15");
}

TEST(WeekHours, NoAvailabilityOnAHolidayOrAClosedDay) {
    // Wednesday of the week is a holiday, the business is closed on Saturday and Sunday.
    const records::LocationRecord empty = weektest::emptyLocation();
    const checking::HolidayTest wednesday = [&](int day, uint16_t weekStart) { return day == 3 && weekStart == empty.weekStartDate; };
    records::LocationRecord store = empty;
    setJob(store, 1, "08:00a", "04:00p");
    setLine(store, 1, 1, 201, "08:00a", "04:00p", {1, 2, 3, 4, 5});  // 40 hours, 8 of them on the holiday
    const std::vector<checking::WeekLocation> week{{"STORE.LOC", store}};

    std::vector<records::EmployeeRecord> employees{worker(201, 0), worker(202, 1), worker(203, 2)};
    for (int d = 1; d <= 7; ++d) {
        employees[0].block(d, 1) = {"08:00a", "04:00p", 1};  // 8 hours a day
        if (d < 6) employees[1].block(d, 1) = {"NONE", "NONE", 0};  // 202 only at the weekend
    }
    struct Case {
        const char* what;
        checking::HolidayTest holiday;
        std::string rendered;
    };
    for (const Case& c : {
             Case{"the holiday", wednesday,
                  // 201 can work 4 days of 8 hours and is booked 40: over. 202 can work none and
                  // is left out of the spread.
                  "201 8:00 8:00 8:00 8:00 8:00 0:00 0:00 week 40:00 avail 32:00 over\n"
                  "202 0:00 0:00 0:00 0:00 0:00 0:00 0:00 week 0:00 avail 0:00\n"
                  "203 0:00 0:00 0:00 0:00 0:00 0:00 0:00 week 0:00 avail 68:00\n"
                  "spread 2 0:00 40:00 20:00\n"},
             Case{"no holiday", noHolidays,
                  "201 8:00 8:00 8:00 8:00 8:00 0:00 0:00 week 40:00 avail 40:00\n"
                  "202 0:00 0:00 0:00 0:00 0:00 0:00 0:00 week 0:00 avail 0:00\n"
                  "203 0:00 0:00 0:00 0:00 0:00 0:00 0:00 week 0:00 avail 85:00\n"
                  "spread 2 0:00 40:00 20:00\n"},
         }) {
        const planning::WeekHours hours = planning::weekHours(weektest::business(), week, employees, c.holiday);
        EXPECT_EQ(planning::renderWeekHours(hours), c.rendered) << c.what;
    }
    // The marks and the foot line follow the availability.
    const std::vector<std::string> lines = planning::weekHoursLines(planning::weekHours(weektest::business(), week, employees, wednesday));
    EXPECT_EQ(lines[1], "201 Emp201 Te  8:00   8:00   8:00   8:00   8:00      -      -   40:00!  32:00");
    EXPECT_EQ(lines[4], "Week totals of the 2 available: fewest 0:00, most 40:00, mean 20:00");
}

}  // namespace
