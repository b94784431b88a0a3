// Lengths of working time. Clock TimeTexts are measured as seconds of day through the time
// picture "hh:mmt" (timeutil/dates.h); "  Off " and every other text that is not a clock time
// give -1, and callers leave such days out before measuring.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "timeutil/dates.h"
#include "timeutil/times.h"

namespace timeutil {

// Seconds since midnight of a clock TimeText, or kInvalidTime.
int32_t secondsOfDay(std::string_view timeText);
// |end - start| in seconds; it does not wrap over midnight (10:00p to 06:00a is 16 hours).
int32_t durationSeconds(std::string_view start, std::string_view end);
// The same of two times already read (seconds of day).
int32_t durationBetween(int32_t startSeconds, int32_t endSeconds);
// The same split into hours, minutes and seconds.
Elapsed duration(std::string_view start, std::string_view end);
// A running day total: (total + seconds) modulo one day, never negative.
int32_t addToDayTotal(int32_t total, int32_t seconds);

// secondsOfDay with the text read before kept: a week's grid says the same few times over and
// over, and a reader of many grids would read them most of its time.
class ClockReader {
public:
    int32_t secondsOf(std::string_view timeText);
    // The same for a stored time, compared whole without a call: the other locations' grids
    // hold thousands of them.
    int32_t secondsOf(const FixedTimeText& timeText);

private:
    bool read_ = false;
    std::string text_;
    int32_t seconds_ = 0;
    bool readFixed_ = false;
    FixedTimeText fixed_;
    int32_t fixedSeconds_ = 0;
};

}  // namespace timeutil
