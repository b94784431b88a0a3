// Times of day as the program keeps them: the TimeText, a text of at most 6 characters, turned
// into a clock number (hours x 100 + minutes, 24-hour) only for a moment to check, compare or
// show it. Nothing here keeps state: the display mode and the preference matching are passed in
// by the caller, from the business record, at every call.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace timeutil {

// At most 6 characters: the clock form "09:30a" or one of the markers below.
using TimeText = std::string;
constexpr std::size_t kTimeTextCapacity = 6;

// A TimeText kept in place, for records that hold hundreds of them and are copied whole: its
// characters in a fixed array (the unused ones zero), no allocation. A longer text keeps its
// first 6 characters, all that a stored time has room for.
class FixedTimeText {
public:
    FixedTimeText() = default;
    FixedTimeText(std::string_view text) { *this = text; }
    FixedTimeText& operator=(std::string_view text) {
        length_ = static_cast<uint8_t>(text.size() < kTimeTextCapacity ? text.size() : kTimeTextCapacity);
        for (std::size_t i = 0; i < kTimeTextCapacity; ++i) chars_[i] = i < length_ ? text[i] : '\0';
        return *this;
    }
    // Characters given as bytes, as a record holds them.
    void assign(std::span<const uint8_t> bytes) {
        length_ = static_cast<uint8_t>(bytes.size() < kTimeTextCapacity ? bytes.size() : kTimeTextCapacity);
        for (std::size_t i = 0; i < kTimeTextCapacity; ++i) chars_[i] = i < length_ ? static_cast<char>(bytes[i]) : '\0';
    }
    // A stored field: the length byte (above 6 it reads as 6), then the 6 characters.
    void assignField(std::span<const uint8_t, kTimeTextCapacity + 1> field) {
        length_ = field[0] < kTimeTextCapacity ? field[0] : static_cast<uint8_t>(kTimeTextCapacity);
        if constexpr (std::endian::native == std::endian::little) {
            // The 6 characters as one word, those beyond the text masked out: no test per
            // character. The word is put together from two loads inside the field (the length
            // byte with characters 0 to 2, characters 2 to 5), so that it stays in a register.
            uint32_t head = 0, tail = 0;
            std::memcpy(&head, field.data(), 4);
            std::memcpy(&tail, field.data() + 3, 4);
            uint64_t word = (head >> 8) | (uint64_t{tail} << 16);
            word &= (uint64_t{1} << (8 * length_)) - 1;
            std::memcpy(chars_.data(), &word, kTimeTextCapacity);
        } else {
            for (std::size_t i = 0; i < kTimeTextCapacity; ++i) chars_[i] = i < length_ ? static_cast<char>(field[1 + i]) : '\0';
        }
    }
    // Character i of the 6, zero beyond the text.
    char character(std::size_t i) const { return chars_[i]; }
    // The 6 characters, zero beyond the text, into a record's field.
    void copyCharacters(std::span<uint8_t, kTimeTextCapacity> field) const {
        std::memcpy(field.data(), chars_.data(), kTimeTextCapacity);
    }
    std::string_view view() const { return {chars_.data(), length_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    // Compared whole in a few instructions, not character by character.
    bool operator==(const FixedTimeText& other) const {
        return length_ == other.length_ && std::memcmp(chars_.data(), other.chars_.data(), kTimeTextCapacity) == 0;
    }
    friend bool operator==(const FixedTimeText& left, std::string_view right) { return left.view() == right; }

private:
    std::array<char, kTimeTextCapacity> chars_{};
    uint8_t length_ = 0;
};

constexpr std::string_view kOff = "  Off ";
constexpr std::string_view kAny = "  Any ";
constexpr std::string_view kNone = "NONE";
constexpr std::string_view kOtherLabel = " Other";  // row labels of sorted printed schedules
constexpr std::string_view kJobLabel = " Job  ";

constexpr int32_t kOffClock = -1;
constexpr int32_t kUnreadableClock = 9999;

// How times are shown (the business record's time display mode).
enum DisplayMode : uint8_t { kShowAsStored = 0, kShow24Hour = 1, kShow24HourWithColon = 2 };

// The relation codes of compareTimes.
enum Relation : uint8_t { kAtOrBefore = 0, kAtOrAfter = 1, kBefore = 2, kAfter = 3, kSameText = 4 };

// Reading an integer: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after them (a trailing blank fails too). Values beyond 32 bits
// do not read.
std::optional<int32_t> readInteger(std::string_view text);

// Typed or stored text to a clock number: -1 for any text holding "off" in any case, 9999 for a
// text that cannot be read. Only the first 6 characters count.
int32_t parseTime(std::string_view text);

// A clock number to its canonical text ("  Off " for -1); empty when it is not a valid time.
// Values outside the 16-bit range are invalid, never truncated.
TimeText formatTime(int32_t clock);

// Typed input made canonical; empty for an invalid entry.
inline TimeText canonicalTime(std::string_view typed) { return formatTime(parseTime(typed)); }

// The 6 characters shown for a time on screens and paper in the given display mode.
std::string displayTime(std::string_view text, uint8_t displayMode);

// "  Any " on the left satisfies every relation; codes 0 to 3 compare clock numbers, 4 the texts.
// An unknown code is false.
bool compareTimes(std::string_view left, std::string_view right, uint8_t relation);

// A time read once for many comparisons by clock number (codes 0 to 3): what compareTimes
// reads of a text each time.
struct ReadTime {
    bool any = false;
    int32_t clock = 0;
};

// The clock number of the stored form "hh:mma" (a, p in either case) as parseTime reads it;
// none for any other text. Inline: the scheduler reads other locations' times by the ten thousand.
inline std::optional<int32_t> storedFormClock(std::string_view s) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.size() != 6 || s[2] != ':' || !digit(s[0]) || !digit(s[1]) || !digit(s[3]) || !digit(s[4])) return std::nullopt;
    const int32_t value = ((s[0] - '0') * 10 + (s[1] - '0')) * 100 + (s[3] - '0') * 10 + (s[4] - '0');
    const char last = s[5];
    if (last == 'P' || last == 'p') return value < 1200 ? value + 1200 : value;
    if (last == 'A' || last == 'a') return value >= 1200 ? value - 1200 : value;
    return std::nullopt;
}

// The stored form is never the "  Any " marker, so it needs no comparison with it.
inline ReadTime readTime(std::string_view text) {
    if (const std::optional<int32_t> clock = storedFormClock(text)) return {false, *clock};
    return {text == kAny, parseTime(text)};
}
inline bool compareTimes(ReadTime left, ReadTime right, uint8_t relation) {
    if (left.any) return true;
    const int32_t a = left.clock, b = right.clock;
    switch (relation) {
    case kAtOrBefore: return a <= b;
    case kAtOrAfter: return a >= b;
    case kBefore: return a < b;
    case kAfter: return a > b;
    default: return false;
    }
}

// Whether an employee of preferenceCode may work a job of jobLevel.
bool preferenceQualifies(uint8_t preferenceCode, uint8_t jobLevel, bool exactMatch);

}  // namespace timeutil
