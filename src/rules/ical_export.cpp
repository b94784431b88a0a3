/*
 * Turns booked shifts into an iCalendar text with one VEVENT for each. The CalendarWriter
 * constructor has libical build the calendar's frame once, with a VTIMEZONE when the zone is not
 * UTC, and splits the printed frame before its END:VCALENDAR. appendEvent then writes the events
 * as plain text, so the caller puts out head, events and tail in that order, as icalOfBookings
 * does. The writer keeps the hash, date digits and text lines of earlier events for reuse, so
 * calls on one writer must not run at the same time.
 */
#include "rules/ical_export.h"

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

#include "base/text.h"
#include "timeutil/dates.h"

namespace output {

namespace {
constexpr const char* kProductId = "-//Tervalonplan//Weekly schedule//EN";

// Freeing a component frees its properties and subcomponents too, so only the calendar itself
// needs an owner; what has been added to it must not be freed separately.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// 64-bit FNV-1a over the upper-cased bytes, so file names that differ only in ASCII case give the
// same hash. The UIDs rest on it: with another hash, calendars would take events exported again
// for new ones.
uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= static_cast<unsigned char>(std::toupper(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Splits the values into fields without converting between zones: 30600 seconds become 08:30:00. A
// date number without a date leaves year, month and day at zero.
icaltimetype localTime(uint16_t date, int32_t seconds, const icaltimezone* zone) {
    icaltimetype time = icaltime_null_time();
    std::optional<timeutil::CivilDate> parts = timeutil::partsOfDate(date);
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

// Null for an empty name or one libical does not know. The zone belongs to libical and is not to
// be freed.
icaltimezone* zoneNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return icaltimezone_get_builtin_timezone(name.c_str());
}

// TEXT values: backslash, semicolon, comma and line ends escaped.
void appendEscapedText(std::string& out, std::string_view text) {
    // A CR is dropped and an LF becomes a backslash and n, so a CRLF in a text gives one escaped
    // line end.
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
}

// A content line, folded after 75 octets (never inside a UTF-8 sequence), with its CRLF.
void appendLine(std::string& out, std::string_view line) {
    if (line.size() <= 75) {  // no fold needed, whatever its characters
        out.append(line).append("\r\n");
        return;
    }
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut short at the end of the text must not be counted past it.
        length = std::min(length, line.size() - i);
        // A three-byte character at width 74 would reach 77, so it moves whole to the next line.
        // The space that opens a continuation counts towards its 75 octets, hence width 1: 100
        // ASCII characters become 75, then a space and 25.
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        // The run of whole characters that still fits goes at once.
        std::size_t run = length;
        while (i + run < line.size() && width + run < 75 && static_cast<unsigned char>(line[i + run]) < 0x80) ++run;
        out.append(line.substr(i, run));
        width += run;
        i += run;
    }
    out += "\r\n";
}

// YYYYMMDD of a date number (zeros for one that has no date).
void appendDateDigits(std::string& out, uint16_t date) {
    std::optional<timeutil::CivilDate> parts = timeutil::partsOfDate(date);
    kit::appendZeroPadded(out, parts ? parts->year : 0, 4);
    kit::appendZeroPadded(out, parts ? parts->month : 0, 2);
    kit::appendZeroPadded(out, parts ? parts->day : 0, 2);
}

// HHMMSS of a time of day.
void appendTimeDigits(std::string& out, int32_t seconds) {
    if (seconds < 0 || seconds >= 100 * 3600) {  // never for a booking's times; as printf would
        kit::appendZeroPadded(out, seconds / 3600, 2);
        kit::appendZeroPadded(out, seconds / 60 % 60, 2);
        kit::appendZeroPadded(out, seconds % 60, 2);
        return;
    }
    // Below 100 hours each part has at most two digits, so six characters hold them all: 30600
    // gives 083000.
    const int parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    char text[6];
    for (int i = 0; i < 3; ++i) {
        text[2 * i] = static_cast<char>('0' + parts[i] / 10);
        text[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
    }
    out.append(text, sizeof text);
}

// tm counts years from 1900 and months from 0, hence the two additions: 0 seconds gives
// 19700101T000000Z.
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
// The UID after the hash of the location file's name and the booked day's digits: line and
// employee.
void appendUidEnd(std::string& out, const WeekBooking& booking) {
    out += "-L";
    kit::appendZeroPadded(out, booking.line, 2);
    out += "-E";
    kit::appendZeroPadded(out, booking.employeeCode, 3);
    out += "@tervalonplan";
}

std::string fileHash(std::string_view locationFile) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(locationFile)));
    return text;
}

}  // namespace

