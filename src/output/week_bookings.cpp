/*
 * Flattens a location's week into one row per booked line and day. weekBookings() walks lines and
 * then days, drops what has no job, employee, date or pair of times, and copies everything a row
 * needs into it, so that rows stand alone. Stored texts pass through trimmed() on their way into a
 * row. Nothing is kept between calls.
 */
#include "output/week_bookings.h"

#include "kit/cp437.h"
#include "kit/dates.h"
#include "kit/text.h"
#include "timeutil/durations.h"

namespace output {

namespace {
// Stored texts are CP437; what the exports write is UTF-8.
std::string trimmed(std::string_view cp437) {
    std::string text = kit::cp437ToUtf8(cp437);
    // Only blanks are cut. A field of nothing but blanks becomes empty, which is how the callers
    // recognise a missing part.
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string nameOfFile(const std::string& file) {
    // Cuts at the last dot: "STORE.LOC" gives "STORE", and "A.B.LOC" gives "A.B".
    std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

int32_t WeekBooking::lengthSeconds() const {
    // From 22:00 (79200) to 06:00 (21600) is 21600 + 86400 - 79200 = 28800 seconds, 8 hours. Equal
    // times give 0, not a full day.
    return endsNextDay() ? endSeconds + kit::kSecondsPerDay - startSeconds : endSeconds - startSeconds;
}

std::string readableName(const records::EmployeeRecord& employee) {
    std::string name = trimmed(employee.firstName);
    std::string middle = trimmed(employee.middleInitial);
    std::string last = trimmed(employee.lastName);
    // The separating blank is added only when something stands before it, so a missing first name
    // leaves no leading blank.
    if (!middle.empty()) name += (name.empty() ? "" : " ") + middle + ".";
    if (!last.empty()) name += (name.empty() ? "" : " ") + last;
    return name;
}

std::vector<WeekBooking> weekBookings(const records::LocationRecord& location, const std::string& locationFile,
                                      const EmployeeLookup& lookup) {
    std::vector<WeekBooking> bookings;
    if (location.weekStartDate == 0 || location.weekStartDate == kit::kNoDate) return bookings;
    std::string locationName = trimmed(location.locationName);
    // The record's placeholder for an unnamed location counts as no name, like a blank field.
    if (locationName.empty() || locationName == records::kNoLocationName) locationName = nameOfFile(locationFile);

    for (int number = 1; number <= records::kScheduleLineCount; ++number) {
        const records::ScheduleLine& line = location.line(number);
        if (line.jobNumber == records::kNoJob || line.employeeCode < records::kLowestEmployeeCode) continue;
        // Asked once per line. A code nobody has still yields bookings, with an empty
        // employeeName.
        std::optional<records::EmployeeRecord> employee = lookup ? lookup(line.employeeCode) : std::nullopt;
        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            int32_t start = timeutil::secondsOfDay(line.start(day));
            int32_t end = timeutil::secondsOfDay(line.end(day));
            // One readable time is not enough: a day needs both its start and its end.
            if (start == kit::kInvalidTime || end == kit::kInvalidTime) continue;
            // Day 1 is the week start itself, so day 7 lies 6 days after it. A day without a valid
            // date is left out.
            kit::DateNumber date = kit::addDays(location.weekStartDate, day - 1);
            if (date == kit::kNoDate) continue;
            WeekBooking booking;
            booking.locationFile = locationFile;
            booking.locationName = locationName;
            booking.weekStartDate = location.weekStartDate;
            booking.date = date;
            booking.dayNumber = day;
            booking.line = number;
            booking.jobNumber = line.jobNumber;
            booking.jobDescription = trimmed(location.jobOf(line).description);
            booking.employeeCode = line.employeeCode;
            if (employee) booking.employeeName = readableName(*employee);
            booking.startSeconds = start;
            booking.endSeconds = end;
            bookings.push_back(std::move(booking));
        }
    }
    return bookings;
}

}  // namespace output
