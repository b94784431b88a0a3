// The week as CSV (RFC 4180) for spreadsheets and payroll: a header, then one row per booked day
// and line, times in 24-hour form, CRLF line ends.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "output/week_bookings.h"

namespace output {

// The header: date,weekday,location,job,employee code,employee name,start,end,hours
std::string csvHeader();
// One field, quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view text);
// Dates are YYYY-MM-DD, times HH:MM, hours with two decimals ("8.50").
std::string csvOfBookings(const std::vector<WeekBooking>& bookings);

}  // namespace output
