// The week as an iCalendar file (RFC 5545), built and written with libical: one event per booked
// day and line, summary "job at location", the times in the system's time zone with its
// VTIMEZONE (UTC where the zone is not known), night shifts ending the next day, and UIDs that
// stay the same for a booking across exports, so that a calendar updates its events instead of
// doubling them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/week_bookings.h"

namespace output {

struct CalendarOptions {
    std::string timeZone;       // an IANA name ("Europe/Berlin"); empty or unknown: UTC
    int64_t stampSeconds = 0;   // DTSTAMP, seconds since the epoch
    std::string calendarName;   // X-WR-CALNAME when not empty
};

// The UID of a booking: the location file's name, the day's date, the line and the employee.
std::string bookingUid(const WeekBooking& booking);

// A calendar made piece by piece, for an export that writes each event as it is made: the
// head (the calendar's properties and its time zone), the events, the tail.
class CalendarWriter {
public:
    struct BookedDays {
        uint16_t first = 0, last = 0;  // date numbers
    };
    // Whether the head needs the booked days: the zone's rules are cut to a year around them.
    // Where it does not (UTC), the events can be written without looking at them first.
    static bool needsBookedDays(const CalendarOptions& options);
    // bookedDays: the first and the last day booked, nothing when none is.
    CalendarWriter(const CalendarOptions& options, std::optional<BookedDays> bookedDays);

    const std::string& head() const { return head_; }
    // One event with its CRLF line ends, added to out.
    void appendEvent(std::string& out, const WeekBooking& booking);
    const std::string& tail() const { return tail_; }

private:
    bool utc_ = true;
    std::string head_, tail_, stampLine_, zoneParameter_;
    // YYYYMMDD of a date, kept for the dates of the events before: they go through a week's
    // days line by line.
    const std::string& dateDigits(uint16_t date);
    struct DateDigits {
        uint16_t date = 0;
        std::string digits;
    };
    std::array<DateDigits, 8> dateDigits_;
    std::string lineScratch_;  // kept between events, so that none allocates
    // The location file's hash for the UIDs, and the text lines of a schedule line (summary,
    // location, description), which its days share, as made for the event before.
    std::string hashedFile_, fileHash_;
    int textsLine_ = 0, textsJob_ = 0;
    int16_t textsEmployee_ = 0;
    std::string textsFile_, textsLocation_, textsDescription_, textsName_, textLines_;
};

// The calendar of the bookings, CRLF line ends, folded as the RFC says.
std::string icalOfBookings(const std::vector<WeekBooking>& bookings, const CalendarOptions& options);

// The system's time zone: TZ when it names a zone, else /etc/timezone, else the zone that
// /etc/localtime links to; empty when none can be told.
std::string systemTimeZone();

}  // namespace output
