/*
 * Checks the reading and writing of fixed-layout records: little-endian integers at given offsets,
 * and text fields made of a length byte, the text and zero fill. The integer tests compare whole
 * buffers, so a stray write shows up as well as a wrong value. The text tests fix the encoding
 * first and then use the encoder's output as the measure for writing into a record. An integer
 * access or a text write that does not fit has no effect or gives 0, while a text read gives what
 * is there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/bytes.h"

using namespace kit;

// The fields lie back to back at odd offsets, so the result cannot depend on alignment, and bytes
// 0, 14 and 15 must stay zero. -2 is 0xFFFE and so is stored as FE FF.
TEST(Bytes, IntegersAreLittleEndianAtTheirOffsets) {
    std::array<uint8_t, 16> record{};
    putU16(record, 1, 0x1234);
    putU32(record, 3, 0xA1B2C3D4);
    putI16(record, 7, -2);
    putI32(record, 9, -123456789);
    putU8(record, 13, 0x7F);
    const std::array<uint8_t, 16> expected = {0x00, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE,
                                              0xFF, 0xEB, 0x32, 0xA4, 0xF8, 0x7F, 0x00, 0x00};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(getU16(record, 1), 0x1234);
    EXPECT_EQ(getU32(record, 3), 0xA1B2C3D4u);
    EXPECT_EQ(getI16(record, 7), -2);
    EXPECT_EQ(getI32(record, 9), -123456789);
    EXPECT_EQ(getU8(record, 13), 0x7F);
    EXPECT_EQ(getI16(std::array<uint8_t, 2>{0x00, 0x80}, 0), -32768);
}

TEST(Bytes, FieldsOutsideTheBufferAreNeverTouched) {
    std::array<uint8_t, 4> record = {1, 2, 3, 4};
    EXPECT_EQ(getU32(record, 1), 0u);
    EXPECT_EQ(getU16(record, 3), 0u);
    EXPECT_EQ(getU8(record, 4), 0u);
    // The largest offset plus 2 wraps to 1, which would pass a test of the sum against the size of
    // 4.
    EXPECT_EQ(getU16(record, static_cast<std::size_t>(-1)), 0u);  // offset + width would wrap
    putU32(record, 2, 0xFFFFFFFF);
    putU16(record, static_cast<std::size_t>(-1), 0xFFFF);
    // The last offset is 3, so the whole field is dropped rather than cut to fit.
    putShortString(record, 1, "abc", 3);  // needs 4 bytes from offset 1
    EXPECT_EQ(record, (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

TEST(ShortString, EncodesLengthTextAndZeroFill) {
    EXPECT_EQ(encodeShortString("Cook", 6), (std::vector<uint8_t>{4, 'C', 'o', 'o', 'k', 0, 0}));
    EXPECT_EQ(encodeShortString("", 2), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(encodeShortString("Waitress", 6), (std::vector<uint8_t>{6, 'W', 'a', 'i', 't', 'r', 'e'}));
    // The capacity is capped along with the text: 1 length byte and 255 characters, not 301 bytes.
    EXPECT_EQ(encodeShortString(std::string(300, 'x'), 300).size(), 256u);  // a byte holds the length
    EXPECT_EQ(encodeShortString(std::string(300, 'x'), 300)[0], 255);
}

// Put in a record, a field holds exactly its encoding (an old, longer text's tail zeroed), and
// the bytes around it stay.
TEST(ShortString, PutWritesTheEncodingAndNothingAround) {
    const std::pair<std::string, std::size_t> cases[] = {{"Cook", 6}, {"", 2}, {"Waitress", 6}, {std::string(300, 'x'), 300}};
    for (const auto& [text, capacity] : cases) {
        const std::vector<uint8_t> encoded = encodeShortString(text, capacity);
        // Two marker bytes lie on each side. The field fills offsets 2 to size + 1, so its
        // neighbours are 1 and size + 2.
        std::vector<uint8_t> record(encoded.size() + 4, 0xEE);
        putShortString(record, 2, text, capacity);
        EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), record.begin() + 2)) << text.size() << " in " << capacity;
        EXPECT_EQ(record[1], 0xEE);
        EXPECT_EQ(record[encoded.size() + 2], 0xEE);
    }
}

// The characters taken are the smallest of the length byte, the capacity and the bytes that
// follow: 255, 6 and 2 give 2.
TEST(ShortString, DecodeClampsTheLengthByte) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::size_t capacity;
        std::string expected;
    };
    const Case cases[] = {
        {{4, 'C', 'o', 'o', 'k', 'X', 'Y'}, 6, "Cook"},           // bytes after the length ignored
        {{200, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, 6, "abcdef"},  // length above capacity
        {{255, 'a', 'b'}, 6, "ab"},                               // shorter buffer than the field
        {{0, 'a', 'b'}, 2, ""},
        {{}, 6, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeShortString(c.bytes, c.capacity), c.expected);
}

TEST(ShortString, RoundTripsInsideARecord) {
    // The field of capacity 6 takes offsets 5 to 11, which makes 4 and 12 its guards.
    std::vector<uint8_t> record(20, 0xEE);
    putShortString(record, 5, "  Off ", 6);
    EXPECT_EQ(record[5], 6);
    EXPECT_EQ(record[4], 0xEE);
    EXPECT_EQ(record[12], 0xEE);
    EXPECT_EQ(getShortString(record, 5, 6), "  Off ");
    putShortString(record, 5, "NONE", 6);
    EXPECT_EQ(record[10], 0);  // the rest of the old text is cleared
    EXPECT_EQ(record[11], 0);
    EXPECT_EQ(getShortString(record, 5, 6), "NONE");
    // Byte 18 is read as a length of 238, but only byte 19 follows it, so one character comes
    // back.
    EXPECT_EQ(getShortString(record, 18, 6), std::string(1, static_cast<char>(0xEE)));
    EXPECT_EQ(getShortString(record, 40, 6), "");
}
