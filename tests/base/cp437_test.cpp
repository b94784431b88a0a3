/*
 * Checks the conversions between CP437 bytes and Unicode, and the plainer forms used where the
 * glyphs cannot be shown. Single characters come first, from known pairs to a round trip over the
 * whole byte range. The text conversions are then checked with good and malformed UTF-8, and so is
 * the decoding step that tells a cut-off sequence from a wrong one. The last test covers
 * line-drawing letters and ASCII substitutes.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/cp437.h"

using namespace kit;

TEST(Cp437, KnownGlyphsOfThePc) {
    struct Case { uint8_t byte; char32_t code; };
    const Case cases[] = {
        {0x00, U' '},    {0x01, 0x263A}, {0x18, 0x2191}, {0x19, 0x2193}, {0x1A, 0x2192},
        {0x1B, 0x2190},  {'A', U'A'},    {0x7F, 0x2302}, {0x80, 0x00C7}, {0x81, 0x00FC},
        {0x9A, 0x00DC},  {0xB3, 0x2502}, {0xBA, 0x2551}, {0xC4, 0x2500}, {0xC9, 0x2554},
        {0xCD, 0x2550},  {0xDA, 0x250C}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xF8, 0x00B0},
        {0xFB, 0x221A},  {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uint32_t(cp437ToUnicode(c.byte)), uint32_t(c.code)) << "byte " << int(c.byte);
        // Byte 0 is shown as a space, and a space converts back to 0x20, so this byte has no way
        // back.
        if (c.byte != 0x00) {
            EXPECT_EQ(unicodeToCp437(c.code), c.byte) << "byte " << int(c.byte);
        }
    }
}

TEST(Cp437, EveryByteRoundTripsExceptNulShownAsSpace) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        char32_t code = cp437ToUnicode(static_cast<uint8_t>(b));
        // insert gives false for a glyph already seen. If two bytes shared one, the reverse lookup
        // could return only one of them.
        EXPECT_TRUE(seen.insert(code).second) << "two bytes share U+" << std::hex << uint32_t(code);
        // Each glyph, control-byte glyphs included, maps back to its byte.
        EXPECT_EQ(unicodeToCp437(code), b);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);
}

TEST(Cp437, CharactersThePcLacksHaveNoByte) {
    for (char32_t code : {char32_t(0x20AC), char32_t(0x4E2D), char32_t(0x1F600), char32_t(0x0100)})
        EXPECT_FALSE(unicodeToCp437(code).has_value()) << std::hex << uint32_t(code);
    // This goes one way only: 0xE1 itself decodes to U+00DF.
    EXPECT_EQ(unicodeToCp437(0x03B2), 0xE1);  // a look-alike
    EXPECT_EQ(unicodeToCp437(0x03BC), 0xE6);
}

TEST(Cp437, TextConversionsBothWays) {
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB Caf\x82"), "\u2554\u2550\u2557 Caf\u00E9");
    EXPECT_EQ(utf8ToCp437("\u2554\u2550\u2557 Caf\u00E9 \u20AC"), "\xC9\xCD\xBB Caf\x82 ?");
    // Malformed input: stray continuation, overlong form, surrogate, truncated tail.
    EXPECT_EQ(utf8ToCp437("a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE2\x94"), "a?b??c???d?");
}

TEST(Cp437, Utf8StepsTellIncompleteFromMalformed) {
    // E2 announces three bytes, so these two may still be completed by more input.
    EXPECT_EQ(decodeUtf8("\xE2\x94").kind, Utf8Step::Kind::Incomplete);
    EXPECT_EQ(decodeUtf8("").kind, Utf8Step::Kind::Incomplete);
    Utf8Step ok = decodeUtf8("\xF0\x9F\x98\x80z");
    EXPECT_EQ(ok.kind, Utf8Step::Kind::Ok);
    EXPECT_EQ(uint32_t(ok.codePoint), 0x1F600u);
    EXPECT_EQ(ok.length, 4u);
    // F5 could only begin a code point above U+10FFFF. The length of 1 covers the bad byte alone,
    // not the three after it.
    Utf8Step bad = decodeUtf8("\xF5\x80\x80\x80");
    EXPECT_EQ(bad.kind, Utf8Step::Kind::Malformed);
    EXPECT_EQ(bad.length, 1u);
}

// Terminals whose locale is not UTF-8 get the glyphs through their line-drawing set or as
// the nearest ASCII.
TEST(Cp437, NarrowFormsOfTheGlyphs) {
    // A letter of 0 means there is no line-drawing form. Single and double lines share a letter,
    // so 0xC4 and 0xCD both give q, while their ASCII forms still differ.
    struct Case { uint8_t byte; char letter; char ascii; };
    const Case cases[] = {
        {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
        {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xBB, 'k', '+'}, {0xC0, 'm', '+'}, {0xC8, 'm', '+'},
        {0xD9, 'j', '+'}, {0xBC, 'j', '+'}, {0xC3, 't', '+'}, {0xCC, 't', '+'}, {0xB4, 'u', '+'},
        {0xC2, 'w', '+'}, {0xC1, 'v', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'}, {0xB0, 'a', '#'},
        {0xDB, '0', '#'}, {0x18, '-', '^'}, {0x19, '.', 'v'}, {0x1A, '+', '>'}, {0x1B, ',', '<'},
        {0xF8, 'f', 'o'}, {0xF1, 'g', '+'}, {0xFB, 0, 'v'},   {0x82, 0, 'e'},   {0x8E, 0, 'A'},
        {0xE1, 0, 'B'},   {'A', 0, 'A'},    {0xFF, 0, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(lineDrawingLetter(c.byte), c.letter);
        EXPECT_EQ(nearestAscii(c.byte), c.ascii);
    }
    // Control codes and 0x7F must also come out as printable ASCII.
    for (int b = 0; b < 256; ++b) {
        char ascii = nearestAscii(static_cast<uint8_t>(b));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << b;
    }
}
