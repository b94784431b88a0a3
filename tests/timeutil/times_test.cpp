/*
 * Checks the conversion between clock texts and clock numbers, and the display and comparison
 * built on it. A clock number is the 24-hour hour times 100 plus the minute, with -1 for off and
 * 9999 for text that does not read as a time. Parsing is lenient and lets impossible minutes
 * through, while formatting accepts only real clock times and -1, so the two round-trip only for
 * valid numbers. Tables cover the chosen edge cases; exhaustive loops and repeatable random bytes
 * cover the rest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "timeutil/times.h"

using namespace timeutil;

TEST(ParseTime, TypedTextsGiveClockNumbersAndCanonicalTexts) {
    struct Case {
        const char* typed;
        int32_t clock;
        const char* canonical;
    };
    // Without a letter the digits count as 24-hour time, and colons do not matter: 9:30 and 930
    // are both 930. "9a" is therefore nine minutes past midnight, not nine o'clock. Leading blanks
    // are accepted, but the trailing one in "930 " makes the text unreadable. "7:75" parses to 775
    // yet has no canonical text, because the minute is checked only when formatting. A dollar sign
    // introduces hexadecimal: 3A2 is 768 + 160 + 2 = 930.
    const Case cases[] = {
        {"9:30a", 930, "09:30a"}, {"930a", 930, "09:30a"},   {"9:30", 930, "09:30a"},
        {"930", 930, "09:30a"},   {"   930", 930, "09:30a"}, {"09:30a", 930, "09:30a"},
        {"1:15p", 1315, "01:15p"}, {"115p", 1315, "01:15p"}, {"13:15", 1315, "01:15p"},
        {"1315", 1315, "01:15p"}, {"01:15P", 1315, "01:15p"},
        {"12:00p", 1200, "12:00p"}, {"12:00", 1200, "12:00p"},
        {"12:00a", 0, "12:00a"},  {"0", 0, "12:00a"},        {"12:05a", 5, "12:05a"},
        {"9a", 9, "12:09a"},      {"9", 9, "12:09a"},        {"900", 900, "09:00a"},
        {"11:59p", 2359, "11:59p"},
        {"Off", -1, "  Off "},    {"off", -1, "  Off "},     {"OFF", -1, "  Off "},
        {"  Off ", -1, "  Off "}, {"xoFfx", -1, "  Off "},
        {":Off", -1, "  Off "},   {"1:off", -1, "  Off "},   // never a clock time made of "-1"
        {"  Any ", 9999, ""},     {"NONE", 9999, ""},        {"9:30 a", 9999, ""},
        {"", 9999, ""},           {"930 ", 9999, ""},        {" Other", 9999, ""},
        {"a", 9999, ""},          {":", 9999, ""},           {"::", 9999, ""},
        {"24:00", 2400, ""},      {"7:75", 775, ""},         {"11:60a", 1160, ""},
        {"-5", -5, ""},           {"+930", 930, "09:30a"},   {"$3A2", 930, "09:30a"},
        {"$", 9999, ""},          {"$G", 9999, ""},          {"-", 9999, ""},
        {"999999", 999999, ""},   {"12:00pX", 1200, "12:00p"}, // only 6 characters count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTime(c.typed), c.clock) << '"' << c.typed << '"';
        EXPECT_EQ(canonicalTime(c.typed), c.canonical) << '"' << c.typed << '"';
    }
}

// Every text of the stored form "hh:mmX" reads as its number with the a/p rule, whatever the
// digits (a minute of 60 and more too, as the typed forms above).
TEST(ParseTime, EveryStoredFormReadsByTheAmPmRule) {
    // Five characters, the letter and the terminator fill the seven bytes exactly, which holds as
    // long as both numbers stay below 100.
    char text[7] = "00:00a";
    for (int hh = 0; hh <= 99; ++hh)
        for (int mm = 0; mm <= 99; ++mm)
            for (char letter : {'a', 'p', 'A', 'P', 'x'}) {
                std::snprintf(text, sizeof text, "%02d:%02d%c", hh, mm, letter);
                const int32_t number = hh * 100 + mm;
                // Stays 9999 for the letter x, since a stored form with any other letter than a or
                // p does not read.
                int32_t expected = 9999;
                // Only numbers below 1200 are raised: 01:15p becomes 1315, while 12:00p stays 1200
                // instead of turning into 2400.
                if (letter == 'p' || letter == 'P') expected = number < 1200 ? number + 1200 : number;
                // The reverse holds for the morning: 12:05a is 1205 - 1200 = 5, and 09:00a is left
                // at 900.
                if (letter == 'a' || letter == 'A') expected = number >= 1200 ? number - 1200 : number;
                // ASSERT stops at the first wrong text; with EXPECT a broken rule could report up
                // to 50000 of them.
                ASSERT_EQ(parseTime(text), expected) << text;
            }
}

// A time read once is the marker test and the clock number of the text, for the stored form
// with any digits and letter as for the markers and texts of other shapes.
TEST(ReadTime, IsTheAnyMarkerAndTheClockNumberOfEveryText) {
    // Includes near misses of the markers and of the stored form: other capitals, a seventh
    // character, a missing colon, and a dash in its place.
    std::vector<std::string> texts = {"  Any ", "  Off ", "NONE", "", "9:00a", "09:00a ", "09:00", " any  ",
                                      "  ANY ", "09:00ap", "0900a", "09-00a"};
    char text[7] = "00:00a";
    // Steps of 7 give 15 minute values from 0 to 98, so minutes past 59 are still covered, in 9000
    // texts altogether.
    for (int hh = 0; hh <= 99; ++hh)
        for (int mm = 0; mm <= 99; mm += 7)
            for (char letter : {'a', 'p', 'A', 'P', 'x', ' '}) {
                std::snprintf(text, sizeof text, "%02d:%02d%c", hh, mm, letter);
                texts.push_back(text);
            }
    for (const std::string& t : texts) {
        const ReadTime read = readTime(t);
        // The flag carries what the number cannot: "  Any " and "NONE" both read as 9999.
        ASSERT_EQ(read.any, t == kAny) << '"' << t << '"';
        ASSERT_EQ(read.clock, parseTime(t)) << '"' << t << '"';
    }
}

TEST(FormatTime, ValidClockNumbersOnly) {
    struct Case {
        int32_t clock;
        const char* text;
    };
    // Hour 0 is written as 12 with a, and hour 12 keeps its 12 with p. Numbers such as 60 and 1160
    // have a minute above 59 and give an empty text. Of the negative numbers only -1 has a text.
    const Case cases[] = {
        {-1, "  Off "}, {0, "12:00a"},   {59, "12:59a"},  {60, ""},       {99, ""},
        {100, "01:00a"}, {1159, "11:59a"}, {1160, ""},   {1200, "12:00p"}, {1259, "12:59p"},
        {1300, "01:00p"}, {2359, "11:59p"}, {2360, ""},  {2400, ""},      {9999, ""},
        {-2, ""},         {-30, ""},        {-1200, ""}, {32767, ""},     {-32768, ""},
        {32768, ""},      {-32769, ""},     {std::numeric_limits<int32_t>::max(), ""},
        {std::numeric_limits<int32_t>::min(), ""},
        {65536 + 930, ""},  // not truncated to 930
    };
    for (const Case& c : cases) EXPECT_EQ(formatTime(c.clock), c.text) << c.clock;
}

TEST(FormatTime, EveryValid16BitClockNumberRoundTrips) {
    // The counter is 32 bits wide because an int16_t could never exceed its own maximum, and the
    // loop would not end.
    for (int32_t v = std::numeric_limits<int16_t>::min(); v <= std::numeric_limits<int16_t>::max(); ++v) {
        TimeText text = formatTime(v);
        ASSERT_LE(text.size(), kTimeTextCapacity);
        bool valid = v == -1 || (v >= 0 && v <= 2359 && v % 100 <= 59);
        ASSERT_EQ(text.empty(), !valid) << v;
        if (valid) {
            // Holds for -1 as well: its text "  Off " must parse back to -1.
            ASSERT_EQ(parseTime(text), v) << v;
        }
    }
}

TEST(DisplayTime, ThreeModesAndUnchangedMarkers) {
    struct Case {
        const char* stored;
        const char* mode0;
        const char* mode1;
        const char* mode2;
    };
    // The 24-hour modes pad clock times with blanks to the six columns of the stored form, so
    // changing the mode does not shift a table. Markers and other labels pass through as they are,
    // even when shorter, like "NONE".
    const Case cases[] = {
        {"09:30a", "09:30a", " 0930 ", "09:30 "},
        {"01:15p", "01:15p", " 1315 ", "13:15 "},
        {"12:05a", "12:05a", " 0005 ", "00:05 "},
        {"12:30a", "12:30a", " 0030 ", "00:30 "},
        {"12:00p", "12:00p", " 1200 ", "12:00 "},
        {"11:59p", "11:59p", " 2359 ", "23:59 "},
        {"  Off ", "  Off ", "  Off ", "  Off "},
        {"  Any ", "  Any ", "  Any ", "  Any "},
        {"NONE", "NONE", "NONE", "NONE"},
        {"", "", "", ""},
        {" Other", " Other", " Other", " Other"},
        {" Job  ", " Job  ", " Job  ", " Job  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayTime(c.stored, kShowAsStored), c.mode0) << c.stored;
        EXPECT_EQ(displayTime(c.stored, kShow24Hour), c.mode1) << c.stored;
        EXPECT_EQ(displayTime(c.stored, kShow24HourWithColon), c.mode2) << c.stored;
    }
    // Texts that are not canonical still give six characters and never fail.
    EXPECT_EQ(displayTime("garbage", 1), " 9999 ");
    // The number 999999 does not fit the two-digit places, so asterisks fill them; 9999 from an
    // unreadable text still fits four digits.
    EXPECT_EQ(displayTime("999999", 2), "**:** ");
}

TEST(CompareTimes, RelationCodes) {
    struct Case {
        const char* left;
        const char* right;
        uint8_t code;
        bool expected;
    };
    // The left and right sides are not treated alike. "  Any " on the left is true before the code
    // matters, even for 17, while the unknown code 5 between two clock times is false. On the
    // right it is just 9999, later than any clock time. kSameText compares characters, so "09:00a"
    // and "9:00a" differ although both are 900.
    const Case cases[] = {
        {"09:00a", "09:00a", kAtOrBefore, true},  {"09:00a", "09:00a", kAtOrAfter, true},
        {"09:00a", "09:00a", kBefore, false},     {"09:00a", "09:00a", kAfter, false},
        {"09:00a", "01:15p", kAtOrBefore, true},  {"09:00a", "01:15p", kBefore, true},
        {"01:15p", "09:00a", kAfter, true},       {"01:15p", "09:00a", kAtOrAfter, true},
        {"01:15p", "09:00a", kAtOrBefore, false},
        {"  Off ", "12:00a", kBefore, true},      // off lies before every clock time
        {"12:00a", "  Off ", kAfter, true},
        {"  Any ", "NONE", kAfter, true},         // Any on the left satisfies everything
        {"  Any ", "09:00a", kBefore, true},      {"  Any ", "09:00a", kSameText, true},
        {"  Any ", "09:00a", 17, true},
        {"09:00a", "  Any ", kAtOrBefore, true},  // 9999 on the right
        {"09:00a", "  Any ", kAtOrAfter, false},
        {"11:59p", "NONE", kBefore, true},
        {"09:00a", "09:00a", kSameText, true},    {"09:00a", "9:00a", kSameText, false},
        {"NONE", "NONE", kSameText, true},        {"09:00a", "9:00a", kAtOrAfter, true},
        {"09:00a", "09:00a", 5, false},
    };
    for (const Case& c : cases) {
        // Cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(compareTimes(c.left, c.right, c.code), c.expected)
            << '"' << c.left << "\" \"" << c.right << "\" " << int(c.code);
    }
}

TEST(PreferenceQualifies, AtLeastOrExactlyTheJobLevel) {
    EXPECT_TRUE(preferenceQualifies(5, 3, false));
    EXPECT_TRUE(preferenceQualifies(3, 3, false));
    EXPECT_FALSE(preferenceQualifies(2, 3, false));
    // Read as a signed byte, 255 would be -1 and lose against 0.
    EXPECT_TRUE(preferenceQualifies(255, 0, false));  // unsigned bytes
    // With the last argument true a higher preference no longer helps; only an equal one
    // qualifies.
    EXPECT_FALSE(preferenceQualifies(5, 3, true));
    EXPECT_TRUE(preferenceQualifies(3, 3, true));
    EXPECT_FALSE(preferenceQualifies(0, 255, true));
}

TEST(ParseTime, GarbageNeverCrashes) {
    std::string text(6, ' ');
    // The fixed seed repeats the same 20000 texts in each run, so a failure can be reproduced.
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        for (char& c : text) {
            seed = seed * 1103515245u + 12345u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            c = static_cast<char>(seed >> 24);
        }
        // Lengths run from 0 to 6, so the empty text is tried too.
        std::string typed = text.substr(0, seed % 7);
        int32_t clock = parseTime(typed);
        TimeText canonical = formatTime(clock);
        ASSERT_LE(canonical.size(), kTimeTextCapacity);
        ASSERT_LE(displayTime(typed, 2).size(), 6u);
        // Most garbage has no canonical text; where one exists, it must lead back to the same
        // number.
        if (!canonical.empty()) {
            ASSERT_EQ(parseTime(canonical), clock);
        }
    }
}
