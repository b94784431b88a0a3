/*
 * Checks the conversion between a business record and its fixed byte layout, with the offsets
 * written out here a second time, apart from the code under test. Tables pair members with their
 * offsets, and the layout tests loop over them to fill raw bytes or a record, convert, and compare
 * field by field or as a whole. A text is stored as a length byte followed by its characters, and
 * much of the checking is about lengths that claim too much. The last tests cover the rules
 * applied to a decoded record: version tag, closed days and moved windows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/business_record.h"
#include "support/record_test_bytes.h"

using namespace records;
using namespace record_test;

namespace {

// The member pointer lets one loop reach different fields through record.*field. The offset is
// that of the length byte and the capacity leaves that byte out: business start at 46 with 6
// characters takes bytes 46 to 52, and business end follows at 53.
struct TextField {
    const char* name;
    std::string BusinessRecord::*field;
    std::size_t offset;
    std::size_t capacity;
};

const std::vector<TextField> kTextFields = {
    {"business name", &BusinessRecord::businessName, 0, 45},
    {"business start", &BusinessRecord::businessStart, 46, 6},
    {"business end", &BusinessRecord::businessEnd, 53, 6},
    {"closed days", &BusinessRecord::closedDays, 60, 2},
    {"printer set-up", &BusinessRecord::printerSetup, 83, 255},
    {"date picture", &BusinessRecord::datePicture, 358, 8},
};

struct ByteField {
    const char* name;
    uint8_t BusinessRecord::*field;
    std::size_t offset;
};

const std::vector<ByteField> kByteFields = {
    {"exploding windows", &BusinessRecord::explodingWindows, 63},
    {"window shadows", &BusinessRecord::windowShadows, 64},
    {"sound", &BusinessRecord::sound, 65},
    {"wide print", &BusinessRecord::widePrint, 82},
    {"screen mode", &BusinessRecord::screenMode, 339},
    {"default sort", &BusinessRecord::defaultSort, 357},
    {"swap drive", &BusinessRecord::swapDrive, 367},
    {"output device", &BusinessRecord::outputDevice, 628},
    {"exact preference match", &BusinessRecord::exactPreferenceMatch, 629},
    {"time display mode", &BusinessRecord::timeDisplayMode, 630},
};

// Moved-window number and the offset of its position word.
const std::vector<std::pair<int, std::size_t>> kPositionWords = {
    {kListWindow, 344}, {kFormWindow, 342}, {kMessageWindow, 346}, {kPreferenceWindow, 340}};

}  // namespace

TEST(BusinessRecordLayout, DecodeReadsEveryFieldAtItsOffset) {
    BusinessBytes bytes{};
    // Each field gets its own label as text, cut to what fits, so closed days holds "cl".
    for (const TextField& f : kTextFields) putText(bytes, f.offset, std::string(f.name).substr(0, f.capacity));
    for (std::size_t i = 0; i < kByteFields.size(); ++i) bytes[kByteFields[i].offset] = static_cast<uint8_t>(0xA0 + i);
    // The colour table is bytes 66 to 81, while colour() counts its roles from 1: role 1 is byte
    // 66 and role 16 is byte 81.
    for (std::size_t role = 0; role < 16; ++role) bytes[66 + role] = static_cast<uint8_t>(0x10 + role);
    for (std::size_t i = 0; i < kPositionWords.size(); ++i) {
        bytes[kPositionWords[i].second] = static_cast<uint8_t>(3 + i);       // top row, low byte
        bytes[kPositionWords[i].second + 1] = static_cast<uint8_t>(40 + i);  // left column, high byte
    }
    for (std::size_t level = 0; level < 10; ++level) {
        // A description takes 26 bytes, a length and 25 characters. Level 9 starts at 602 and ends
        // at 627, just before the output device at 628.
        putText(bytes, 368 + 26 * level, "Level " + std::to_string(level));
    }
    bytes[1021] = '2', bytes[1022] = '0', bytes[1023] = '0';

    BusinessRecord record = decodeBusinessRecord(bytes);
    for (const TextField& f : kTextFields) {
        EXPECT_EQ(record.*f.field, std::string(f.name).substr(0, f.capacity)) << f.name;
    }
    for (std::size_t i = 0; i < kByteFields.size(); ++i) {
        EXPECT_EQ(record.*kByteFields[i].field, 0xA0 + i) << kByteFields[i].name;
    }
    for (int role = 1; role <= 16; ++role) EXPECT_EQ(record.colour(role), 0x10 + role - 1);
    // Roles outside 1 to 16 give 0 instead of reading a neighbouring byte.
    EXPECT_EQ(record.colour(0), 0);
    EXPECT_EQ(record.colour(17), 0);
    for (std::size_t i = 0; i < kPositionWords.size(); ++i) {
        const WindowPosition* position = windowPosition(record, kPositionWords[i].first);
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(*position, (WindowPosition{static_cast<uint8_t>(3 + i), static_cast<uint8_t>(40 + i)}))
            << "window " << kPositionWords[i].first;
    }
    for (std::size_t level = 0; level < 10; ++level) {
        EXPECT_EQ(record.preferenceDescriptions[level], "Level " + std::to_string(level));
    }
    EXPECT_TRUE(hasCurrentVersion(record));
}

TEST(BusinessRecordLayout, EncodePutsEveryFieldAtItsOffsetAndZerosTheRest) {
    BusinessRecord record;
    for (const TextField& f : kTextFields) record.*f.field = "x";
    for (std::size_t i = 0; i < kByteFields.size(); ++i) record.*kByteFields[i].field = static_cast<uint8_t>(0xB0 + i);
    record.colourTable[15] = 0x4E;
    for (std::size_t i = 0; i < kPositionWords.size(); ++i) {
        *windowPosition(record, kPositionWords[i].first) = {static_cast<uint8_t>(5 + i), static_cast<uint8_t>(60 + i)};
    }
    record.preferenceDescriptions[9] = "Manager";
    record.versionTag = {'2', '0', '0'};

    BusinessBytes bytes = encodeBusinessRecord(record);
    // The expected bytes start as zeros and are compared as a whole, so a stray byte written
    // between the listed fields also fails the test.
    BusinessBytes expected{};
    for (const TextField& f : kTextFields) putText(expected, f.offset, "x");
    for (std::size_t i = 0; i < kByteFields.size(); ++i) expected[kByteFields[i].offset] = static_cast<uint8_t>(0xB0 + i);
    expected[81] = 0x4E;
    for (std::size_t i = 0; i < kPositionWords.size(); ++i) {
        // For the first window this is 60 * 256 + 5, stored as 5 and then 60: row first, column
        // second.
        putLittleEndian(expected, kPositionWords[i].second, static_cast<uint32_t>((60 + i) << 8 | (5 + i)), 2);
    }
    putText(expected, 368 + 26 * 9, "Manager");
    expected[1021] = '2', expected[1022] = '0', expected[1023] = '0';
    EXPECT_EQ(bytes, expected);
}

TEST(BusinessRecordLayout, OverlongTextsAreCutToTheirCapacity) {
    BusinessBytes bytes{};
    // The third argument replaces the true length in the length byte. The 13 characters fill bytes
    // 47 to 59, so the G lands on 53, the length byte of business end, and clamping its 71 to 6
    // leaves the six letters after it.
    putText(bytes, 46, "09:30aGARBAGE", 255);  // a time field has room for 6
    putText(bytes, 60, "SUM", 200);
    BusinessRecord record = decodeBusinessRecord(bytes);
    EXPECT_EQ(record.businessStart, "09:30a");
    EXPECT_EQ(record.closedDays, "SU");

    // The overlong text ran into business end: its first byte ('G') reads as a length of 71.
    EXPECT_EQ(record.businessEnd, "ARBAGE");

    // Encoding has to cut as well: 60 characters become 45, and the cleared business end shows
    // whether the three extra characters of business start ran over.
    record.businessName = std::string(60, 'N');
    record.businessStart = "09:30aXYZ";
    record.businessEnd.clear();
    BusinessBytes written = encodeBusinessRecord(record);
    EXPECT_EQ(written[0], 45);
    EXPECT_EQ(written[46], 6);
    EXPECT_EQ(written[53], 0) << "the text of business start must not spill into business end";
}

TEST(BusinessRecordLayout, ARecordReadAndWrittenAgainIsByteIdentical) {
    BusinessBytes bytes{};
    fillPattern(bytes, 1);
    // Full texts have no unused bytes, so every byte of the record is significant.
    for (const TextField& f : kTextFields) makeFull(bytes, f.offset, f.capacity);
    // The descriptions are not in kTextFields, so they are made full separately. A patterned
    // length byte above 25 would be clamped on reading and would not come back the same.
    for (std::size_t level = 0; level < 10; ++level) makeFull(bytes, 368 + 26 * level, 25);
    EXPECT_EQ(encodeBusinessRecord(decodeBusinessRecord(bytes)), bytes);
}

TEST(BusinessRecordLayout, ReservedAreasSurviveAChangeOfAField) {
    BusinessBytes bytes{};
    fillPattern(bytes, 2);
    BusinessRecord record = decodeBusinessRecord(bytes);
    record.sound = 0;
    BusinessBytes written = encodeBusinessRecord(record);
    // Bytes 348 to 356 lie between the last position word and the default sort, and bytes from 631
    // on follow the time display mode. Decoding must carry them along, or saving one changed
    // setting would wipe them.
    EXPECT_TRUE(std::equal(written.begin() + 348, written.begin() + 357, bytes.begin() + 348));
    EXPECT_TRUE(std::equal(written.begin() + 631, written.begin() + 1024, bytes.begin() + 631));
    EXPECT_EQ(written[65], 0);
}

TEST(BusinessRecordLayout, ShortOrZeroBuffersDecodeSafely) {
    std::vector<uint8_t> shortBuffer = {10, 'A', 'B'};  // the length byte claims more than there is
    BusinessRecord record = decodeBusinessRecord(shortBuffer);
    // The claimed length of 10 is within the capacity, so it is kept, and the eight characters
    // beyond the end of the buffer read as zeros.
    EXPECT_EQ(record.businessName, std::string("AB") + std::string(8, '\0'));
    EXPECT_FALSE(hasCurrentVersion(record));

    BusinessRecord zero = decodeBusinessRecord(BusinessBytes{});
    EXPECT_EQ(zero.screenMode, 0);
    EXPECT_EQ(zero.outputDevice, kPrn);
    EXPECT_FALSE(hasCurrentVersion(zero));
}

TEST(BusinessRecordVersion, OnlyTheThreeCharacters200AreCurrent) {
    BusinessRecord record;
    record.versionTag = {'2', '0', '0'};
    EXPECT_TRUE(hasCurrentVersion(record));
    // The tag is compared for equality, so a higher number is refused just like a lower one.
    record.versionTag = {'2', '0', '1'};
    EXPECT_FALSE(hasCurrentVersion(record));
    record.versionTag = {'1', '0', '0'};
    EXPECT_FALSE(hasCurrentVersion(record));
}

TEST(BusinessRecordClosedDays, LettersCloseTheirWeekdays) {
    struct Case {
        const char* closedDays;
        std::array<bool, 7> closed;  // Monday first
    };
    // The letters seen here are M for Monday, R for Thursday, F for Friday, S for Saturday and U
    // for Sunday. A blank or unknown letter closes nothing and does not hide the letter after it.
    const Case cases[] = {
        {"SU", {false, false, false, false, false, true, true}},
        {"M", {true, false, false, false, false, false, false}},
        {"RF", {false, false, false, true, true, false, false}},
        {"XQ", {false, false, false, false, false, false, false}},  // not day letters
        {"", {false, false, false, false, false, false, false}},
        {" U", {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        BusinessRecord record;
        record.closedDays = c.closedDays;
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(isClosedDay(record, day), c.closed[static_cast<std::size_t>(day - 1)])
                << "closed \"" << c.closedDays << "\", day " << day;
        }
        // Days count from 1 to 7; numbers on either side are simply not closed.
        EXPECT_FALSE(isClosedDay(record, 0));
        EXPECT_FALSE(isClosedDay(record, 8));
    }
}

TEST(BusinessRecordWindows, OnlyTheFourMovedWindowsHaveAPositionWord) {
    BusinessRecord record;
    for (int number : {0, 5, -1}) EXPECT_EQ(windowPosition(record, number), nullptr) << number;
    // The pointer leads into the record itself, not to a copy, which is what lets the encoding
    // test set positions through it.
    EXPECT_EQ(windowPosition(record, kListWindow), &record.listWindowPosition);
    EXPECT_EQ(windowPosition(record, kPreferenceWindow), &record.preferenceWindowPosition);
}
