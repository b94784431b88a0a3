/*
 * Builds an iCalendar text from a week's bookings. libical makes the frame, which is the calendar
 * properties and the time zone rules, while the events are written as text and spliced in before
 * the frame's closing line. The zone chosen at the start decides how each event's times are
 * marked, either with a TZID parameter or with a Z. Event identifiers are derived from the booking
 * itself, so exporting the same bookings again gives the same ones. systemTimeZone finds a zone
 * name from the system's settings for use in the options.
 */
#include "output/ical_export.h"

#include <libical/ical.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include "kit/dates.h"

namespace output {

namespace {
constexpr const char* kProductId = "-//Tervalonplan//Weekly schedule//EN";

// Freeing the calendar also frees the properties and components added to it, so those need no
// owner of their own.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Letters are folded to upper case before hashing, so the same file name in another case gives the
// same hash and thus the same UID. Changing anything here would change the identifiers of events
// already exported.
uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= static_cast<unsigned char>(std::toupper(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Without calendar parts the date fields stay zero. A null zone makes it a floating time, which is
// what the truncation limits use.
icaltimetype localTime(uint16_t date, int32_t seconds, const icaltimezone* zone) {
    icaltimetype time = icaltime_null_time();
    std::optional<kit::CivilDate> parts = kit::partsOfDate(date);
    if (parts) {
        time.year = parts->year;
        time.month = parts->month;
        time.day = parts->day;
    }
    time.hour = seconds / 3600;
    time.minute = seconds / 60 % 60;
    time.second = seconds % 60;
    time.is_date = 0;
    time.zone = zone;
    return time;
}

// Null means no usable zone, both for an empty name and for one libical does not know.
icaltimezone* zoneNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return icaltimezone_get_builtin_timezone(name.c_str());
}

// TEXT values: backslash, semicolon, comma and line ends escaped.
std::string escapedText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            // Only the LF becomes an escape and a CR is dropped, so a CR LF pair gives one line
            // break, not two.
            escaped += "\\n";
        } else if (c != '\r') {
            escaped += c;
        }
    }
    return escaped;
}

// A content line, folded after 75 octets (never inside a UTF-8 sequence), with its CRLF.
void appendLine(std::string& out, std::string_view line) {
    // Counts octets on the current output line. The blank that opens a continuation counts too, so
    // an ASCII line of 160 octets splits into 75, 74 and 11.
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length of the sequence, and a stray continuation byte counts as
        // 1. At width 74 a two-octet letter would reach 76, so the fold goes in front of it.
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut off at the end of the text is clipped to the bytes that are there.
        length = std::min(length, line.size() - i);
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(line.substr(i, length));
        width += length;
        // The loop's own increment takes the last octet of the sequence.
        i += length - 1;
    }
    out += "\r\n";
}

