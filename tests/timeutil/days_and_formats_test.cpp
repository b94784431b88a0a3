/*
 * Pins down how the timeutil helpers turn weekdays, personal numbers and clock texts into fixed
 * results, including what they answer for input they cannot use. Day letters and day numbers are
 * checked as inverses of each other, and the set tests build on the same letters. The duration
 * tests go from clock text to seconds of the day, then to the distance between two times, and last
 * to a running total kept within one day. The clock reader is the one stateful object here, so its
 * answers are compared with those of the stateless function.
 */
#include <gtest/gtest.h>

#include "timeutil/days.h"
#include "timeutil/durations.h"
#include "timeutil/personal_formats.h"

using namespace timeutil;

TEST(DayLetters, LettersAndDayNumbers) {
    const char letters[] = "MTWRFSU";
    // One table drives both directions, so a letter must map back to the day it came from. T is
    // day 2 and R day 4; S is day 6 and U day 7.
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(dayLetter(day), letters[day - 1]);
        EXPECT_EQ(dayOfLetter(letters[day - 1]), day);
    }
    EXPECT_EQ(dayLetter(0), ' ');
    EXPECT_EQ(dayLetter(8), ' ');
    EXPECT_EQ(dayLetter(-3), ' ');
    EXPECT_EQ(dayOfLetter(' '), 0);
    // Letters are matched by case, and a character that names no day gives 0.
    EXPECT_EQ(dayOfLetter('m'), 0);
    EXPECT_EQ(dayOfLetter('A'), 0);
    EXPECT_EQ(dayName(1), "Monday");
    EXPECT_EQ(dayName(4), "Thursday");
    EXPECT_EQ(dayName(7), "Sunday");
    EXPECT_EQ(dayName(0), "");
    EXPECT_EQ(dayName(8), "");
}

TEST(DayLetters, DaySets) {
    EXPECT_TRUE(dayInSet(6, "SU"));
    EXPECT_TRUE(dayInSet(7, "SU"));
    EXPECT_FALSE(dayInSet(1, "SU"));
    EXPECT_TRUE(dayInSet(4, " R "));
    // dayLetter(8) is a blank, so a bare search for the letter would find it in this set.
    EXPECT_FALSE(dayInSet(8, " "));  // the blank is no day
    EXPECT_FALSE(dayInSet(0, "MTWRFSU "));
    EXPECT_FALSE(dayInSet(3, ""));
    EXPECT_TRUE(isValidDaySet("SU"));
    EXPECT_TRUE(isValidDaySet(" M  T"));
    // An empty set is valid although it holds no day, while one foreign letter spoils a set: "SA"
    // fails on the A.
    EXPECT_TRUE(isValidDaySet(""));
    EXPECT_FALSE(isValidDaySet("SA"));
    EXPECT_FALSE(isValidDaySet("su"));
}

TEST(PersonalFormats, BirthDate) {
    EXPECT_EQ(formatBirthDate("010290"), "01/02/90");
    // Characters fill the places from the left and missing ones stay blank: "4156" gives 41, 56
    // and two blanks. Empty or all-blank input loses the slashes too.
    EXPECT_EQ(formatBirthDate("4156"), "41/56/  ");
    EXPECT_EQ(formatBirthDate("      "), "        ");
    EXPECT_EQ(formatBirthDate(""), "        ");
    EXPECT_EQ(formatBirthDate("0102901234"), "01/02/90");  // never wider than 8
}

TEST(PersonalFormats, SocialSecurityNumber) {
    EXPECT_EQ(formatSocialSecurity("123456789"), "123-45-6789");
    // Fewer than nine characters give an empty text; from a longer text the first nine are used.
    EXPECT_EQ(formatSocialSecurity("12345678"), "");
    EXPECT_EQ(formatSocialSecurity(""), "");
    EXPECT_EQ(formatSocialSecurity("12345678901234567"), "123-45-6789");
}

TEST(PersonalFormats, PhoneNumber) {
    EXPECT_EQ(formatPhone("1234567890"), "(123) 456-7890");
    // A short number is filled with zeros on the right, so 1234567 becomes 1234567000. Only the
    // empty text stays empty.
    EXPECT_EQ(formatPhone("1234567"), "(123) 456-7000");
    EXPECT_EQ(formatPhone("1"), "(100) 000-0000");
    EXPECT_EQ(formatPhone(""), "");
    EXPECT_EQ(formatPhone("12345678901234567").size(), 14u);
}

