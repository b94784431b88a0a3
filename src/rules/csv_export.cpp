#include "rules/csv_export.h"

#include "base/text.h"
#include "timeutil/dates.h"
#include "timeutil/days.h"

namespace output {

namespace {

void appendIsoDate(std::string& out, uint16_t date) {
    std::optional<timeutil::CivilDate> parts = timeutil::partsOfDate(date);
    if (!parts) return;
    kit::appendZeroPadded(out, parts->year, 4);
    out += '-';
    kit::appendZeroPadded(out, parts->month, 2);
    out += '-';
    kit::appendZeroPadded(out, parts->day, 2);
}

// "start,end,hours" of a booking, with its CRLF: HH:MM twice, then the time worked as hours
// with two decimals (whole minutes, rounded half up, without floating point).
void appendTimes(std::string& out, int32_t startSeconds, int32_t endSeconds, int32_t lengthSeconds) {
    const int32_t hundredths = (lengthSeconds / 60 * 100 + 30) / 60;
    const int32_t hours = hundredths / 100;
    auto plain = [](int32_t seconds) { return seconds >= 0 && seconds < 100 * 3600; };
    if (!plain(startSeconds) || !plain(endSeconds) || hundredths < 0 || hours > 99) {
        // Never so for a booking's times; written as printf would.
        for (int32_t seconds : {startSeconds, endSeconds}) {
            kit::appendZeroPadded(out, seconds / 3600, 2);
            out += ':';
            kit::appendZeroPadded(out, seconds / 60 % 60, 2);
            out += ',';
        }
        kit::appendZeroPadded(out, hours, 1);
        out += '.';
        kit::appendZeroPadded(out, hundredths % 100, 2);
        out += "\r\n";
        return;
    }
    // Made in a buffer and added at once: this is the part of a row made anew for each.
    char text[24];
    std::size_t at = 0;
    auto digits = [&](int value, bool leadingZero) {
        if (leadingZero || value >= 10) text[at++] = static_cast<char>('0' + value / 10);
        text[at++] = static_cast<char>('0' + value % 10);
    };
    for (int32_t seconds : {startSeconds, endSeconds}) {
        digits(seconds / 3600, true);
        text[at++] = ':';
        digits(seconds / 60 % 60, true);
        text[at++] = ',';
    }
    digits(hours, false);
    text[at++] = '.';
    digits(hundredths % 100, true);
    text[at++] = '\r';
    text[at++] = '\n';
    out.append(text, at);
}

bool needsQuotes(std::string_view text) {
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void appendField(std::string& out, std::string_view text) {
    if (!needsQuotes(text)) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}
}  // namespace

std::string csvHeader() { return "date,weekday,location,job,employee code,employee name,start,end,hours\r\n"; }

std::string csvField(std::string_view text) {
    std::string field;
    appendField(field, text);
    return field;
}

void CsvWriter::appendRow(std::string& out, const WeekBooking& b) {
    // A week has seven dates and a line the same texts on each of its days: what repeats from
    // the row before is kept made.
    DatePart& day = dates_[b.date % dates_.size()];
    if (b.date != day.date || day.text.empty()) {
        day.date = b.date;
        day.text.clear();
        appendIsoDate(day.text, b.date);
        day.text += ',';
        day.text += timeutil::dayName(timeutil::weekdayOf(b.date));
        day.text += ',';
    }
    if (textsPart_.empty() || b.locationName != locationName_ || b.jobDescription != jobDescription_ ||
        b.employeeCode != employeeCode_ || b.employeeName != employeeName_) {
        locationName_ = b.locationName;
        jobDescription_ = b.jobDescription;
        employeeCode_ = b.employeeCode;
        employeeName_ = b.employeeName;
        textsPart_.clear();
        appendField(textsPart_, b.locationName);
        textsPart_ += ',';
        appendField(textsPart_, b.jobDescription);
        textsPart_ += ',';
        kit::appendZeroPadded(textsPart_, b.employeeCode, 1);
        textsPart_ += ',';
        appendField(textsPart_, b.employeeName);
        textsPart_ += ',';
    }
    out += day.text;
    out += textsPart_;
    appendTimes(out, b.startSeconds, b.endSeconds, b.lengthSeconds());
}

std::string csvOfBookings(const std::vector<WeekBooking>& bookings) {
    std::string csv = csvHeader();
    CsvWriter writer;
    for (const WeekBooking& b : bookings) writer.appendRow(csv, b);
    return csv;
}

}  // namespace output
