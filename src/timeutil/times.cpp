/*
 * Turns time texts into clock numbers and back, and compares and shows times by those numbers.
 * parseTime tries the stored form first, then looks for "off", and leaves the rest to readInteger,
 * so a loosely typed "930a" is read too. formatTime goes the other way and is also the validity
 * check: parseTime reads "10:75a" as 1075, and formatTime answers that with an empty text.
 */
#include "timeutil/times.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "base/text.h"

namespace timeutil {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isMarker(std::string_view text) {
    return text == kOff || text == kAny || text == kNone || text.empty() || text == kOtherLabel ||
           text == kJobLabel;
}

}  // namespace

std::optional<int32_t> readInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
        // The limit is one above the largest int32_t so that -2147483648 can still be read; the
        // same number without a minus is refused after the loop. Testing at each digit also keeps
        // a long text from overflowing the 64-bit value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t parseTime(std::string_view text) {
    // Read without making a string: the scheduler compares times by the hundred thousand.
    std::string_view s = text.substr(0, std::min(text.size(), kTimeTextCapacity));
    // The stored form "hh:mma": what the rest below reads it as, at once.
    if (const std::optional<int32_t> clock = storedFormClock(s)) return *clock;
    // Any text naming "off" is the off marker, whatever else it holds.
    for (std::size_t i = 0; i + 3 <= s.size(); ++i)
        if (kit::upperCaseChar(s[i]) == 'O' && kit::upperCaseChar(s[i + 1]) == 'F' && kit::upperCaseChar(s[i + 2]) == 'F')
            return kOffClock;

    std::array<char, kTimeTextCapacity> buffer{};
    std::size_t length = 0;
    bool colonDropped = false;
    for (char c : s) {
        if (c == ':' && !colonDropped) {
            // A second colon stays in the buffer and makes readInteger fail, so the text ends up
            // as kUnreadableClock.
            colonDropped = true;  // the first colon only
            continue;
        }
        buffer[length++] = c;
    }
    std::string_view digits(buffer.data(), length);

    char last = digits.empty() ? '\0' : digits.back();
    // The half-day letter moves the hour only where needed: "930p" gives 930 + 1200 = 2130,
    // "1215p" stays 1215, and "1215a" becomes 15.
    if (last == 'P' || last == 'p' || last == 'A' || last == 'a') {
        digits.remove_suffix(1);
        std::optional<int32_t> value = readInteger(digits);
        if (!value) return kUnreadableClock;
        if ((last == 'P' || last == 'p') && *value < 1200) return *value + 1200;
        if ((last == 'A' || last == 'a') && *value >= 1200) return *value - 1200;
        return *value;
    }
    return readInteger(digits).value_or(kUnreadableClock);
}

TimeText formatTime(int32_t clock) {
    if (clock < std::numeric_limits<int16_t>::min() || clock > std::numeric_limits<int16_t>::max()) return {};
    std::string n = kit::formatNumberMask(clock >= 1300 ? clock - 1200 : clock, "@@@@");
    if (n[2] < '0' || n[2] > '5') return {};  // minutes of 60 or more
    if (clock == kOffClock) return TimeText(kOff);
    // The hour after midnight is written with hour 12, so clock 15 gives "12:15a". Numbers from
    // 2400 up fit none of these ranges and give an empty text.
    if (clock >= 0 && clock <= 59) return "12:" + n.substr(2) + "a";
    if (clock >= 100 && clock <= 1159) return n.substr(0, 2) + ":" + n.substr(2) + "a";
    if (clock >= 1200 && clock <= 2359) return n.substr(0, 2) + ":" + n.substr(2) + "p";
    return {};
}

std::string displayTime(std::string_view text, uint8_t displayMode) {
    if (displayMode == kShowAsStored || isMarker(text)) return std::string(text);
    std::string shown = " " + kit::formatNumberMask(parseTime(text), "@@@@") + " ";
    // Moves the hour one place left to make room for the colon: " 2130 " becomes "21:30 ". The
    // order matters, as each position is read before it is overwritten.
    if (displayMode == kShow24HourWithColon) {
        shown[0] = shown[1];
        shown[1] = shown[2];
        shown[2] = ':';
    }
    return shown;
}

bool compareTimes(std::string_view left, std::string_view right, uint8_t relation) {
    // Tested before the relation, so the marker on the left satisfies kSameText too. On the right
    // it has no such meaning and reads as kUnreadableClock, later than any valid time.
    if (left == kAny) return true;
    if (relation == kSameText) return left == right;
    return compareTimes(readTime(left), readTime(right), relation);
}


bool preferenceQualifies(uint8_t preferenceCode, uint8_t jobLevel, bool exactMatch) {
    // Without exact matching a code covers the levels below it: code 3 qualifies for levels 0 to
    // 3, with exact matching for level 3 alone.
    return exactMatch ? preferenceCode == jobLevel : preferenceCode >= jobLevel;
}

}  // namespace timeutil