TEST(Durations, MeasuredInSecondsOfDayWithoutWrapping) {
    EXPECT_EQ(secondsOfDay("09:30a"), 9 * 3600 + 30 * 60);
    EXPECT_EQ(secondsOfDay("12:05a"), 300);
    EXPECT_EQ(secondsOfDay("  Off "), timeutil::kInvalidTime);
    EXPECT_EQ(secondsOfDay("  Any "), timeutil::kInvalidTime);
    EXPECT_EQ(secondsOfDay("NONE"), timeutil::kInvalidTime);
    // 10:00p is 79200 and 06:00a is 21600, so the distance is 57600 seconds or 16 hours, not the 8
    // hours across midnight.
    EXPECT_EQ(duration("10:00p", "06:00a"), (timeutil::Elapsed{16, 0, 0}));
    EXPECT_EQ(duration("09:00a", "05:30p"), (timeutil::Elapsed{8, 30, 0}));
    EXPECT_EQ(durationSeconds("09:00a", "05:30p"), 8 * 3600 + 30 * 60);
    EXPECT_EQ(durationSeconds("  Off ", "  Off "), 0);
    EXPECT_EQ(durationSeconds("12:00a", "12:00a"), 0);
}

// The distance in seconds is the hours, minutes and seconds of the difference added up, in
// either order, for unreadable times (-1) as well.
TEST(Durations, TheDistanceOfTwoTimesReadIsTheirElapsedTime) {
    // The pairs 59, 61 and 3599, 3601 lie two seconds apart across a minute and an hour edge.
    const int32_t pairs[][2] = {{0, 0}, {9 * 3600, 17 * 3600 + 1800}, {22 * 3600, 6 * 3600}, {86399, 0},
                                {-1, 3600}, {-1, -1}, {59, 61}, {3599, 3601}};
    for (const auto& [start, end] : pairs) {
        const timeutil::Elapsed e = timeutil::timeDifference(start, end);
        EXPECT_EQ(timeutil::durationBetween(start, end), e.hours * 3600 + e.minutes * 60 + e.seconds) << start << " " << end;
    }
}

// A reader that keeps the time read last answers as a fresh reading does, whether the text
// repeats, changes or does not read, given as text or as a stored time.
TEST(Durations, AClockReaderAnswersAsAFreshReading) {
    const std::string_view texts[] = {"09:00a", "09:00a", "05:30p", "  Off ", "NONE", "NONE", "09:00a", "12:00a", "", "12:00a"};
    // Both readers live outside the loop, so what they keep from one text is still there when the
    // next arrives.
    timeutil::ClockReader byText, byStoredTime;
    for (std::string_view text : texts) {
        EXPECT_EQ(byText.secondsOf(text), secondsOfDay(text)) << text;
        EXPECT_EQ(byStoredTime.secondsOf(timeutil::FixedTimeText(text)), secondsOfDay(text)) << text;
    }
}

TEST(Durations, DayTotalsStayWithinOneDay) {
    int32_t total = 0;
    total = addToDayTotal(total, durationSeconds("06:00a", "02:00p"));
    total = addToDayTotal(total, durationSeconds("03:00p", "11:00p"));
    EXPECT_EQ(total, 16 * 3600);
    total = addToDayTotal(total, durationSeconds("12:00a", "11:00a"));
    EXPECT_EQ(total, 3 * 3600);  // 27 hours modulo one day
    EXPECT_EQ(addToDayTotal(0, -1), 86399);
    EXPECT_EQ(timeutil::addTime(0, 24, 0, 0), 0);  // what a block of "  Any " contributes
    // Within the day, at its edges and past them in both directions: the sum modulo one day.
    const int32_t values[] = {0, 1, 3599, 86399, 86400, 86401, 2 * 86400 + 5, -1, -86400, -86401, 2147483647, -2147483647 - 1};
    for (int32_t a : values)
        for (int32_t b : values) {
            // In C++ the remainder keeps the sign of the dividend, hence the second step: -1
            // becomes 86399. The sum is made in 64 bits because the extreme values would overflow
            // 32.
            const int64_t expected = ((int64_t{a} + b) % 86400 + 86400) % 86400;
            EXPECT_EQ(addToDayTotal(a, b), expected) << a << " + " << b;
        }
}
