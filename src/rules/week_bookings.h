// The bookings of a week as rows for the calendar and spreadsheet exports: one per line and day
// on which a job line names an employee and holds two clock times. Plain functions over the
// records; the exports and their tests need no screen and no file. The texts of a row are UTF-8
// with the blanks of their fields trimmed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/employee_record.h"
#include "records/location_record.h"

namespace output {

struct WeekBooking {
    std::string locationFile;    // the location file's name without directory, as found ("STORE.LOC")
    std::string locationName;    // the record's name, or the file's name without extension when it has none
    uint16_t weekStartDate = 0;  // date number of the week's first day
    uint16_t date = 0;           // date number of the booked day
    int dayNumber = 1;           // the schedule's day 1..7 (day 1 is the week start date)
    int line = 1;                // schedule line 1..60
    int jobNumber = 1;
    std::string jobDescription;
    int16_t employeeCode = 0;
    std::string employeeName;    // empty when no employee has the code
    int32_t startSeconds = 0;    // seconds of day
    int32_t endSeconds = 0;      // seconds of day; before the start: the next day (a night shift)
    bool endsNextDay() const { return endSeconds < startSeconds; }
    // The time worked, over midnight where the shift ends the next day.
    int32_t lengthSeconds() const;
};

// The employee a code names, or nothing when no employee has it.
using EmployeeLookup = std::function<std::optional<records::EmployeeRecord>(int16_t code)>;

// A name for people to read: first name, middle initial with a dot, last name, blanks trimmed.
std::string readableName(const records::EmployeeRecord& employee);

// The week's bookings in line order, day by day. Lines without a job or an employee, and days
// whose times are off or cannot be read, have none. A location without a week start date has
// none either: its days have no dates.
std::vector<WeekBooking> weekBookings(const records::LocationRecord& location, const std::string& locationFile,
                                      const EmployeeLookup& lookup);
// A booked day of a line, as the bookings are made of it, before any text.
struct BookedDay {
    int line = 1;             // schedule line 1..60
    int day = 1;              // the schedule's day 1..7
    uint16_t date = 0;        // date number of the day
    int16_t employeeCode = 0;
    int32_t startSeconds = 0, endSeconds = 0;
};
// The booked days of the week in the order of weekBookings: for what needs only dates and
// codes, which is much less work than the bookings.
void forEachBookedDay(const records::LocationRecord& location, const std::function<void(const BookedDay&)>& visit);

// The employee a code names, as a record the caller keeps, or null.
using EmployeeFinder = std::function<const records::EmployeeRecord*(int16_t code)>;
// The same bookings handed to visit one by one, for an export that writes each as it comes
// (the booking handed over is only valid during the call).
void forEachWeekBooking(const records::LocationRecord& location, const std::string& locationFile,
                        const EmployeeFinder& find, const std::function<void(const WeekBooking&)>& visit);

}  // namespace output
