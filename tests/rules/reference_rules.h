// The small rules the reference models rest on, computed here from the documented formats and
// steps alone: a reference that called the program's own versions would change with them, so
// that a fault in one of them could never show as a difference.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/employee_record.h"
#include "records/location_record.h"
#include "records/work_records.h"

namespace reference::rules {

inline constexpr std::string_view kLetters = "MTWRFSU";  // day 1 (Monday) to 7 (Sunday)
inline constexpr std::string_view kOffText = "  Off ";
inline constexpr std::string_view kAnyText = "  Any ";

// Whether day 1 to 7 is in a day set such as "SU".
inline bool inDaySet(int day, std::string_view set) {
    return day >= 1 && day <= 7 && set.find(kLetters[static_cast<std::size_t>(day - 1)]) != std::string_view::npos;
}
inline char letterOf(int day) { return day >= 1 && day <= 7 ? kLetters[static_cast<std::size_t>(day - 1)] : ' '; }

// An employee of preferenceCode may work a job of level: at least the level, or exactly it
// when the business asks for an exact match.
inline bool qualifies(uint8_t preferenceCode, uint8_t level, bool exact) {
    return exact ? preferenceCode == level : preferenceCode >= level;
}

// "hh:mmt" in seconds after midnight (12:00a is midnight, 12:00p noon); -1 for any other text.
inline int32_t secondsOf(std::string_view t) {
    auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    if (t.size() != 6 || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return -1;
    int hour = (t[0] - '0') * 10 + (t[1] - '0');
    const int minute = (t[3] - '0') * 10 + (t[4] - '0');
    const char half = t[5];
    if (half == 'p' || half == 'P') {
        if (hour >= 1 && hour <= 11) hour += 12;
    } else if (half == 'a' || half == 'A') {
        if (hour == 12) hour = 0;
    } else if (half != ' ') {
        return -1;
    }
    if (hour > 23 || minute > 59) return -1;
    return hour * 3600 + minute * 60;
}

// The length of a booking from start to end, in seconds: the distance between the two times
// of day (a text that is no time counts as -1, as its seconds do).
inline int32_t lengthOf(std::string_view start, std::string_view end) {
    const int32_t d = secondsOf(end) - secondsOf(start);
    return d < 0 ? -d : d;
}
// A day's booked time grows modulo one day.
inline int32_t addToDay(int32_t total, int32_t seconds) {
    int64_t sum = (int64_t{total} + seconds) % 86400;
    return static_cast<int32_t>(sum < 0 ? sum + 86400 : sum);
}

// A time's place in the day for comparing: the off marker (any text holding "off") first, a
// text that is no time after every time.
inline int32_t orderOf(std::string_view t) {
    std::string upper(t.substr(0, 6));
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (upper.find("OFF") != std::string::npos) return -1;
    const int32_t seconds = secondsOf(t.substr(0, 6));
    return seconds >= 0 ? seconds : 1 << 30;
}
// "  Any " on the left satisfies each relation (so "not at or before" is false for it).
inline bool atOrBefore(std::string_view a, std::string_view b) { return a == kAnyText || orderOf(a) <= orderOf(b); }
inline bool atOrAfter(std::string_view a, std::string_view b) { return a == kAnyText || orderOf(a) >= orderOf(b); }
inline bool before(std::string_view a, std::string_view b) { return a == kAnyText || orderOf(a) < orderOf(b); }
inline bool after(std::string_view a, std::string_view b) { return a == kAnyText || orderOf(a) > orderOf(b); }

// The job taken next: the highest preference level not used yet (255 marks a used one and
// counts as below every level), the lowest job number among equals; 0 when none is left.
inline int nextJob(records::LocationRecord& work) {
    int chosen = 0, best = -1;
    for (int j = 1; j <= records::kJobCount; ++j) {
        const uint8_t level = work.jobs[static_cast<std::size_t>(j)].preferenceLevel;
        const int value = level == 255 ? -1 : level > 127 ? level - 256 : level;
        if (value > best) {
            best = value;
            chosen = j;
        }
    }
    if (chosen) work.jobs[static_cast<std::size_t>(chosen)].preferenceLevel = 255;
    return chosen;
}

// What the overlap test leaves behind: whether the day was found busy, and in mode 2 the
// earliest booking that starts inside the interval (where the employee's part would end).
struct Overlap {
    bool busy = false;
    std::string cutPoint = std::string(kOffText);
};

// Whether a booked day blocks the interval start..end. A booking that starts before the
// interval blocks it when the interval ends after that start (in mode 2 it only moves the cut
// point); one at or after the start blocks it unless the interval starts at or after its end.
// Back-to-back bookings therefore never block. A day marked full with no bookings is free.
inline bool overlaps(const records::SummaryDay& day, const std::string& start, const std::string& end, int mode,
                     Overlap& state) {
    if (day.full && day.entries == 0) {
        state.busy = false;
        return false;
    }
    state.busy = true;
    state.cutPoint = std::string(kOffText);
    for (int k = 0; k < day.entries; ++k) {
        const std::string& bookedStart = day.starts[static_cast<std::size_t>(k)];
        const std::string& bookedEnd = day.ends[static_cast<std::size_t>(k)];
        if (before(start, bookedStart)) {
            if (!atOrBefore(end, bookedStart)) {
                if (mode != 2) return true;
                if (state.cutPoint == kOffText || before(bookedStart, state.cutPoint)) state.cutPoint = bookedStart;
            }
        } else if (!atOrAfter(start, bookedEnd)) {
            return true;
        }
    }
    state.busy = false;
    return false;
}

// Whether a time block of the employee takes the interval: on any day for the letter 'Y',
// else on that day, which must not be a day off; the preference must qualify. Mode 0: the
// block runs from at or before the start to at or after the end; 1: it starts exactly at the
// start and ends after it; 2: it starts at or before the start and ends after it. The first
// block that fits gives its end.
inline bool fits(char letter, std::string_view daysOff, const records::EmployeeRecord& e, const std::string& start,
                 const std::string& end, uint8_t level, bool exact, int mode, std::string* blockEnd) {
    if (daysOff.find(letter) != std::string_view::npos || !qualifies(e.preferenceCode, level, exact)) return false;
    int first = 1, last = 7;
    if (letter != 'Y') {
        const std::size_t at = kLetters.find(letter);
        if (at == std::string_view::npos) return false;
        first = last = static_cast<int>(at) + 1;
    }
    for (int d = first; d <= last; ++d) {
        for (int b = 1; b <= records::kBlocksPerDay; ++b) {
            const records::TimeBlock& block = e.block(d, b);
            if (!block.used) break;
            const bool ok = mode == 0   ? atOrBefore(block.start, start) && atOrAfter(block.end, end)
                            : mode == 1 ? (block.start == kAnyText || block.start == start) && after(block.end, start)
                                        : atOrBefore(block.start, start) && after(block.end, start);
            if (ok) {
                if (blockEnd) *blockEnd = block.end;
                return true;
            }
        }
    }
    return false;
}

}  // namespace reference::rules
