// The week as CSV (RFC 4180) for spreadsheets and payroll: a header, then one row per booked day
// and line, times in 24-hour form, CRLF line ends.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/week_bookings.h"

namespace output {

// The header: date,weekday,location,job,employee code,employee name,start,end,hours
std::string csvHeader();
// One field, quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view text);
// Rows made one at a time, for an export that writes each as it is made.
class CsvWriter {
public:
    // One row with its CRLF, added to out: dates are YYYY-MM-DD, times HH:MM, hours with two
    // decimals ("8.50").
    void appendRow(std::string& out, const WeekBooking& booking);

private:
    // "date,weekday," of the dates of the rows before, by date: the rows go through a week's
    // days line by line.
    struct DatePart {
        uint16_t date = 0;
        std::string text;
    };
    std::array<DatePart, 8> dates_;
    std::string locationName_, jobDescription_, employeeName_;
    int16_t employeeCode_ = 0;
    std::string textsPart_;  // "location,job,employee code,employee name," of those
};
// The header and a row for each booking.
std::string csvOfBookings(const std::vector<WeekBooking>& bookings);

}  // namespace output