// Local form without a zone mark, which the caller adds: 30600 seconds give T083000. A date
// without calendar parts is written as zeros.
std::string dateTimeText(uint16_t date, int32_t seconds) {
    std::optional<kit::CivilDate> parts = kit::partsOfDate(date);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", parts ? parts->year : 0, parts ? parts->month : 0,
                  parts ? parts->day : 0, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// tm counts years from 1900 and months from 0, hence the additions. 0 gives 19700101T000000Z.
std::string utcStamp(int64_t secondsSinceEpoch) {
    std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string trimmedLine(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    return text.substr(first);
}
}  // namespace

std::string bookingUid(const WeekBooking& booking) {
    std::optional<kit::CivilDate> parts = kit::partsOfDate(booking.date);
    char text[96];
    std::snprintf(text, sizeof text, "%016llx-%04d%02d%02d-L%02d-E%03d@tervalonplan",
                  static_cast<unsigned long long>(fnv1a(booking.locationFile)), parts ? parts->year : 0,
                  parts ? parts->month : 0, parts ? parts->day : 0, booking.line, booking.employeeCode);
    return text;
}

std::string icalOfBookings(const std::vector<WeekBooking>& bookings, const CalendarOptions& options) {
    icaltimezone* zone = zoneNamed(options.timeZone);
    // The fallback shifts no times: the booked hours are written as they stand, marked with Z.
    if (!zone) zone = icaltimezone_get_utc_timezone();
    bool utc = zone == icaltimezone_get_utc_timezone();

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    if (!options.calendarName.empty()) {
        icalproperty* name = icalproperty_new_x(options.calendarName.c_str());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    // UTC times need no zone rules. The test for an empty list also protects the code below, which
    // dereferences the first and last booking.
    if (!utc && !bookings.empty()) {
        // A clone, because the component belongs to libical's shared zone data, and the truncation
        // and new TZID below would otherwise change it for later exports.
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        // Only the rules around the exported weeks: the zone's whole history helps nobody.
        const auto [first, last] = std::minmax_element(
            bookings.begin(), bookings.end(), [](const WeekBooking& a, const WeekBooking& b) { return a.date < b.date; });
        // A year and a day on each side keeps the clock change before the first booking, which
        // sets the offset in force on that day.
        icaltimezone_truncate_vtimezone(vtimezone, localTime(kit::addDays(first->date, -366), 0, nullptr),
                                        localTime(kit::addDays(last->date, 366), 0, nullptr), 1);
        // The plain IANA name as TZID, which calendars recognise, not libical's prefixed one.
        if (icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, options.timeZone.c_str());
        icalcomponent_add_component(calendar.get(), vtimezone);
    }

    // The events are written here rather than through libical, which takes three times the
    // time a large week may take: each is a handful of properties, escaped and folded as the
    // RFC says, and the tests read them back with libical's parser.
    const std::string stamp = utcStamp(options.stampSeconds);
    // Must name the zone exactly as the TZID set above, since that is how an event finds its
    // rules.
    const std::string zoneParameter = utc ? "" : ";TZID=" + options.timeZone;
    std::string events;
    events.reserve(bookings.size() * 400);
    for (const WeekBooking& b : bookings) {
        // A job without a description is named by its number, such as "Job 7 at" and the location.
        std::string summary = (b.jobDescription.empty() ? std::string("Job ") + std::to_string(b.jobNumber) : b.jobDescription) +
                              " at " + b.locationName;
        std::string who = b.employeeName.empty() ? "Unknown employee" : b.employeeName;
        std::string description = who + " (employee " + std::to_string(b.employeeCode) + "), schedule line " +
                                  std::to_string(b.line) + " of " + b.locationFile;
        std::string suffix = utc ? "Z" : "";
        // Fixed short lines bring their own CRLF and skip the folding.
        events += "BEGIN:VEVENT\r\n";
        appendLine(events, "UID:" + bookingUid(b));
        appendLine(events, "DTSTAMP:" + stamp);
        appendLine(events, "DTSTART" + zoneParameter + ":" + dateTimeText(b.date, b.startSeconds) + suffix);
        // A booking past midnight ends on the following date: 22:00 to 06:00 would otherwise end
        // before it starts.
        appendLine(events, "DTEND" + zoneParameter + ":" +
                               dateTimeText(b.endsNextDay() ? kit::addDays(b.date, 1) : b.date, b.endSeconds) + suffix);
        appendLine(events, "SUMMARY:" + escapedText(summary));
        appendLine(events, "LOCATION:" + escapedText(b.locationName));
        appendLine(events, "DESCRIPTION:" + escapedText(description));
        events += "TRANSP:OPAQUE\r\nEND:VEVENT\r\n";
    }
    // The _r form returns a buffer that the caller owns. The view below points into it, so it is
    // freed only once the result has been copied together.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text) return {};
    std::string_view frame(text);
    const std::string_view ending = "END:VCALENDAR\r\n";
    // Searched from the end to find the calendar's own closing line, which puts the events after
    // the time zone rules. If it is not found, the events go at the very end.
    std::size_t at = frame.rfind(ending);
    if (at == std::string_view::npos) at = frame.size();
    std::string whole;
    whole.reserve(frame.size() + events.size());
    whole.append(frame.substr(0, at)).append(events).append(frame.substr(at));
    free(text);
    return whole;
}

// Tries the TZ variable, then /etc/timezone, then the link at /etc/localtime, and takes the first
// that yields a name. The result is empty if none does, which zoneNamed treats as no zone.
std::string systemTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // TZ may start with a colon and may hold a full path: :/usr/share/zoneinfo/Europe/Paris is
        // reduced to Europe/Paris. Any other absolute path is no zone name, so the search goes on.
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        const std::string zoneinfo = "/usr/share/zoneinfo/";
        if (name.rfind(zoneinfo, 0) == 0) name = name.substr(zoneinfo.size());
        if (!name.empty() && name[0] != '/') return name;
    }
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line) && !trimmedLine(line).empty()) return trimmedLine(line);
    char target[512];
    ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        // readlink does not end the text with a null byte, so the string is built from the
        // returned length.
        std::string link(target, static_cast<std::size_t>(length));
        std::size_t at = link.find("zoneinfo/");
        // The 9 is the length of "zoneinfo/", so what follows it is the zone name, whatever
        // directory comes before.
        if (at != std::string::npos) return link.substr(at + 9);
    }
    return {};
}

}  // namespace output
