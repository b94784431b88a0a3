/*
 * Writes the bookings, in the order given, as objects in one array of a single JSON document.
 * Texts go to the writer without conversion, so the document is UTF-8 only if the bookings' texts
 * are.
 */
#include "planning/json_export.h"

#include <cstdio>

#include "planning/candidate_rules.h"
#include "planning/json_documents.h"
#include "planning/json_writer.h"
#include "timeutil/dates.h"

namespace output {

namespace {
// Takes seconds of zero or more and wraps at 24 hours: 90000 is 25 hours and gives 01:00, 86400
// gives 00:00. Odd seconds are dropped.
std::string clock24(int32_t seconds) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60);
    return text;
}
}  // namespace

std::string jsonOfBookings(const std::vector<WeekBooking>& bookings) {
    planning::JsonWriter json;
    json.beginObject().key("bookings").beginArray();
    for (const WeekBooking& b : bookings) {
        json.beginObject().key("date").value(planning::isoDate(b.date));
        json.key("weekday").value(planning::dayAbbreviation(timeutil::weekdayOf(b.date)));
        json.key("location_file").value(b.locationFile).key("location").value(b.locationName);
        json.key("line").value(b.line).key("job").value(b.jobNumber).key("job_description").value(b.jobDescription);
        json.key("employee_code").value(int{b.employeeCode}).key("employee_name");
        if (b.employeeName.empty())
            json.null();
        else
            json.value(b.employeeName);
        // The wrapped end alone can look earlier than the start; ends_next_day tells a script how
        // to read it.
        json.key("start").value(clock24(b.startSeconds)).key("end").value(clock24(b.endSeconds));
        json.key("ends_next_day").value(b.endsNextDay()).key("hours").hours(b.lengthSeconds()).endObject();
    }
    json.endArray().endObject();
    return json.text();
}

}  // namespace output
