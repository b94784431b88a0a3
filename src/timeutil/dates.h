// Dates and times: date numbers and date pictures, seconds of day and time pictures, weekdays,
// time differences and time addition, and "now" through a replaceable clock.
//
// A date number counts days from 1 January 1900 (day 0, a Monday) and fits 16 bits; 65535
// means no date, so the last date is 5 June 2079. Two-digit years are 19xx.
//
// A date picture ("Mm/dd/yy") marks the month, day and year places with m, d and y in either
// case; a time picture ("hh:mmt") marks hours, minutes, seconds and the a/p letter with h, m, s
// and t. Every other character stands for itself. A run of one letter takes its number
// right-aligned (the last digits when it is longer than the run); places it does not reach are
// "0" under a lower-case letter and blank under an upper-case one.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace timeutil {

using DateNumber = uint16_t;
constexpr DateNumber kNoDate = 65535;
constexpr DateNumber kLastDate = 65534;
constexpr int32_t kInvalidTime = -1;
constexpr int32_t kSecondsPerDay = 86400;
constexpr std::string_view kTimePicture = "hh:mmt";

struct CivilDate {
    int year = 1900, month = 1, day = 1;
    bool operator==(const CivilDate&) const = default;
};

struct LocalDateTime {
    CivilDate date;
    int hour = 0, minute = 0, second = 0;
};

// The clock "now" comes from. Empty: the system's local time. Tests set a fixed one.
using NowSource = std::function<LocalDateTime()>;
void setNowSource(NowSource source);
LocalDateTime now();
DateNumber today();        // kNoDate when the clock is outside the date range
int32_t secondsNow();      // seconds since midnight

bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 0 for a month outside 1..12
// kNoDate unless the parts form a real date from 1 January 1900 to 5 June 2079.
DateNumber dateFromParts(int year, int month, int day);
std::optional<CivilDate> partsOfDate(DateNumber date);  // empty for kNoDate
// Day number of the week: 1 Monday ... 7 Sunday; 0 for kNoDate.
int weekdayOf(DateNumber date);
// date + days, or kNoDate when either is out of range.
DateNumber addDays(DateNumber date, int days);
// The Monday of the week that holds date (date itself on a Monday); kNoDate stays kNoDate.
DateNumber mondayOnOrBefore(DateNumber date);

// The date written into the picture; kNoDate gives the picture with its letter places blank.
std::string dateToString(DateNumber date, std::string_view picture);
// Reads text written in picture: exactly the picture's length; under each run the digits,
// blanks left out, make its number (none counts 0); other characters there make the text
// unreadable. Year 0 is the current year, a year below 100 is 19xx. kNoDate when unreadable or
// not a real date.
DateNumber dateFromString(std::string_view text, std::string_view picture);
// dateFromString for a date the user types: a picture with a year of fewer than four places
// takes that year in the century that puts it nearest to today (at most 50 years ahead, 49
// back), so that "12/28/26" typed in 2026 is 28 December 2026, not 1926.
DateNumber dateFromStringNearToday(std::string_view text, std::string_view picture);
// True for an entry that deliberately gives no date: "00/00/00", or a text of the picture's
// length whose letter places hold only zeros and blanks.
bool isNoDateEntry(std::string_view text, std::string_view picture);

// Seconds of day from a time text: the text must have the picture's length; hours and minutes
// (and seconds, when the picture has them) must hold digits, blanks left out. Under "t": "a",
// "A" or a blank mean before noon, hour 12 becoming 0; "p" or "P" add 12 to the hours 1 to 11.
// An hour above 23, minutes or seconds above 59, or any other character give kInvalidTime.
int32_t timeFromString(std::string_view text, std::string_view picture);
// The time written into the picture (12-hour with a/p when it has a "t"); an invalid time
// gives the picture with its letter places blank.
std::string timeToString(int32_t secondsOfDay, std::string_view picture);

struct Elapsed {
    int32_t hours = 0, minutes = 0, seconds = 0;
    bool operator==(const Elapsed&) const = default;
};
// |t2 - t1| split into hours, minutes and seconds; it does not wrap over midnight.
Elapsed timeDifference(int32_t t1, int32_t t2);
// secondsOfDay plus the hours (taken modulo 24 first), minutes and seconds, modulo one day.
int32_t addTime(int32_t secondsOfDay, int32_t hours, int32_t minutes, int32_t seconds);

}  // namespace timeutil
