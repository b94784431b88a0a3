// The holiday program's rules: the day-and-month picture, typed days, damaged files, the order
// of the list.
#include <gtest/gtest.h>

#include "holiday_book.h"

using namespace festlist;

// Checks the holiday rules that need no file: turning keys into text and back, picking the valid
// keys out of raw bytes, and adding, removing and ordering keys. A key is the zero-based day of a
// year without a leap day, so 1 January is 0 and 31 December is 364, while 65535 stands apart for
// 29 February. Most tests walk a table of inputs and expected results.
TEST(DayMonthPicture, TheYearAndItsSeparatorAreLeftOut) {
    struct Case {
        const char* picture;
        // A picture without both a day and a month part, such as the last two here, falls back to
        // mm/dd.
        const char* expected;
    } cases[] = {{"Mm/dd/yy", "Mm/dd"}, {"dd.mm.yyyy", "dd.mm"}, {"yyyy-mm-dd", "mm-dd"},
                 {"dd/mm", "dd/mm"},    {"", "mm/dd"},           {"yy/xx", "mm/dd"}};
    for (const Case& c : cases) EXPECT_EQ(dayMonthPicture(c.picture), c.expected) << c.picture;
}

TEST(FormatHoliday, KeysAreShownInThePictureAnd65535As29February) {
    EXPECT_EQ(formatHoliday(358, "mm/dd"), "12/25");
    EXPECT_EQ(formatHoliday(358, "dd.mm"), "25.12");
    // The capital M pads a one-digit month with a space, while the day keeps its leading zero.
    EXPECT_EQ(formatHoliday(0, "Mm/dd"), " 1/01");
    EXPECT_EQ(formatHoliday(65535, "mm/dd"), "02/29");
    EXPECT_EQ(monthDayOfKey(365), std::nullopt);
}

TEST(ParseHoliday, DaysThatExistGiveTheirKeysOthersSayWhy) {
    struct Case {
        const char* text;
        const char* picture;
        // An int, because -1 held in sixteen bits would be 65535, the key of 29 February.
        int key;  // -1: refused with the problem
        const char* problem;
    } cases[] = {
        {"12/25", "mm/dd/yy", 358, ""},
        {" 12-25 ", "mm/dd/yy", 358, ""},
        {"25.12", "dd.mm.yyyy", 358, ""},
        {"1/1", "Mm/dd/yy", 0, ""},
        {"12/31", "mm/dd/yy", 364, ""},
        {"2/29", "mm/dd/yy", 65535, ""},
        {"2/29/28", "mm/dd/yy", 65535, ""},
        {"3/1", "mm/dd/yy", 59, ""},
        {"4/31", "mm/dd/yy", -1, "April has no day 31...........Press <Esc>"},
        {"2/29/27", "mm/dd/yy", -1, "February 2027 has no day 29...Press <Esc>"},
        {"2/29/2100", "mm/dd/yyyy", -1, "The year must be 1900-2079....Press <Esc>"},
        {"13/1", "mm/dd/yy", -1, "There is no month 13..........Press <Esc>"},
        {"0/0", "mm/dd/yy", -1, "There is no month 0...........Press <Esc>"},
        {"Christmas", "mm/dd/yy", -1, "Type the day as mm/dd.........Press <Esc>"},
        {"12", "dd.mm.yy", -1, "Type the day as dd.mm.........Press <Esc>"},
        {"1/2/3/4", "mm/dd/yy", -1, "Type the day as mm/dd.........Press <Esc>"},
    };
    // The year 2026 passed here is no leap year, yet 2/29 typed without a year is accepted. A
    // typed year is checked: 28 passes and 27 is refused. 3/1 gives 31 + 28 = 59, leaving no gap
    // for the leap day.
    for (const Case& c : cases) {
        TypedHoliday typed = parseHoliday(c.text, c.picture, 2026);
        if (c.key < 0) {
            EXPECT_EQ(typed.key, std::nullopt) << c.text;
            EXPECT_EQ(typed.problem, c.problem) << c.text;
        } else {
            EXPECT_EQ(typed.key, c.key) << c.text;
            EXPECT_EQ(typed.problem, "") << c.text;
        }
    }
}

TEST(CheckHolidayFile, OddSizesAndKeysThatAreNoDayAreDamageAndOnlyTheDaysAreListed) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<HolidayKey> keys;
        const char* problem;
    } cases[] = {
        {{}, {}, ""},
        {{0x66, 0x01, 0xFF, 0xFF}, {358, 65535}, ""},
        {{0x66, 0x01, 0x07}, {358}, "TERVA.HOL has an odd size.....Press <Esc>"},
        {{0x66, 0x01, 0x6D, 0x01}, {358}, "TERVA.HOL: bad key 365........Press <Esc>"},
        // Garbage with one day in it: the day is listed, the first bad key named.
        {{0xAB, 0xCD, 0x66, 0x01, 0x34, 0x12, 0x00, 0x00}, {358, 0}, "TERVA.HOL: bad key 52651......Press <Esc>"},
        {{0x34, 0x12, 0x66, 0x01, 0x07}, {358}, "TERVA.HOL has an odd size.....Press <Esc>"},
    };
    // Bytes pair up low byte first: 0x66, 0x01 is 0x0166, or 358. A lone last byte is dropped, and
    // the odd size is the problem reported even when a bad key comes before it, as in the last
    // case.
    for (const Case& c : cases) {
        HolidayFileCheck check = checkHolidayFile(c.bytes);
        EXPECT_EQ(check.keys, c.keys);
        EXPECT_EQ(check.problem, c.problem);
    }
}

TEST(HolidayList, AddingKeepsOneOfEachDeletingTakesEveryCopyAndTheOrderIsTheCalendars) {
    std::vector<HolidayKey> keys = {358, 0, 358};
    // Adding a day already present returns the list as it was, with the two copies of 358 still in
    // it.
    EXPECT_EQ(withHoliday(keys, 0), keys);
    EXPECT_EQ(withHoliday(keys, 59), (std::vector<HolidayKey>{358, 0, 358, 59}));
    EXPECT_EQ(withoutHoliday(keys, 358), (std::vector<HolidayKey>{0}));
    // Sorting puts 65535 between 58 and 59, that is between 28 February and 1 March, and drops the
    // second 59.
    EXPECT_EQ(inCalendarOrder({59, 65535, 364, 58, 0, 59}), (std::vector<HolidayKey>{0, 58, 65535, 59, 364}));
    EXPECT_EQ(holidayName(358), "Christmas Day");
    for (const CommonHoliday& holiday : commonHolidays()) EXPECT_TRUE(monthDayOfKey(keyOf(holiday.day))) << holiday.name;
}
