/*
 * Checks the text helpers: numbers written through masks or with leading zeros, padding and
 * trimming, CP437 upper case, and the splitting and changing of file names. Most tests are tables
 * of inputs with their exact results, so a new edge case is one more row. The zero-padding test
 * instead takes its expected text from snprintf.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/text.h"

using namespace kit;

TEST(NumberMask, FillsDigitPlacesAndKeepsOtherCharacters) {
    // Digits fill the places from the right; a spare # becomes a blank and a spare @ a zero, so 5
    // in #@@ gives a blank, 0 and 5. A number with more digits than places turns the whole mask
    // into stars, its other characters too: 100 in ##) gives three stars. The smallest int64_t is
    // included because its magnitude does not fit in the type.
    struct Case {
        int64_t value;
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {7, "###", "  7"},
        {7, "@@@@", "0007"},
        {930, "@@@@", "0930"},
        {-1, "@@@@", "0001"},  // the sign is not written
        {12, "##)", "12)"},
        {3, "##)", " 3)"},
        {1234, "######:", "  1234:"},
        {5, "#@@", " 05"},
        {0, "###", "  0"},  // zero is a digit like any other
        {0, "@@", "00"},
        {12345, "@@@@", "****"},
        {10000, "####", "****"},
        {100, "##)", "***"},
        {5, "abc", "***"},
        {0, "", ""},
        {std::numeric_limits<int64_t>::min(), "@@@@", "****"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumberMask(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(Text, ZeroPaddedNumbersAreWrittenAsPrintfWritesThem) {
    // The width counts the sign: -5 stays -5 in width 2 and becomes -05 in width 3. A width that
    // is too small never cuts digits, so 123 in 2 stays whole.
    const std::pair<int64_t, int> cases[] = {{0, 1}, {7, 2}, {2026, 4}, {12, 2}, {123, 2}, {-5, 2}, {-5, 3},
                                             {INT64_MIN, 1}, {INT64_MAX, 20}, {42, 0}};
    for (auto [value, width] : cases) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%0*lld", width, static_cast<long long>(value));
        // The text already there shows that the number is appended and does not replace it.
        std::string out = "x";
        kit::appendZeroPadded(out, value, width);
        EXPECT_EQ(out, std::string("x") + expected) << value << " in " << width;
    }
}

// Padding and centring leave a text that is too long whole; only fitRight cuts it. When the spare
// blanks are odd in number, centre puts the extra one on the right: 3 become 1 and 2.
TEST(Text, PadCentreAndFit) {
    EXPECT_EQ(padRight("Cook", 6), "Cook  ");
    EXPECT_EQ(padRight("Waitress", 4), "Waitress");
    EXPECT_EQ(padRight("12", 5, '0'), "12000");
    EXPECT_EQ(padLeft("7", 3), "  7");
    EXPECT_EQ(padLeft("1234", 3), "1234");
    EXPECT_EQ(fitRight("Waitress", 4), "Wait");
    EXPECT_EQ(fitRight("ab", 4), "ab  ");
    EXPECT_EQ(centre("ab", 6), "  ab  ");
    EXPECT_EQ(centre("ab", 5), " ab  ");
    EXPECT_EQ(centre("abcdef", 3), "abcdef");
    EXPECT_EQ(centre("", 2), "  ");
}

TEST(Text, TrimRemovesBlanksAndControlsOnly) {
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trimLeft("  a b  "), "a b  ");
    EXPECT_EQ(trimRight("  a b  "), "  a b");
    EXPECT_EQ(trim("    "), "");
    EXPECT_EQ(trim(""), "");
    // Where char is signed, 0x82 is negative and would pass for a control character in a plain
    // comparison with a blank.
    EXPECT_EQ(trim("\x82t\x82"), "\x82t\x82");  // CP437 letters are not blanks
}

TEST(Text, UpperCaseCoversAsciiAndCp437Letters) {
    // The brace comes right after z in ASCII, so it catches a letter range that is one too long.
    EXPECT_EQ(upperCase("off 9:30a Zz{"), "OFF 9:30A ZZ{");
    EXPECT_EQ(upperCase("\x81\x82\x84\x86\x87\x91\x94\xA4"), "\x9A\x90\x8E\x8F\x80\x92\x99\xA5");
    EXPECT_EQ(upperCase("\x85\xE1\x9A"), "\x85\xE1\x9A");  // no upper-case form in CP437: kept
}

TEST(FileName, PartsOfPaths) {
    // The directory keeps its slash, so directory and name together give the path again. Only a
    // dot inside the name starts an extension, and the last one counts; a leading dot does not,
    // nor does one in a directory.
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* base;
        const char* extension;
    };
    const Case cases[] = {
        {"data/store.loc", "data/", "store.loc", "store", "loc"},
        {"/srv/terva/TERVA.BUS", "/srv/terva/", "TERVA.BUS", "TERVA", "BUS"},
        {"STORE", "", "STORE", "STORE", ""},
        {"dir.x/STORE", "dir.x/", "STORE", "STORE", ""},
        {"a/b.c.d", "a/", "b.c.d", "b.c", "d"},
        {"dir/", "dir/", "", "", ""},
        {".hidden", "", ".hidden", ".hidden", ""},
        {"../x", "../", "x", "x", ""},
        {"..", "", "..", "..", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(fileName(c.path), c.name) << c.path;
        EXPECT_EQ(fileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(fileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(hasExtension(c.path), *c.extension != '\0') << c.path;
    }
}

TEST(FileName, ForcingAndDefaultingExtensions) {
    EXPECT_EQ(forceExtension("data/STORE.LOC", "BAK"), "data/STORE.BAK");
    EXPECT_EQ(forceExtension("STORE", "LOC"), "STORE.LOC");
    EXPECT_EQ(forceExtension("dir.x/STORE", "LOC"), "dir.x/STORE.LOC");
    EXPECT_EQ(defaultExtension("STORE", "MAC"), "STORE.MAC");
    // An extension already there is kept, where forceExtension would replace it.
    EXPECT_EQ(defaultExtension("KEYS.TXT", "MAC"), "KEYS.TXT");
}
