/*
 * Converts between day numbers, calendar parts and picture-shaped text, and does the same for
 * seconds of day. Dates pass through daysFromCivil and civilFromDays, which count from 1970, and
 * kDay0 shifts that count to the 1900 base. Reading and writing text share one path: runsOf cuts
 * the picture into letter runs, then readRun or writeRun handles the places of a run. The
 * replaceable clock feeds now(), and through it today(), secondsNow() and the reading of dates
 * that give no year. Failures come back as kNoDate, kInvalidTime or blank places rather than
 * exceptions.
 */
#include "timeutil/dates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <vector>

#include "timeutil/run_state.h"

namespace timeutil {

namespace {

// The clock of the program; tests replace it to fix "today".
NowSource& nowSource() { return runState().now; }

LocalDateTime systemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    LocalDateTime result;
    // localtime_r counts years from 1900 and months from 0, while CivilDate holds the full year
    // and months 1 to 12.
    result.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no later month.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down and keeps yoe
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the distance from 1 March of year 0 to 1
    // January 1970. For 1 March 2000, era is 5 and doe 0, giving 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

// Undoes daysFromCivil step by step: era, year of the era, day of the March-based year, then month
// and day. For 11017, z becomes 730485, era is 5 and the rest 0, which reads back as 1 March 2000.
CivilDate civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing by 365; otherwise the last days of a long
    // cycle would spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

const int64_t kDay0 = daysFromCivil(1900, 1, 1);

// One run of a picture letter: its lower-case letter and its places.
struct Run {
    char letter;
    std::size_t start, length;
};

// The runs of a picture, without allocating: dates and times are read by the hundred thousand in
// an export. No picture of the program has more than a few runs.
struct Runs {
    std::array<Run, 16> items{};
    std::size_t count = 0;
    const Run* begin() const { return items.data(); }
    const Run* end() const { return items.data() + count; }
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches letters without regard to case, so "Mm/dd/yy" gives m at 0, d at 3 and y at 6, each two
// long. Runs beyond the sixteenth are ignored.
Runs runsOf(std::string_view picture, std::string_view letters) {
    Runs runs;
    for (std::size_t i = 0; i < picture.size() && runs.count < runs.items.size();) {
        char letter = lowerAscii(picture[i]);
        if (letters.find(letter) == std::string_view::npos) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < picture.size() && lowerAscii(picture[i]) == letter) ++i;
        runs.items[runs.count++] = {letter, start, i - start};
    }
    return runs;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Writes number into the run's places, right-aligned, keeping its last digits.
void writeRun(std::string& out, std::string_view picture, const Run& run, int number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (std::size_t k = 0; k < run.length; ++k) {
        std::size_t place = run.start + run.length - 1 - k;  // from the right
        if (k < digits.size()) {
            out[place] = digits[digits.size() - 1 - k];
        } else {
            // The padding is chosen place by place, not for the run as a whole: 5 under "Mm"
            // becomes " 5", under "mm" "05".
            out[place] = isUpper(picture[place]) ? ' ' : '0';
        }
    }
}

void blankRun(std::string& out, const Run& run) {
    for (std::size_t k = 0; k < run.length; ++k) out[run.start + k] = ' ';
}

// The number under a run: digits with blanks left out. Empty when another character is there;
// digitsSeen tells whether any digit was.
std::optional<int> readRun(std::string_view text, const Run& run, bool& digitsSeen) {
    int value = 0;
    digitsSeen = false;
    for (std::size_t k = 0; k < run.length; ++k) {
        char c = text[run.start + k];
        if (c == ' ') continue;
        if (c < '0' || c > '9') return std::nullopt;
        digitsSeen = true;
        // The cap also keeps value * 10 from overflowing int however many digits follow.
        value = std::min(value * 10 + (c - '0'), 1000000);  // no run this long means a real value
    }
    return value;
}

}  // namespace

void setNowSource(NowSource source) { nowSource() = std::move(source); }

LocalDateTime now() { return nowSource() ? nowSource()() : systemNow(); }

DateNumber today() {
    CivilDate d = now().date;
    return dateFromParts(d.year, d.month, d.day);
}

int32_t secondsNow() {
    LocalDateTime n = now();
    return n.hour * 3600 + n.minute * 60 + n.second;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

DateNumber dateFromParts(int year, int month, int day) {
    // A month outside 1 to 12 is refused here too, since daysInMonth then returns 0 and no day
    // fits.
    if (year < 1900 || year > 2079 || day < 1 || day > daysInMonth(year, month)) return kNoDate;
    int64_t number = daysFromCivil(year, month, day) - kDay0;
    // The year check lets the whole of 2079 through; this bound cuts it off after 5 June, as the
    // next number, 65535, is kNoDate itself.
    return number >= 0 && number <= kLastDate ? static_cast<DateNumber>(number) : kNoDate;
}

std::optional<CivilDate> partsOfDate(DateNumber date) {
    if (date == kNoDate) return std::nullopt;
    return civilFromDays(kDay0 + date);
}

int weekdayOf(DateNumber date) {
    if (date == kNoDate) return 0;
    return date % 7 + 1;  // day 0 was a Monday
}

DateNumber mondayOnOrBefore(DateNumber date) {
    if (date == kNoDate) return kNoDate;
    return static_cast<DateNumber>(date - (weekdayOf(date) - 1));  // day 0 is a Monday: never below it
}

DateNumber addDays(DateNumber date, int days) {
    if (date == kNoDate) return kNoDate;
    // Summed in 64 bits so that a large days value can't overflow or wrap into a valid date
    // number.
    int64_t sum = int64_t{date} + days;
    return sum >= 0 && sum <= kLastDate ? static_cast<DateNumber>(sum) : kNoDate;
}

std::string dateToString(DateNumber date, std::string_view picture) {
    std::string out(picture);
    std::optional<CivilDate> parts = partsOfDate(date);
    for (const Run& run : runsOf(picture, "mdy")) {
        if (!parts) {
            blankRun(out, run);
            continue;
        }
        int number = run.letter == 'm' ? parts->month : run.letter == 'd' ? parts->day : parts->year;
        writeRun(out, picture, run, number);
    }
    return out;
}

DateNumber dateFromString(std::string_view text, std::string_view picture) {
    if (text.size() != picture.size()) return kNoDate;
    int month = 0, day = 0, year = 0;
    for (const Run& run : runsOf(picture, "mdy")) {
        bool digitsSeen = false;
        std::optional<int> value = readRun(text, run, digitsSeen);
        if (!value) return kNoDate;
        // A letter missing from the picture leaves its part at 0: a missing month or day makes
        // dateFromParts refuse, a missing year becomes the current one.
        int& target = run.letter == 'm' ? month : run.letter == 'd' ? day : year;
        target = *value;
    }
    if (year == 0) {
        year = now().date.year;
    } else if (year < 100) {
        year += 1900;
    }
    return dateFromParts(year, month, day);
}

DateNumber dateFromStringNearToday(std::string_view text, std::string_view picture) {
    // The plain reading comes first because it rejects bad text and supplies the fallback date.
    const DateNumber date = dateFromString(text, picture);
    const auto yearPlaces = std::count_if(picture.begin(), picture.end(), [](char ch) { return ch == 'y' || ch == 'Y'; });
    if (date == kNoDate || yearPlaces >= 4) return date;
    const std::optional<CivilDate> parts = partsOfDate(date);
    const std::optional<CivilDate> current = partsOfDate(today());
    if (!parts || !current) return date;
    // Starts in the current century, then moves by 100 years if outside the window. In 2026, "80"
    // gives 2080, above 2076, so 1980; "76" stays 2076.
    int year = current->year - current->year % 100 + parts->year % 100;
    if (year > current->year + 50) year -= 100;
    if (year < current->year - 49) year += 100;
    const DateNumber windowed = dateFromParts(year, parts->month, parts->day);
    // The windowed year can pass the last date number: in 2040, "85" gives 2085, which has none,
    // so the 1985 reading stands.
    return windowed == kNoDate ? date : windowed;
}

bool isNoDateEntry(std::string_view text, std::string_view picture) {
    if (text == "00/00/00") return true;
    if (text.size() != picture.size()) return false;
    for (const Run& run : runsOf(picture, "mdy")) {
        for (std::size_t k = 0; k < run.length; ++k) {
            char c = text[run.start + k];
            if (c != '0' && c != ' ') return false;
        }
    }
    return true;
}

int32_t timeFromString(std::string_view text, std::string_view picture) {
    if (text.size() != picture.size()) return kInvalidTime;
    int hour = 0, minute = 0, second = 0;
    bool hasLetter = false, afternoon = false;
    for (const Run& run : runsOf(picture, "hmst")) {
        if (run.letter == 't') {
            // Only the first place of a "t" run is examined, so under "tt" the second character
            // may be anything.
            char c = text[run.start];
            if (c == 'p' || c == 'P') {
                afternoon = true;
            } else if (c != 'a' && c != 'A' && c != ' ') {
                return kInvalidTime;
            }
            hasLetter = true;
            continue;
        }
        bool digitsSeen = false;
        std::optional<int> value = readRun(text, run, digitsSeen);
        // Unlike in dates, a blank run is refused, so an empty hour isn't taken for midnight.
        if (!value || !digitsSeen) return kInvalidTime;
        (run.letter == 'h' ? hour : run.letter == 'm' ? minute : second) = *value;
    }
    if (hasLetter) {
        // Applied after the loop because the letter usually follows the hour. "12:30a" becomes
        // 0:30, or 1800; "01:05p" becomes 13:05, or 47100; "12:30p" keeps hour 12.
        if (!afternoon && hour == 12) hour = 0;
        if (afternoon && hour >= 1 && hour <= 11) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return kInvalidTime;
    return hour * 3600 + minute * 60 + second;
}

std::string timeToString(int32_t secondsOfDay, std::string_view picture) {
    std::string out(picture);
    bool valid = secondsOfDay >= 0 && secondsOfDay < kSecondsPerDay;
    const Runs runs = runsOf(picture, "hmst");
    // Looked up before writing, since the hour run normally precedes the "t" that decides its
    // form.
    bool twelveHour = std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.letter == 't'; });
    int hour = secondsOfDay / 3600, minute = secondsOfDay / 60 % 60, second = secondsOfDay % 60;
    for (const Run& run : runs) {
        if (!valid) {
            blankRun(out, run);
        } else if (run.letter == 't') {
            char letter = hour < 12 ? 'a' : 'p';
            out[run.start] = isUpper(picture[run.start]) ? static_cast<char>(letter - 'a' + 'A') : letter;
            for (std::size_t k = 1; k < run.length; ++k) out[run.start + k] = 'm';
        } else if (run.letter == 'h') {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            writeRun(out, picture, run, shown);
        } else {
            writeRun(out, picture, run, run.letter == 'm' ? minute : second);
        }
    }
    return out;
}

Elapsed timeDifference(int32_t t1, int32_t t2) {
    // Widened first, as the difference of two int32_t values may not fit in 32 bits. For 82800 and
    // 3600 the result is 22 hours, not the 2 across midnight.
    int64_t difference = int64_t{t2} - t1;
    if (difference < 0) difference = -difference;
    return {static_cast<int32_t>(difference / 3600), static_cast<int32_t>(difference / 60 % 60),
            static_cast<int32_t>(difference % 60)};
}

int32_t addTime(int32_t secondsOfDay, int32_t hours, int32_t minutes, int32_t seconds) {
    int64_t sum = int64_t{secondsOfDay} + int64_t{hours % 24} * 3600 + int64_t{minutes} * 60 + seconds;
    sum %= kSecondsPerDay;
    // The remainder keeps the sign of the sum, so going back past midnight needs a day added: 1800
    // less one hour is -1800, which becomes 84600, or 23:30.
    if (sum < 0) sum += kSecondsPerDay;
    return static_cast<int32_t>(sum);
}

}  // namespace timeutil
