/*
 * Turns the schedule lines of a location's week into bookings. forEachBookedDay does the filtering
 * and hands over numbers only; forEachWeekBooking runs on top of it and adds the names and
 * descriptions; weekBookings collects copies of those in a vector. The rule for what counts as
 * booked therefore stands in one place, and the three agree on the rows and their order.
 */
#include "rules/week_bookings.h"

#include <array>

#include "base/cp437.h"
#include "base/text.h"
#include "timeutil/dates.h"
#include "timeutil/durations.h"

namespace output {

namespace {
// Stored texts are CP437; what the exports write is UTF-8.
std::string trimmed(std::string_view cp437) {
    // Only the space character is trimmed, and a text of nothing but spaces comes back empty,
    // which callers test for.
    std::string text = kit::cp437ToUtf8(cp437);
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string nameOfFile(const std::string& file) {
    // The last dot counts: "A.B.LOC" gives "A.B", and a name without a dot is kept whole.
    std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

int32_t WeekBooking::lengthSeconds() const {
    // From 22:00 to 06:00 is 21600 + 86400 - 79200 = 28800 seconds, eight hours. Equal times give
    // 0, not a full day.
    return endsNextDay() ? endSeconds + timeutil::kSecondsPerDay - startSeconds : endSeconds - startSeconds;
}

std::string readableName(const records::EmployeeRecord& employee) {
    std::string name = trimmed(employee.firstName);
    std::string middle = trimmed(employee.middleInitial);
    std::string last = trimmed(employee.lastName);
    // The blank goes in only when something stands before it, so a missing first name leaves no
    // leading blank: "Q" and "Smith" give "Q. Smith".
    if (!middle.empty()) name += (name.empty() ? "" : " ") + middle + ".";
    if (!last.empty()) name += (name.empty() ? "" : " ") + last;
    return name;
}

void forEachBookedDay(const records::LocationRecord& location, const std::function<void(const BookedDay&)>& visit) {
    if (location.weekStartDate == 0 || location.weekStartDate == timeutil::kNoDate) return;
    timeutil::ClockReader starts, ends;
    for (int number = 1; number <= records::kScheduleLineCount; ++number) {
        const records::ScheduleLine& line = location.line(number);
        if (line.jobNumber == records::kNoJob || line.employeeCode < records::kLowestEmployeeCode) continue;
        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            int32_t start = starts.secondsOf(line.start(day));
            int32_t end = ends.secondsOf(line.end(day));
            // Both times must be readable; a day with only one of them is no booking.
            if (start == timeutil::kInvalidTime || end == timeutil::kInvalidTime) continue;
            // Day 1 is the start date itself, so day 7 lies six days after it.
            timeutil::DateNumber date = timeutil::addDays(location.weekStartDate, day - 1);
            if (date == timeutil::kNoDate) continue;
            visit(BookedDay{number, day, date, line.employeeCode, start, end});
        }
    }
}

void forEachWeekBooking(const records::LocationRecord& location, const std::string& locationFile,
                        const EmployeeFinder& find, const std::function<void(const WeekBooking&)>& visit) {
    // One booking is filled, and only its day changes along a line: the texts are made once a line.
    WeekBooking booking;
    booking.locationFile = locationFile;
    booking.locationName = trimmed(location.locationName);
    if (booking.locationName.empty() || booking.locationName == records::kNoLocationName)
        booking.locationName = nameOfFile(locationFile);
    booking.weekStartDate = location.weekStartDate;
    // Lines count from 1, so 0 matches none and the first booked day makes its texts.
    int textsOfLine = 0;
    // Lines share their jobs: each job's description is made once.
    std::array<std::optional<std::string>, records::kJobSlotCount> descriptions;
    forEachBookedDay(location, [&](const BookedDay& day) {
        // The days of a line arrive together, so a line with five booked days costs one employee
        // lookup, and a line with none costs no lookup.
        if (day.line != textsOfLine) {
            const records::ScheduleLine& line = location.line(day.line);
            const records::EmployeeRecord* employee = find ? find(line.employeeCode) : nullptr;
            booking.line = day.line;
            booking.jobNumber = line.jobNumber;
            // A number past the slots is cached under 0, which keeps at() from throwing.
            std::optional<std::string>& description = descriptions.at(line.jobNumber < descriptions.size() ? line.jobNumber : 0);
            if (!description) description = trimmed(location.jobOf(line).description);
            booking.jobDescription = *description;
            booking.employeeCode = line.employeeCode;
            // The employee pointer is not used after this, so a finder may reuse its record on the
            // next call.
            booking.employeeName = employee ? readableName(*employee) : std::string();
            textsOfLine = day.line;
        }
        booking.date = day.date;
        booking.dayNumber = day.day;
        booking.startSeconds = day.startSeconds;
        booking.endSeconds = day.endSeconds;
        visit(booking);
    });
}

std::vector<WeekBooking> weekBookings(const records::LocationRecord& location, const std::string& locationFile,
                                      const EmployeeLookup& lookup) {
    std::vector<WeekBooking> bookings;
    std::optional<records::EmployeeRecord> found;
    auto find = [&](int16_t code) -> const records::EmployeeRecord* {
        // The record lives in found, outside the lambda, so the returned pointer holds until the
        // next lookup overwrites it.
        found = lookup ? lookup(code) : std::nullopt;
        return found ? &*found : nullptr;
    };
    // The copy is needed: the booking handed over is filled again for the next day.
    forEachWeekBooking(location, locationFile, find, [&](const WeekBooking& booking) { bookings.push_back(booking); });
    return bookings;
}

}  // namespace output
