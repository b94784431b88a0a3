/*
 * Checks calendar dates kept as day numbers, times kept as seconds since midnight, and the picture
 * strings that turn both into text and back. Expected values are mostly written out as tables, and
 * two loops send whole ranges through writing and then reading. Code that needs the current date
 * or time gets it from a replaceable process-wide source, so tests that depend on it use a fixture
 * that pins the clock and puts the system clock back afterwards. Bad input is expected to come
 * back as the reserved values kNoDate and kInvalidTime.
 */
#include <gtest/gtest.h>

#include "timeutil/dates.h"

using namespace timeutil;

namespace {

// Fixes "now" for the length of a test.
class FixedClock : public ::testing::Test {
protected:
    void SetUp() override { fixAt({2024, 3, 15}, 14, 5, 9); }
    // The source outlives a single test, so without this reset later tests in the same process
    // would still see the pinned time.
    void TearDown() override { setNowSource(nullptr); }
    static void fixAt(CivilDate date, int hour, int minute, int second) {
        // Captures by value because the source is called after fixAt has returned, when references
        // to its parameters would dangle. A test may call fixAt again to move the clock midway.
        setNowSource([=] { return LocalDateTime{date, hour, minute, second}; });
    }
};

}  // namespace

TEST(DateNumbers, CountDaysFromTheFirstOfJanuary1900) {
    struct Case {
        CivilDate date;
        DateNumber number;
    };
    // The rows around February 1900 pin the missing leap day: 28 February is 58 and 1 March is 59.
    // The last row, 65534, is the highest number that is still a date.
    const Case cases[] = {
        {{1900, 1, 1}, 0},       {{1900, 1, 31}, 30},     {{1900, 2, 1}, 31},
        {{1900, 2, 28}, 58},     {{1900, 3, 1}, 59},      {{1900, 12, 31}, 364},
        {{1901, 1, 1}, 365},     {{1992, 3, 5}, 33666},   {{2000, 2, 29}, 36583},
        {{2079, 6, 5}, 65534},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateFromParts(c.date.year, c.date.month, c.date.day), c.number) << c.number;
        EXPECT_EQ(partsOfDate(c.number), c.date) << c.number;
    }
    EXPECT_FALSE(partsOfDate(kNoDate));
}

TEST(DateNumbers, NotARealDateIsNoDate) {
    EXPECT_EQ(dateFromParts(1900, 2, 29), kNoDate);  // 1900 was no leap year
    EXPECT_EQ(dateFromParts(1999, 2, 29), kNoDate);
    EXPECT_EQ(dateFromParts(1999, 4, 31), kNoDate);
    EXPECT_EQ(dateFromParts(1999, 13, 1), kNoDate);
    EXPECT_EQ(dateFromParts(1999, 0, 1), kNoDate);
    EXPECT_EQ(dateFromParts(1999, 1, 0), kNoDate);
    EXPECT_EQ(dateFromParts(1899, 12, 31), kNoDate);
    EXPECT_EQ(dateFromParts(2079, 6, 6), kNoDate);  // would be 65535 itself
}

// Weekdays run from 1 for Monday to 7 for Sunday, with 0 for no date. Since day 0 is a Monday, the
// weekday is the number modulo 7 plus 1: 5 March 1992 is 33666, which leaves 3 and gives 4.
TEST(DateNumbers, WeekdaysAndWeekArithmetic) {
    EXPECT_EQ(weekdayOf(0), 1);                               // 1 January 1900, a Monday
    EXPECT_EQ(weekdayOf(dateFromParts(2024, 3, 17)), 7);      // a Sunday
    EXPECT_EQ(weekdayOf(dateFromParts(1992, 3, 5)), 4);       // a Thursday
    EXPECT_EQ(weekdayOf(kNoDate), 0);
    EXPECT_EQ(addDays(dateFromParts(1999, 12, 29), 6), dateFromParts(2000, 1, 4));
    EXPECT_EQ(addDays(7, -7), 0);
    EXPECT_EQ(addDays(3, -7), kNoDate);
    EXPECT_EQ(addDays(kLastDate, 1), kNoDate);
    // No date must be caught before the arithmetic: 65535 - 1 would be 65534, a real date.
    EXPECT_EQ(addDays(kNoDate, -1), kNoDate);
}

