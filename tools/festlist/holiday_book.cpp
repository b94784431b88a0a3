/*
 * Converts holidays between file keys, days of the year and text, and does the list work on keys:
 * adding, removing, sorting and checking. monthDayOfKey and keyOf are the two directions that the
 * rest builds on. A typed day goes through parseHoliday to a key, and a key goes through
 * formatHoliday and holidayName to the screen. The functions work on the values passed in; they
 * open no file and show no message, but hand back problem texts for the caller to show.
 */
#include "holiday_book.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "timeutil/dates.h"

namespace festlist {

namespace {

constexpr std::size_t kMessageWidth = 41;  // as wide as the program's own messages
constexpr const char* kPressEsc = "Press <Esc>";
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// The order here is the order of the pick list. holidayName searches the same table, so an entry
// added here also gets its name in the main list.
constexpr CommonHoliday kCommon[] = {
    {"New Year's Day", {1, 1}},  {"Epiphany", {1, 6}},         {"Labour Day", {5, 1}},
    {"Independence Day", {7, 4}}, {"Assumption Day", {8, 15}}, {"All Saints' Day", {11, 1}},
    {"Veterans Day", {11, 11}},   {"Christmas Eve", {12, 24}}, {"Christmas Day", {12, 25}},
    {"Boxing Day", {12, 26}},     {"New Year's Eve", {12, 31}},
};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool hasPlace(std::string_view picture, char letter) {
    return std::any_of(picture.begin(), picture.end(), [letter](char c) { return lower(c) == letter; });
}

// The order in which the picture's month, day and year places come.
std::vector<char> placeOrder(std::string_view picture) {
    // A letter counts at its first appearance, in either case: both mm/dd/yy and MM/DD/YYYY give
    // m, d, y.
    std::vector<char> order;
    for (char c : picture) {
        char l = lower(c);
        if ((l == 'm' || l == 'd' || l == 'y') && std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
    }
    return order;
}

// A factor of 32 keeps the months apart: 31 January is 63 and 1 February is 65. Keys that name no
// day get 1000 plus the key, while 31 December is 415.
int sortValue(HolidayKey key) {
    std::optional<MonthDay> day = monthDayOfKey(key);
    return day ? day->month * 32 + day->day : 1000 + key;
}

}  // namespace

// Cuts the year and one side's separators out of the picture: mm/dd/yy becomes mm/dd, yy-mm-dd
// becomes mm-dd and dd/yy/mm becomes dd/mm. A picture without a month or a day is replaced by
// mm/dd.
std::string dayMonthPicture(std::string_view datePicture) {
    if (!hasPlace(datePicture, 'm') || !hasPlace(datePicture, 'd')) return "mm/dd";
    std::string picture(datePicture);
    size_t first = picture.find_first_of("yY");
    if (first == std::string::npos) return picture;
    size_t last = picture.find_last_of("yY");
    auto isSeparator = [&](size_t i) { return i < picture.size() && !std::isalpha(static_cast<unsigned char>(picture[i])); };
    size_t from = first, to = last + 1;
    if (to < picture.size()) {
        while (isSeparator(to)) ++to;  // the year leads or stands inside: take the separator after it
    } else {
        while (from > 0 && isSeparator(from - 1)) --from;  // the year ends it: take the separator before it
    }
    picture.erase(from, to - from);
    return picture;
}

std::optional<MonthDay> monthDayOfKey(HolidayKey key) {
    // Keys are dates in 1900, which was not a leap year, so 29 February has a key of its own and
    // must be tested before the date is taken apart.
    if (key == records::kNoDateHolidayKey) return MonthDay{2, 29};
    std::optional<timeutil::CivilDate> date = timeutil::partsOfDate(key);
    if (!date || date->year != 1900) return std::nullopt;
    return MonthDay{date->month, date->day};
}

HolidayKey keyOf(MonthDay day) { return records::holidayKey(day.month, day.day); }

std::string formatHoliday(HolidayKey key, std::string_view dayMonthPicture) {
    std::optional<MonthDay> day = monthDayOfKey(key);
    // 2000 has every day of the year; the picture shows no year.
    return timeutil::dateToString(day ? timeutil::dateFromParts(2000, day->month, day->day) : timeutil::kNoDate, dayMonthPicture);
}

std::string pressEsc(std::string_view text) {
    std::string message(text);
    const size_t tail = std::string_view(kPressEsc).size();
    // Dots fill the message to 41 characters: "Data directory is read-only" has 27 and the tail
    // 11, which leaves 3 dots. A text of more than 28 characters gets two dots and runs wider.
    message += message.size() + 2 + tail <= kMessageWidth ? std::string(kMessageWidth - tail - message.size(), '.') : "..";
    return message + kPressEsc;
}

TypedHoliday parseHoliday(std::string_view text, std::string_view datePicture, int currentYear) {
    const std::string picture = dayMonthPicture(datePicture);
    std::vector<int> numbers;
    std::string digits;
    auto endNumber = [&] {
        // More than four digits become 99999, which fails the month, day and year checks alike and
        // spares stoi a number too large for an int.
        if (!digits.empty()) numbers.push_back(digits.size() > 4 ? 99999 : std::stoi(digits));
        digits.clear();
    };
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else endNumber();
    }
    endNumber();
    TypedHoliday typed;
    // Three numbers are read in the order of the full picture, two in the order without the year.
    // If the picture has no year place, three numbers do not match it and are refused below.
    std::vector<char> order = placeOrder(numbers.size() == 3 ? datePicture : std::string_view(picture));
    if ((numbers.size() != 2 && numbers.size() != 3) || order.size() != numbers.size()) {
        typed.problem = pressEsc("Type the day as " + picture);
        return typed;
    }
    int month = 0, day = 0, year = 0;
    for (size_t i = 0; i < order.size(); ++i) (order[i] == 'm' ? month : order[i] == 'd' ? day : year) = numbers[i];
    if (month < 1 || month > 12) {
        typed.problem = pressEsc("There is no month " + std::to_string(month));
        return typed;
    }
    const std::string monthName = kMonthNames[month - 1];
    if (numbers.size() == 3) {
        if (year < 100) {
            // The century that puts a two-place year nearest to now, as the program reads dates.
            year += currentYear - currentYear % 100;
            // Keeps the year from 49 before to 50 after the current one. In 2026, 80 first gives
            // 2080, which is past 2076 and becomes 1980.
            if (year > currentYear + 50) year -= 100;
            // The other direction: in 1999, 05 first gives 1905, which is before 1950 and becomes
            // 2005.
            if (year < currentYear - 49) year += 100;
        }
        if (year < 1900 || year > 2079) {
            typed.problem = pressEsc("The year must be 1900-2079");
            return typed;
        }
        // Uses the typed year's own month length, so 29 February 2027 is refused. Without a year,
        // the check below uses the leap year 2000 and accepts 29 February.
        if (day < 1 || day > timeutil::daysInMonth(year, month)) {
            typed.problem = pressEsc(monthName + " " + std::to_string(year) + " has no day " + std::to_string(day));
            return typed;
        }
    } else if (day < 1 || day > timeutil::daysInMonth(2000, month)) {
        typed.problem = pressEsc(monthName + " has no day " + std::to_string(day));
        return typed;
    }
    // The year has served for checking and is dropped here; the key holds the month and day.
    typed.key = keyOf({month, day});
    return typed;
}

HolidayFileCheck checkHolidayFile(std::span<const uint8_t> bytes) {
    HolidayFileCheck check;
    // Only the keys that are days are listed: a garbage file shows what can be read of it, not
    // rows of keys that name no day.
    std::optional<HolidayKey> firstBad;
    // Bad keys are left out of the list, and the first one is remembered for the message.
    for (HolidayKey key : records::decodeHolidayFile(bytes)) {
        if (monthDayOfKey(key)) check.keys.push_back(key);
        else if (!firstBad) firstBad = key;
    }
    // An odd size is reported ahead of a bad key. The readable keys are returned in both cases, so
    // a caller must look at problem and not at whether keys is empty.
    if (bytes.size() % records::kHolidayRecordSize != 0) check.problem = pressEsc("TERVA.HOL has an odd size");
    else if (firstBad) check.problem = pressEsc("TERVA.HOL: bad key " + std::to_string(*firstBad));
    return check;
}

// A key already present leaves the list as it was, so adding twice makes no duplicate.
std::vector<HolidayKey> withHoliday(std::vector<HolidayKey> keys, HolidayKey key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    return keys;
}

std::vector<HolidayKey> withoutHoliday(std::vector<HolidayKey> keys, HolidayKey key) {
    // Removes every copy of the key, so a day stored twice in the file is gone after one deletion.
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    return keys;
}

std::vector<HolidayKey> inCalendarOrder(std::vector<HolidayKey> keys) {
    std::sort(keys.begin(), keys.end(), [](HolidayKey a, HolidayKey b) { return sortValue(a) < sortValue(b); });
    // unique drops neighbours only, so it relies on the sort having put equal keys side by side.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::span<const CommonHoliday> commonHolidays() { return kCommon; }

// 29 February is answered before the table is searched. A day that is not in the table gets an
// empty name, and the list then shows the day alone.
std::string holidayName(HolidayKey key) {
    if (key == records::kNoDateHolidayKey) return "(leap years only)";
    for (const CommonHoliday& holiday : kCommon)
        if (keyOf(holiday.day) == key) return holiday.name;
    return {};
}

}  // namespace festlist
