#include "output/ical_export.h"

#include <libical/ical.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "kit/dates.h"

namespace output {

namespace {
constexpr const char* kProductId = "-//Tervalonplan//Weekly schedule//EN";

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= static_cast<unsigned char>(std::toupper(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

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

icaltimezone* zoneNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return icaltimezone_get_builtin_timezone(name.c_str());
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
    if (!utc && !bookings.empty()) {
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        // Only the rules around the exported weeks: the zone's whole history helps nobody.
        icaltimetype from = localTime(kit::addDays(bookings.front().date, -366), 0, nullptr);
        icaltimetype to = localTime(kit::addDays(bookings.back().date, 366), 0, nullptr);
        for (const WeekBooking& b : bookings) {
            if (icaltime_compare(localTime(kit::addDays(b.date, -366), 0, nullptr), from) < 0)
                from = localTime(kit::addDays(b.date, -366), 0, nullptr);
            if (icaltime_compare(localTime(kit::addDays(b.date, 366), 0, nullptr), to) > 0)
                to = localTime(kit::addDays(b.date, 366), 0, nullptr);
        }
        icaltimezone_truncate_vtimezone(vtimezone, from, to, 1);
        // The plain IANA name as TZID, which calendars recognise, not libical's prefixed one.
        if (icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, options.timeZone.c_str());
        icalcomponent_add_component(calendar.get(), vtimezone);
    }

    icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(options.stampSeconds), 0,
                                                       icaltimezone_get_utc_timezone());
    for (const WeekBooking& b : bookings) {
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(bookingUid(b).c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));

        icaltimetype start = localTime(b.date, b.startSeconds, zone);
        icaltimetype end = localTime(b.endsNextDay() ? kit::addDays(b.date, 1) : b.date, b.endSeconds, zone);
        icalproperty* dtstart = icalproperty_new_dtstart(start);
        icalproperty* dtend = icalproperty_new_dtend(end);
        if (!utc) {
            icalproperty_add_parameter(dtstart, icalparameter_new_tzid(options.timeZone.c_str()));
            icalproperty_add_parameter(dtend, icalparameter_new_tzid(options.timeZone.c_str()));
        }
        icalcomponent_add_property(event, dtstart);
        icalcomponent_add_property(event, dtend);

        std::string summary = (b.jobDescription.empty() ? std::string("Job ") + std::to_string(b.jobNumber) : b.jobDescription) +
                              " at " + b.locationName;
        icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
        icalcomponent_add_property(event, icalproperty_new_location(b.locationName.c_str()));
        std::string who = b.employeeName.empty() ? "Unknown employee" : b.employeeName;
        std::string description = who + " (employee " + std::to_string(b.employeeCode) + "), schedule line " +
                                  std::to_string(b.line) + " of " + b.locationFile;
        icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
        icalcomponent_add_component(calendar.get(), event);
    }
    const char* text = icalcomponent_as_ical_string(calendar.get());
    return text ? std::string(text) : std::string();
}

std::string systemTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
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
        std::string link(target, static_cast<std::size_t>(length));
        std::size_t at = link.find("zoneinfo/");
        if (at != std::string::npos) return link.substr(at + 9);
    }
    return {};
}

}  // namespace output
