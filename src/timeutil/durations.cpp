#include "timeutil/durations.h"

namespace timeutil {

int32_t secondsOfDay(std::string_view timeText) { return timeFromString(timeText, kTimePicture); }

int32_t durationSeconds(std::string_view start, std::string_view end) {
    return durationBetween(secondsOfDay(start), secondsOfDay(end));
}

int32_t durationBetween(int32_t startSeconds, int32_t endSeconds) {
    Elapsed e = timeDifference(startSeconds, endSeconds);
    return e.hours * 3600 + e.minutes * 60 + e.seconds;
}

Elapsed duration(std::string_view start, std::string_view end) {
    return timeDifference(secondsOfDay(start), secondsOfDay(end));
}

int32_t addToDayTotal(int32_t total, int32_t seconds) {
    int64_t sum = (int64_t{total} + seconds) % kSecondsPerDay;
    if (sum < 0) sum += kSecondsPerDay;
    return static_cast<int32_t>(sum);
}

int32_t ClockReader::secondsOf(std::string_view timeText) {
    if (!read_ || timeText != text_) {
        text_.assign(timeText);
        seconds_ = secondsOfDay(timeText);
        read_ = true;
    }
    return seconds_;
}

}  // namespace timeutil
