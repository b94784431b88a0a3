// The week as JSON for scripts: one document holding every booking of the week, the fields
// those of the CSV export (the manual page names them).
#pragma once
#include <string>
#include <vector>

#include "rules/week_bookings.h"

namespace output {

// {"bookings": [{"date", "weekday", "location_file", "location", "line", "job", "job_description",
// "employee_code", "employee_name" (null when no employee has the code), "start", "end",
// "ends_next_day", "hours"}]}; dates YYYY-MM-DD, times HH:MM, hours a number.
std::string jsonOfBookings(const std::vector<WeekBooking>& bookings);

}  // namespace output
