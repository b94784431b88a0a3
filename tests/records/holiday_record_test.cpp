/*
 * Checks holiday keys, 16-bit numbers for a day and month without a year, and the file that stores
 * them. A key comes from a month and day, from a full date, or from the first date of a week plus
 * a weekday from 1 to 7, and 25 December is 358 by each route. 65535 stands for a day without a
 * key. The file tests turn lists of keys into bytes and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/holiday_record.h"
#include "timeutil/dates.h"

using namespace records;

TEST(HolidayKeys, AreTheDateNumbersOfDayAndMonthIn1900) {
    struct Case {
        int month, day;
        HolidayKey key;
    };
    // 1900 had no leap day, so 29 February gets no key and 1 March follows 28 February directly,
    // 59 after 58.
    const Case cases[] = {
        {1, 1, 0},    {1, 31, 30},  {2, 1, 31},      {2, 28, 58},      {2, 29, 65535}, {3, 1, 59},
        {12, 25, 358}, {12, 31, 364}, {4, 31, 65535}, {13, 1, 65535},  {0, 5, 65535},  {7, 0, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(holidayKey(c.month, c.day), c.key) << c.month << "/" << c.day;
}

TEST(HolidayKeys, OfADateTakeOnlyItsDayAndMonth) {
    EXPECT_EQ(holidayKeyOfDate(timeutil::dateFromParts(2024, 12, 25)), 358);
    EXPECT_EQ(holidayKeyOfDate(timeutil::dateFromParts(1992, 3, 1)), 59);      // after a leap day
    EXPECT_EQ(holidayKeyOfDate(timeutil::dateFromParts(1992, 2, 29)), 65535);  // the leap day itself
    EXPECT_EQ(holidayKeyOfDate(0), 0);
    EXPECT_EQ(holidayKeyOfDate(timeutil::kNoDate), 65535);
}

TEST(HolidayKeys, OfTheWeekdaysOfAWeek) {
    timeutil::DateNumber monday23December = timeutil::dateFromParts(2024, 12, 23);
    ASSERT_EQ(timeutil::weekdayOf(monday23December), 1);
    EXPECT_EQ(holidayKeyOfWeekday(monday23December, 3), 358);  // 25 December
    EXPECT_EQ(holidayKeyOfWeekday(monday23December, 7), 362);  // 29 December
    // The week running into the next year.
    EXPECT_EQ(holidayKeyOfWeekday(timeutil::dateFromParts(2024, 12, 30), 3), 0);
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(holidayKeyOfWeekday(timeutil::kNoDate, day), 65535) << day;
    // A week running past the last date there is.
    EXPECT_EQ(holidayKeyOfWeekday(timeutil::kLastDate, 1), holidayKeyOfDate(timeutil::kLastDate));
    EXPECT_EQ(holidayKeyOfWeekday(timeutil::kLastDate, 2), 65535);
}

TEST(HolidayFile, IsASequenceOfLittleEndianKeysWithoutHeader) {
    // The bytes 0x66, 0x01 make 0x0166, which is 358. The repeated 358 and the 65535 must keep
    // their places, so decoding neither sorts nor drops entries.
    const std::vector<uint8_t> bytes = {0x66, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x66, 0x01};
    EXPECT_EQ(decodeHolidayFile(bytes), (std::vector<HolidayKey>{358, 65535, 0, 358}));
    std::vector<HolidayKey> keys = {358, 65535, 0, 358};
    EXPECT_EQ(encodeHolidayFile(keys), bytes);
    EXPECT_EQ(encodeHolidayKey(364), (HolidayBytes{0x6C, 0x01}));
    EXPECT_EQ(decodeHolidayKey(std::vector<uint8_t>{0x6C, 0x01}), 364);
}

TEST(HolidayFile, EmptyAndOddLengthFiles) {
    EXPECT_TRUE(decodeHolidayFile({}).empty());
    const std::vector<uint8_t> odd = {0x66, 0x01, 0x07};  // the last byte is not a whole record
    EXPECT_EQ(decodeHolidayFile(odd), (std::vector<HolidayKey>{358}));
    EXPECT_EQ(decodeHolidayKey(std::vector<uint8_t>{0x07}), 7);
}