TEST(DateNumbers, TheMondayOfADatesWeek) {
    // Day 6 is Sunday 7 January 1900, so its Monday is day 0 and the step back never leaves the
    // range.
    const std::pair<DateNumber, DateNumber> cases[] = {
        {dateFromParts(2027, 1, 2), dateFromParts(2026, 12, 28)},   // Saturday, across the year
        {dateFromParts(2026, 12, 28), dateFromParts(2026, 12, 28)}, // a Monday is its own
        {dateFromParts(2024, 3, 17), dateFromParts(2024, 3, 11)},   // Sunday: the Monday before
        {dateFromParts(2024, 3, 1), dateFromParts(2024, 2, 26)},    // across a leap February
        {6, 0},                                                     // the first week of all
        {kNoDate, kNoDate},
    };
    for (const auto& [date, monday] : cases) EXPECT_EQ(mondayOnOrBefore(date), monday) << date;
}

TEST(DatePicture, WritesBlankOrZeroFillByLetterCase) {
    const DateNumber march5th92 = dateFromParts(1992, 3, 5);
    const DateNumber dec31st2024 = dateFromParts(2024, 12, 31);
    struct Case {
        DateNumber date;
        const char* picture;
        const char* expected;
    };
    // Case counts for each position separately: "Mm" writes March as " 3" and "mm" as "03". A
    // single letter drops the leading zero, and a lone y keeps just the last digit of the year.
    // With no date the letters become blanks while the separators stay, so the text keeps its
    // width.
    const Case cases[] = {
        {march5th92, "Mm/dd/yy", " 3/05/92"},
        {march5th92, "mm/dd/yy", "03/05/92"},
        {march5th92, "MM/DD/YY", " 3/ 5/92"},
        {march5th92, "dd.mm.yyyy", "05.03.1992"},
        {march5th92, "yymmdd", "920305"},
        {march5th92, "m/d/y", "3/5/2"},
        {dec31st2024, "Mm/dd/yy", "12/31/24"},
        {dec31st2024, "yyyy-mm-dd", "2024-12-31"},
        {kNoDate, "Mm/dd/yy", "  /  /  "},
        {kNoDate, "dd.mm.yyyy", "  .  .    "},
        {0, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dateToString(c.date, c.picture), c.expected) << c.picture;
}

TEST_F(FixedClock, DatePictureReading) {
    struct Case {
        const char* text;
        const char* picture;
        DateNumber expected;
    };
    // Two-place years are read as 19xx even though the clock says 2024, so "24" is 1924. A zero,
    // blank or absent year takes the clock's year, which is why "02/29/00" is valid here: 2024 is
    // a leap year, while 1901 in the next row is not. The row of nines gives a month of 999999,
    // which must be refused like month 13.
    const Case cases[] = {
        {" 3/05/92", "Mm/dd/yy", dateFromParts(1992, 3, 5)},
        {"03/05/92", "Mm/dd/yy", dateFromParts(1992, 3, 5)},
        {"3 /5 /92", "Mm/dd/yy", dateFromParts(1992, 3, 5)},     // blanks are left out
        {"03-05-92", "mm/dd/yy", dateFromParts(1992, 3, 5)},     // other characters stand for themselves
        {"05.03.1992", "dd.mm.yyyy", dateFromParts(1992, 3, 5)},
        {"05.03.0092", "dd.mm.yyyy", dateFromParts(1992, 3, 5)},  // below 100 is 19xx
        {"12/31/24", "mm/dd/yy", dateFromParts(1924, 12, 31)},
        {"06/01/00", "mm/dd/yy", dateFromParts(2024, 6, 1)},      // year 0: the current year
        {"06/01/  ", "mm/dd/yy", dateFromParts(2024, 6, 1)},
        {"0601", "mmdd", dateFromParts(2024, 6, 1)},
        {"02/29/00", "mm/dd/yy", dateFromParts(2024, 2, 29)},
        {"02/29/01", "mm/dd/yy", kNoDate},
        {"13/01/92", "mm/dd/yy", kNoDate},
        {"00/00/00", "mm/dd/yy", kNoDate},
        {"  /  /  ", "Mm/dd/yy", kNoDate},
        {"3/05/92", "Mm/dd/yy", kNoDate},                          // wrong length
        {"03/05/92 ", "Mm/dd/yy", kNoDate},
        {"0x/05/92", "mm/dd/yy", kNoDate},
        {"06/01/2080", "mm/dd/yyyy", kNoDate},
        {"99999999", "mmmmmmdd", kNoDate},
        {"", "", kNoDate},                                         // month 0
    };
    for (const Case& c : cases) EXPECT_EQ(dateFromString(c.text, c.picture), c.expected) << '"' << c.text << '"';
}

// Today is 15 March 2024: a two-place year lands within 50 years ahead and 49 back.
TEST_F(FixedClock, TypedTwoPlaceYearsTakeTheCenturyNearestToday) {
    struct Case {
        const char* text;
        const char* picture;
        DateNumber expected;
    };
    // The window 1975 to 2074 holds each two-place ending once, so the choice is never ambiguous:
    // 75 would be 51 years ahead as 2075 and therefore becomes 1975. Four written places switch
    // this off, so "0026" stays 1926.
    const Case cases[] = {
        {"12/28/26", "mm/dd/yy", dateFromParts(2026, 12, 28)},
        {"03/05/74", "mm/dd/yy", dateFromParts(2074, 3, 5)},    // 50 years ahead
        {"03/05/75", "mm/dd/yy", dateFromParts(1975, 3, 5)},    // 49 years back
        {"06/01/00", "mm/dd/yy", dateFromParts(2024, 6, 1)},    // year 0 stays the current year
        {"02/29/28", "mm/dd/yy", dateFromParts(2028, 2, 29)},
        {"05.03.1992", "dd.mm.yyyy", dateFromParts(1992, 3, 5)},  // four places: as written
        {"05.03.0026", "dd.mm.yyyy", dateFromParts(1926, 3, 5)},
        {"13/01/26", "mm/dd/yy", kNoDate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateFromStringNearToday(c.text, c.picture), c.expected) << '"' << c.text << '"';
    fixAt({2079, 6, 1}, 0, 0, 0);  // 2099 is beyond the date range: the year as read
    EXPECT_EQ(dateFromStringNearToday("12/28/99", "mm/dd/yy"), dateFromParts(1999, 12, 28));
}

TEST(DatePicture, EveryDateRoundTripsThroughTheFourDigitPicture) {
    // The picture needs four year places, since with two a date in 2024 would read back as 1924.
    // ASSERT stops at the first mismatch instead of reporting tens of thousands.
    for (int number = 0; number <= kLastDate; ++number) {
        DateNumber date = static_cast<DateNumber>(number);
        ASSERT_EQ(dateFromString(dateToString(date, "Mm/dd/yyyy"), "Mm/dd/yyyy"), date) << number;
    }
}

// dateFromString answers kNoDate both for "00/00/00" and for a mistake such as "13/01/92". This
// check tells a deliberately empty entry from a mistyped one.
TEST(DatePicture, NoDateEntries) {
    EXPECT_TRUE(isNoDateEntry("00/00/00", "Mm/dd/yy"));
    EXPECT_TRUE(isNoDateEntry("00/00/00", "dd.mm.yyyy"));  // what an escaped date entry gives
    EXPECT_TRUE(isNoDateEntry("00.00.0000", "dd.mm.yyyy"));
    EXPECT_TRUE(isNoDateEntry("  /  /  ", "Mm/dd/yy"));    // how no date is written
    EXPECT_FALSE(isNoDateEntry("00/00/01", "Mm/dd/yy"));
    EXPECT_FALSE(isNoDateEntry(" 3/05/92", "Mm/dd/yy"));
    // All zeros, but one character shorter than the picture, so it does not count as an entry.
    EXPECT_FALSE(isNoDateEntry("0/00/00", "Mm/dd/yy"));
}

TEST_F(FixedClock, TodayComesFromTheClock) {
    EXPECT_EQ(today(), dateFromParts(2024, 3, 15));
    EXPECT_EQ(secondsNow(), 14 * 3600 + 5 * 60 + 9);
    fixAt({1899, 12, 31}, 0, 0, 0);
    EXPECT_EQ(today(), kNoDate);
    // Drops the pinned clock inside the test; TearDown then sets the same null source again.
    setNowSource(nullptr);
    EXPECT_NE(today(), kNoDate);  // the system clock is inside the range
}

TEST(TimePicture, ReadsClockTexts) {
    struct Case {
        const char* text;
        int32_t seconds;
    };
    // Hour 12 with a is hour 0, so "12:05a" is 300 seconds, while 12 with p stays 12. Hours 1 to
    // 11 gain 12 with p, so "01:15p" is 13:15. A blank in front of the hour digit is accepted, but
    // fields with no digits at all are not a time.
    const Case cases[] = {
        {"09:30a", 9 * 3600 + 30 * 60},
        {"09:30A", 9 * 3600 + 30 * 60},
        {"12:05a", 5 * 60},
        {"12:00p", 12 * 3600},
        {"01:15p", 13 * 3600 + 15 * 60},
        {"11:59p", 23 * 3600 + 59 * 60},
        {"12:00 ", 0},           // a blank letter is before noon
        {"13:00a", 13 * 3600},   // the letter only moves hours 1 to 11 and 12
        {" 9:30a", 9 * 3600 + 30 * 60},
        {"24:00a", kInvalidTime},
        {"07:75a", kInvalidTime},
        {"09:30x", kInvalidTime},
        {"  Off ", kInvalidTime},
        {"  Any ", kInvalidTime},
        {"NONE", kInvalidTime},
        {"", kInvalidTime},
        {"  :  a", kInvalidTime},
        {"09:3Oa", kInvalidTime},
    };
    for (const Case& c : cases) EXPECT_EQ(timeFromString(c.text, kTimePicture), c.seconds) << '"' << c.text << '"';
    // Without a letter place in the picture the hours are read on the 24-hour clock.
    EXPECT_EQ(timeFromString("23:59:59", "hh:mm:ss"), 86399);
    EXPECT_EQ(timeFromString("23:59:60", "hh:mm:ss"), kInvalidTime);
}

TEST(TimePicture, WritesAndRoundTripsEveryMinute) {
    EXPECT_EQ(timeToString(0, kTimePicture), "12:00a");
    EXPECT_EQ(timeToString(13 * 3600 + 15 * 60, kTimePicture), "01:15p");
    // The case of the T place sets the case of the written letter, as the case of H sets blank or
    // zero fill.
    EXPECT_EQ(timeToString(9 * 3600 + 5 * 60, "Hh:mmT"), " 9:05A");
    EXPECT_EQ(timeToString(13 * 3600 + 15 * 60 + 7, "hh:mm:ss"), "13:15:07");
    EXPECT_EQ(timeToString(kInvalidTime, kTimePicture), "  :   ");
    // 86400 is the first value past the end of the day and is written like an invalid time, not
    // wrapped to midnight.
    EXPECT_EQ(timeToString(86400, kTimePicture), "  :   ");
    // Steps by whole minutes because this picture has no seconds, which would be lost on the way
    // back.
    for (int32_t t = 0; t < kSecondsPerDay; t += 60) ASSERT_EQ(timeFromString(timeToString(t, kTimePicture), kTimePicture), t);
}

TEST(TimeArithmetic, DifferenceIsAbsoluteAndDoesNotWrap) {
    // From 22:00 to 06:00 gives 16 hours, the plain distance between the two numbers, not the 8
    // hours across midnight.
    EXPECT_EQ(timeDifference(22 * 3600, 6 * 3600), (Elapsed{16, 0, 0}));
    EXPECT_EQ(timeDifference(6 * 3600, 22 * 3600), (Elapsed{16, 0, 0}));
    EXPECT_EQ(timeDifference(9 * 3600 + 30 * 60, 17 * 3600 + 45 * 60 + 5), (Elapsed{8, 15, 5}));
    EXPECT_EQ(timeDifference(kInvalidTime, kInvalidTime), (Elapsed{}));
    // The distance is 4294967295 seconds, more than a signed 32-bit value holds, so the
    // subtraction has to be done in a wider type. Hours are not cut at 24.
    EXPECT_EQ(timeDifference(INT32_MIN, INT32_MAX).hours, 1193046);  // no overflow
}

TEST(TimeArithmetic, AdditionTakesHoursModulo24First) {
    EXPECT_EQ(addTime(0, 24, 0, 0), 0);
    // 25 hours count as 1, so 3600 + 3600 is 7200. The sum wraps at midnight in both directions,
    // as the last two checks show.
    EXPECT_EQ(addTime(3600, 25, 0, 0), 7200);
    EXPECT_EQ(addTime(23 * 3600, 2, 0, 0), 3600);
    EXPECT_EQ(addTime(0, 0, 90, 30), 90 * 60 + 30);
    EXPECT_EQ(addTime(86399, 0, 0, 1), 0);
    EXPECT_EQ(addTime(0, 0, 0, -1), 86399);
}

TEST_F(FixedClock, GarbageTextsNeverReadOutsideThePicture) {
    const char* pictures[] = {"Mm/dd/yy", "dd.mm.yyyy", "hh:mmt", "", "yyyyyyyy"};
    std::string text;
    // A fixed seed makes a failing round repeatable, and unsigned arithmetic makes the overflow in
    // the generator well defined.
    uint32_t seed = 777;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Lengths 0 to 10 cover the length of each picture below as well as texts too short or too
        // long for it.
        text.assign(seed % 11, ' ');
        for (char& c : text) {
            seed = seed * 1103515245u + 12345u;
            // Takes the top byte because the low bits of such a generator repeat after a short
            // period. The result spans all byte values, including ones that are negative where
            // char is signed.
            c = static_cast<char>(seed >> 24);
        }
        // Date and time pictures both go to both readers, so each also meets letters that mean
        // nothing to it.
        for (const char* picture : pictures) {
            DateNumber date = dateFromString(text, picture);
            ASSERT_TRUE(date == kNoDate || partsOfDate(date)) << i;
            int32_t time = timeFromString(text, picture);
            ASSERT_TRUE(time == kInvalidTime || (time >= 0 && time < kSecondsPerDay)) << i;
            // The result is ignored; the call is there to run the code on this input.
            isNoDateEntry(text, picture);
        }
    }
}
