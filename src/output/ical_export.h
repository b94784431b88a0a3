// The week as an iCalendar file (RFC 5545), built and written with libical: one event per booked
// day and line, summary "job at location", the times in the system's time zone with its
// VTIMEZONE (UTC where the zone is not known), night shifts ending the next day, and UIDs that
// stay the same for a booking across exports, so that a calendar updates its events instead of
// doubling them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "output/week_bookings.h"

namespace output {

struct CalendarOptions {
    std::string timeZone;       // an IANA name ("Europe/Berlin"); empty or unknown: UTC
    int64_t stampSeconds = 0;   // DTSTAMP, seconds since the epoch
    std::string calendarName;   // X-WR-CALNAME when not empty
};

// The UID of a booking: the location file's name, the day's date, the line and the employee.
std::string bookingUid(const WeekBooking& booking);

// The calendar of the bookings, CRLF line ends, folded as the RFC says.
std::string icalOfBookings(const std::vector<WeekBooking>& bookings, const CalendarOptions& options);

// The system's time zone: TZ when it names a zone, else /etc/timezone, else the zone that
// /etc/localtime links to; empty when none can be told.
std::string systemTimeZone();

}  // namespace output