// The UID rests on file, date, line and employee but not on the times, so a shift whose hours
// change keeps its UID. appendEvent puts the same parts together from its kept pieces; the two
// must stay alike.
std::string bookingUid(const WeekBooking& booking) {
    std::string uid = fileHash(booking.locationFile) + "-";
    appendDateDigits(uid, booking.date);
    appendUidEnd(uid, booking);
    return uid;
}

// True when the frame will need a VTIMEZONE, whose range comes from the first and last booked
// dates. A caller that writes events as they come must then find those dates before making the
// writer.
bool CalendarWriter::needsBookedDays(const CalendarOptions& options) {
    icaltimezone* zone = zoneNamed(options.timeZone);
    return zone && zone != icaltimezone_get_utc_timezone();
}

CalendarWriter::CalendarWriter(const CalendarOptions& options, std::optional<BookedDays> bookedDays) {
    icaltimezone* zone = zoneNamed(options.timeZone);
    // An empty or unknown name falls back to UTC; the events then carry a Z instead of a TZID.
    if (!zone) zone = icaltimezone_get_utc_timezone();
    utc_ = zone == icaltimezone_get_utc_timezone();

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    if (!options.calendarName.empty()) {
        icalproperty* name = icalproperty_new_x(options.calendarName.c_str());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    if (!utc_ && bookedDays) {
        // A clone, because the zone's own component belongs to libical and is shared: cutting its
        // rules or renaming its TZID there would change it for every later user.
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        // Only the rules around the exported weeks: the zone's whole history helps nobody.
        icaltimezone_truncate_vtimezone(vtimezone, localTime(timeutil::addDays(bookedDays->first, -366), 0, nullptr),
                                        localTime(timeutil::addDays(bookedDays->last, 366), 0, nullptr), 1);
        // The plain IANA name as TZID, which calendars recognise, not libical's prefixed one.
        if (icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, options.timeZone.c_str());
        // The calendar owns the clone from here on.
        icalcomponent_add_component(calendar.get(), vtimezone);
    }
    // The calendar without events, cut before its end: the events go between.
    if (char* text = icalcomponent_as_ical_string_r(calendar.get())) {
        // The _r call hands over the memory, so it is freed below, but only after head_ and tail_
        // have copied their parts out of the view.
        std::string_view frame(text);
        const std::string_view ending = "END:VCALENDAR\r\n";
        std::size_t at = frame.rfind(ending);
        if (at == std::string_view::npos) at = frame.size();
        head_ = frame.substr(0, at);
        tail_ = frame.substr(at);
        free(text);
    }
    stampLine_ = "DTSTAMP:" + utcStamp(options.stampSeconds);
    // This must match the TZID set in the VTIMEZONE letter for letter, since calendars pair the
    // two by that text.
    zoneParameter_ = utc_ ? "" : ";TZID=" + options.timeZone;
}

// The events are written here rather than through libical, which takes three times the time a
// large week may take: each is a handful of properties, escaped and folded as the RFC says, and
// the tests read them back with libical's parser.
void CalendarWriter::appendEvent(std::string& out, const WeekBooking& b) {
    std::string& line = lineScratch_;
    out += "BEGIN:VEVENT\r\n";
    // The empty test makes the hash on the first call even if the file name equals the initial
    // hashedFile_.
    if (b.locationFile != hashedFile_ || fileHash_.empty()) {
        hashedFile_ = b.locationFile;
        fileHash_ = fileHash(b.locationFile);
    }
    line.assign("UID:").append(fileHash_).append("-").append(dateDigits(b.date));
    appendUidEnd(line, b);
    appendLine(out, line);
    appendLine(out, stampLine_);
    // For 4 March 2024 at 08:30 this gives DTSTART;TZID=Europe/Helsinki:20240304T083000, or
    // DTSTART:20240304T083000Z in UTC.
    line.assign("DTSTART").append(zoneParameter_).append(":").append(dateDigits(b.date)).append("T");
    appendTimeDigits(line, b.startSeconds);
    if (utc_) line += 'Z';
    appendLine(out, line);
    line.assign("DTEND").append(zoneParameter_).append(":");
    // A shift from 22:00 to 06:00 ends on the following date; with its own date DTEND would lie
    // before DTSTART.
    line.append(dateDigits(b.endsNextDay() ? timeutil::addDays(b.date, 1) : b.date)).append("T");
    appendTimeDigits(line, b.endSeconds);
    if (utc_) line += 'Z';
    appendLine(out, line);
    // The texts are a line's on each of its days: made once, then kept.
    if (textLines_.empty() || b.line != textsLine_ || b.jobNumber != textsJob_ || b.employeeCode != textsEmployee_ ||
        b.locationFile != textsFile_ || b.locationName != textsLocation_ || b.jobDescription != textsDescription_ ||
        b.employeeName != textsName_) {
        // These are all the values the three texts are made from. A further field used in them
        // must join the test above and this list, or events would show the text of an earlier
        // booking.
        textsLine_ = b.line;
        textsJob_ = b.jobNumber;
        textsEmployee_ = b.employeeCode;
        textsFile_ = b.locationFile;
        textsLocation_ = b.locationName;
        textsDescription_ = b.jobDescription;
        textsName_ = b.employeeName;
        textLines_.clear();
        // The texts are made whole, then escaped: their fixed parts have commas too.
        std::string text;
        if (b.jobDescription.empty()) text.assign("Job ").append(std::to_string(b.jobNumber));
        else text.assign(b.jobDescription);
        text.append(" at ").append(b.locationName);
        line.assign("SUMMARY:");
        appendEscapedText(line, text);
        appendLine(textLines_, line);
        line.assign("LOCATION:");
        appendEscapedText(line, b.locationName);
        appendLine(textLines_, line);
        text.assign(b.employeeName.empty() ? std::string_view("Unknown employee") : std::string_view(b.employeeName));
        text.append(" (employee ").append(std::to_string(b.employeeCode)).append("), schedule line ");
        text.append(std::to_string(b.line)).append(" of ").append(b.locationFile);
        line.assign("DESCRIPTION:");
        appendEscapedText(line, text);
        // Kept already escaped and folded, so later events can add it unchanged.
        appendLine(textLines_, line);
    }
    out += textLines_;
    out += "TRANSP:OPAQUE\r\nEND:VEVENT\r\n";
}

const std::string& CalendarWriter::dateDigits(uint16_t date) {
    // Dates share a slot when they differ by a multiple of the array's size, and the later one
    // replaces the earlier. The returned reference therefore holds only until another date takes
    // the slot; appendEvent copies it at once.
    DateDigits& slot = dateDigits_[date % dateDigits_.size()];
    if (slot.date != date || slot.digits.empty()) {
        slot.date = date;
        slot.digits.clear();
        appendDateDigits(slot.digits, date);
    }
    return slot.digits;
}

std::string icalOfBookings(const std::vector<WeekBooking>& bookings, const CalendarOptions& options) {
    std::optional<CalendarWriter::BookedDays> bookedDays;
    // Without bookings there is no range and the frame gets no VTIMEZONE, which no event would
    // refer to anyway.
    if (!bookings.empty()) {
        // The bookings need not be sorted by date, so both ends are searched for.
        const auto [first, last] = std::minmax_element(
            bookings.begin(), bookings.end(), [](const WeekBooking& a, const WeekBooking& b) { return a.date < b.date; });
        bookedDays = CalendarWriter::BookedDays{first->date, last->date};
    }
    CalendarWriter writer(options, bookedDays);
    std::string whole = writer.head();
    // 400 bytes an event is only an estimate that saves regrowing; longer events still fit.
    whole.reserve(whole.size() + bookings.size() * 400);
    for (const WeekBooking& b : bookings) writer.appendEvent(whole, b);
    return whole.append(writer.tail());
}

// Tries TZ, then /etc/timezone, then the target of /etc/localtime, and answers the first name
// found. An empty answer makes the calendar UTC.
std::string systemTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // TZ may start with a colon and hold a full path: ":/usr/share/zoneinfo/Europe/Helsinki"
        // gives "Europe/Helsinki". A path elsewhere still starts with a slash and is passed over
        // for the next source.
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        const std::string zoneinfo = "/usr/share/zoneinfo/";
        if (name.rfind(zoneinfo, 0) == 0) name = name.substr(zoneinfo.size());
        if (!name.empty() && name[0] != '/') return name;
    }
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line) && !trimmedLine(line).empty()) return trimmedLine(line);
    char target[512];
    // readlink writes no terminating zero, so the string is made from the length; it answers -1
    // when the path is missing or not a link.
    ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        std::string link(target, static_cast<std::size_t>(length));
        std::size_t at = link.find("zoneinfo/");
        // 9 is the length of "zoneinfo/", so what follows it is the zone's name, whether the link
        // is relative or absolute.
        if (at != std::string::npos) return link.substr(at + 9);
    }
    return {};
}

}  // namespace output
