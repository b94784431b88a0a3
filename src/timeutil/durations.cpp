#include "timeutil/durations.h"

namespace timeutil {

int32_t secondsOfDay(std::string_view timeText) { return timeFromString(timeText, kTimePicture); }

int32_t durationSeconds(std::string_view start, std::string_view end) {
    return durationBetween(secondsOfDay(start), secondsOfDay(end));
}

int32_t durationBetween(int32_t startSeconds, int32_t endSeconds) {
    // The hours, minutes and seconds of the difference added up again: the distance itself,
    // without the divisions.
    const int64_t difference = int64_t{endSeconds} - startSeconds;
    return static_cast<int32_t>(difference < 0 ? -difference : difference);
}

Elapsed duration(std::string_view start, std::string_view end) {
    return timeDifference(secondsOfDay(start), secondsOfDay(end));
}

int32_t addToDayTotal(int32_t total, int32_t seconds) {
    // A day's total that stays within the day needs no division.
    if (const int64_t plain = int64_t{total} + seconds; plain >= 0 && plain < kSecondsPerDay) return static_cast<int32_t>(plain);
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

int32_t ClockReader::secondsOf(const FixedTimeText& timeText) {
    if (!readFixed_ || !(timeText == fixed_)) {
        fixed_ = timeText;
        fixedSeconds_ = secondsOfDay(timeText.view());
        readFixed_ = true;
    }
    return fixedSeconds_;
}

}  // namespace timeutil
