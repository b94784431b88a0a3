/*
 * Turns the candidates for a line and the week's hours into JSON text, each through one chain of
 * calls on a JsonWriter, in the order the members are to appear. Both documents carry the week's
 * date, which goes through isoDate and comes out as null when it names no day. Names and reasons
 * pass through cp437ToUtf8 first, because the writer copies bytes from 0x80 up as they are.
 * Nothing is shared between calls: each function has its own writer and returns its text.
 */
#include "planning/json_documents.h"

#include <cstdio>

#include "base/cp437.h"
#include "planning/json_writer.h"
#include "timeutil/dates.h"

namespace planning {

std::string isoDate(uint16_t date) {
    // Zero is turned away before partsOfDate is asked, so it gives the same empty text as a number
    // with no date.
    const std::optional<timeutil::CivilDate> parts = date == 0 ? std::nullopt : timeutil::partsOfDate(date);
    if (!parts) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
    return text;
}

namespace {
// Call it right after a key: it writes exactly one value, the quoted date or null.
void dateValue(JsonWriter& json, uint16_t date) {
    const std::string text = isoDate(date);
    if (text.empty())
        json.null();
    else
        json.value(text);
}
}  // namespace

std::string candidatesJson(const std::string& locationFile, uint16_t weekStart, int line, int job, int day,
                           std::span<const Candidate> candidates) {
    JsonWriter json;
    json.beginObject().key("location").value(kit::cp437ToUtf8(locationFile)).key("week_start");
    dateValue(json, weekStart);
    json.key("line").value(line).key("job").value(job).key("day");
    // Day 0 means no single day was asked for; any other day goes out as its number.
    if (day == 0)
        json.null();
    else
        json.value(day);
    json.key("candidates").beginArray();
    for (const Candidate& c : candidates) {
        json.beginObject().key("code").value(int{c.code}).key("name").value(kit::cp437ToUtf8(c.name));
        json.key("able").value(c.able).key("reason");
        // An able candidate gets null even if its reason holds text.
        if (c.able)
            json.null();
        else
            json.value(kit::cp437ToUtf8(c.reason));
        // Seconds go in and hours come out: 27000 is written as 7.50.
        json.key("hours_booked").hours(c.bookedSeconds).key("preference").value(int{c.preference}).endObject();
    }
    json.endArray().endObject();
    return json.text();
}

std::string weekHoursJson(uint16_t weekStart, std::span<const std::string> locationFiles, const WeekHours& hours) {
    JsonWriter json;
    json.beginObject().key("week_start");
    dateValue(json, weekStart);
    json.key("locations").beginArray();
    for (const std::string& file : locationFiles) json.value(kit::cp437ToUtf8(file));
    json.endArray().key("employees").beginArray();
    for (const EmployeeHours& row : hours.rows) {
        json.beginObject().key("code").value(int{row.code}).key("name");
        if (row.name.empty())
            json.null();
        else
            json.value(kit::cp437ToUtf8(row.name));
        json.key("days").beginArray();
        for (int32_t seconds : row.daySeconds) json.hours(seconds);
        json.endArray().key("week_hours").hours(row.weekSeconds).key("available_hours").hours(row.availableSeconds);
        json.key("over_available").value(row.overAvailable).key("booked_on_days_off").beginArray();
        for (int d : row.bookedOnDaysOff) json.value(dayAbbreviation(d));
        json.endArray().endObject();
    }
    json.endArray().key("spread").beginObject().key("employees").value(hours.spread.counted);
    json.key("fewest").hours(hours.spread.fewest).key("most").hours(hours.spread.most);
    json.key("mean").hours(hours.spread.meanSeconds).endObject().endObject();
    return json.text();
}

}  // namespace planning
