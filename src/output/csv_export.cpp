/*
 * Builds the whole CSV text in memory, starting from the header and adding one row per booking in
 * the order given. Each value is first formatted as text and then passes through csvField, so
 * names with commas or quotes cannot shift the columns. An empty list gives the header alone.
 */
#include "output/csv_export.h"

#include <cstdio>

#include "kit/dates.h"

namespace output {

namespace {
constexpr const char* kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// A date that has no calendar parts gives an empty field, and the row is still written.
std::string isoDate(uint16_t date) {
    std::optional<kit::CivilDate> parts = kit::partsOfDate(date);
    if (!parts) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
    return text;
}

// Seconds past the minute are dropped: 30600 gives 08:30, and 86400 would give 24:00, not 00:00.
std::string clock24(int32_t seconds) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 3600, seconds / 60 % 60);
    return text;
}

std::string hours(int32_t seconds) {
    // Whole minutes as hours with two decimals, rounded half up, without floating point.
    int32_t minutes = seconds / 60;
    // The 30 is half the divisor, which makes the integer division round: 500 minutes give 50030 /
    // 60 = 833, printed as 8.33, and 520 give 867, printed as 8.67.
    int32_t hundredths = (minutes * 100 + 30) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}
}  // namespace

std::string csvHeader() { return "date,weekday,location,job,employee code,employee name,start,end,hours\r\n"; }

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the text is written twice: 5" pipe becomes "5"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvOfBookings(const std::vector<WeekBooking>& bookings) {
    std::string csv = csvHeader();
    for (const WeekBooking& b : bookings) {
        int weekday = kit::weekdayOf(b.date);
        // The order must match the names in csvHeader, as nothing checks it. A weekday outside 1
        // to 7 becomes an empty field instead of an index past the table.
        const std::string fields[] = {isoDate(b.date),
                                      weekday >= 1 && weekday <= 7 ? kWeekdays[weekday - 1] : "",
                                      b.locationName,
                                      b.jobDescription,
                                      std::to_string(b.employeeCode),
                                      b.employeeName,
                                      clock24(b.startSeconds),
                                      clock24(b.endSeconds),
                                      hours(b.lengthSeconds())};
        bool first = true;
        for (const std::string& field : fields) {
            if (!first) csv += ',';
            csv += csvField(field);
            first = false;
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace output
