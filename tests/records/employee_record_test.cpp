/*
 * Checks the byte layouts of employee and key records against offsets written out as numbers, and
 * the rules that build on them. Decoding is tested from bytes placed by hand and encoding by
 * looking at the bytes it gives, since a wrong offset shared by both would survive a round trip.
 * One table of text fields and two offset functions serve the employee tests, so a change of
 * layout has to be made there too. Further tests cover lengths that exceed a field, short buffers,
 * the version tag, the defaults of a new record, and the codes of deleted keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/employee_record.h"
#include "support/record_test_bytes.h"

using namespace records;
using namespace record_test;

namespace {

// The pointer to member lets one loop reach each text of a record as record.*field. The offset is
// that of the length byte; the characters follow it, so a field takes capacity + 1 bytes: the last
// name fills 0 to 10 and the first name starts at 11.
struct TextField {
    const char* name;
    std::string EmployeeRecord::*field;
    std::size_t offset;
    std::size_t capacity;
};

// What the table leaves out is not plain text: 146 to 148 hold the code and the preference, 157 to
// 160 the record number, 161 to 685 the time blocks, 686 to 713 the day totals, and 782 to 785 the
// version tag.
const std::vector<TextField> kEmployeeTexts = {
    {"last name", &EmployeeRecord::lastName, 0, 10},
    {"first name", &EmployeeRecord::firstName, 11, 10},
    {"middle initial", &EmployeeRecord::middleInitial, 22, 1},
    {"full name", &EmployeeRecord::fullName, 24, 24},
    {"tax id", &EmployeeRecord::taxId, 49, 6},
    {"social security", &EmployeeRecord::socialSecurity, 56, 9},
    {"address 1", &EmployeeRecord::address1, 66, 20},
    {"address 2", &EmployeeRecord::address2, 87, 20},
    {"city", &EmployeeRecord::city, 108, 12},
    {"state", &EmployeeRecord::state, 121, 2},
    {"zip code", &EmployeeRecord::zipCode, 124, 10},
    {"phone", &EmployeeRecord::phone, 135, 10},
    {"days off", &EmployeeRecord::daysOff, 149, 7},
    {"date of birth", &EmployeeRecord::dateOfBirth, 714, 6},
    {"reserved time 1", &EmployeeRecord::reservedTime1, 721, 6},
    {"reserved time 2", &EmployeeRecord::reservedTime2, 728, 6},
    {"reserved text", &EmployeeRecord::reservedText, 735, 46},
};

// A text for a field, as long as the field allows and different for every field.
std::string sampleText(std::size_t index, std::size_t capacity) {
    std::string text;
    // The first letter moves on with the index, so two fields of equal size that were swapped are
    // noticed: address 1 begins with G, address 2 with H.
    for (std::size_t i = 0; i < capacity; ++i) text += static_cast<char>('A' + (index + i) % 26);
    return text;
}

// Days and blocks count from 1, so the base lies one day and one block, 90 bytes, before the first
// block: (1, 1) is 161 and (7, 5) is 671. A block is 15 bytes: the start text with its length
// byte, the end text 7 further on, and the used byte at 14.
std::size_t blockOffset(int day, int block) { return 71 + 75 * static_cast<std::size_t>(day) + 15 * static_cast<std::size_t>(block); }
// Day 1 is at 686, right behind the last block, and day 7 at 710; each total takes 4 bytes.
std::size_t dayTotalOffset(int day) { return 682 + 4 * static_cast<std::size_t>(day); }

std::string blockStartText(int day, int block) { return "S" + std::to_string(day) + "." + std::to_string(block); }
std::string blockEndText(int day, int block) { return "E" + std::to_string(day) + "." + std::to_string(block); }

}  // namespace

TEST(EmployeeRecordLayout, DecodeReadsEveryFieldAtItsOffset) {
    EmployeeBytes bytes{};
    for (std::size_t i = 0; i < kEmployeeTexts.size(); ++i) {
        putText(bytes, kEmployeeTexts[i].offset, sampleText(i, kEmployeeTexts[i].capacity));
    }
    // Stored as 0xFFFD; it must come back as -3 and not as 65533.
    putLittleEndian(bytes, 146, static_cast<uint16_t>(-3), 2);
    bytes[148] = 9;
    // Four different bytes, so that a wrong byte order cannot go unseen.
    putLittleEndian(bytes, 157, 0x01020304, 4);
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            putText(bytes, blockOffset(day, block), blockStartText(day, block));
            putText(bytes, blockOffset(day, block) + 7, blockEndText(day, block));
            bytes[blockOffset(day, block) + 14] = static_cast<uint8_t>(block % 2);
        }
        // Day 3 is negative to show that the totals are signed; the others differ from day to day.
        putLittleEndian(bytes, dayTotalOffset(day), static_cast<uint32_t>(day == 3 ? -1 : 3600 * day), 4);
    }
    bytes[782] = '2', bytes[783] = '.', bytes[784] = '0', bytes[785] = 'E';

    EmployeeRecord record = decodeEmployeeRecord(bytes);
    for (std::size_t i = 0; i < kEmployeeTexts.size(); ++i) {
        EXPECT_EQ(record.*kEmployeeTexts[i].field, sampleText(i, kEmployeeTexts[i].capacity)) << kEmployeeTexts[i].name;
    }
    EXPECT_EQ(record.employeeCode, -3);
    EXPECT_EQ(record.preferenceCode, 9);
    EXPECT_EQ(record.recordNumber, 0x01020304);
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            EXPECT_EQ(record.block(day, block).start, blockStartText(day, block));
            EXPECT_EQ(record.block(day, block).end, blockEndText(day, block));
            EXPECT_EQ(record.block(day, block).used, block % 2);
        }
        EXPECT_EQ(record.dayTotal(day), day == 3 ? -1 : 3600 * day);
    }
    EXPECT_TRUE(hasCurrentVersion(record));
}

TEST(EmployeeRecordLayout, EncodePutsEveryFieldAtItsOffset) {
    EmployeeRecord record;
    for (std::size_t i = 0; i < kEmployeeTexts.size(); ++i) {
        record.*kEmployeeTexts[i].field = sampleText(i, kEmployeeTexts[i].capacity);
    }
    record.employeeCode = 999;
    record.preferenceCode = 4;
    // Needs more than 16 bits, so a record number cut to two bytes would show.
    record.recordNumber = 70000;
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            record.block(day, block) = {blockStartText(day, block), blockEndText(day, block), 1};
        }
        record.dayTotal(day) = -100 * day;
    }
    record.versionTag = {'2', '.', '0', 'E'};

    EmployeeBytes bytes = encodeEmployeeRecord(record);
    for (std::size_t i = 0; i < kEmployeeTexts.size(); ++i) {
        EXPECT_EQ(textAt(bytes, kEmployeeTexts[i].offset), sampleText(i, kEmployeeTexts[i].capacity))
            << kEmployeeTexts[i].name;
    }
    EXPECT_EQ(littleEndianAt(bytes, 146, 2), 999u);
    EXPECT_EQ(bytes[148], 4);
    EXPECT_EQ(littleEndianAt(bytes, 157, 4), 70000u);
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            EXPECT_EQ(textAt(bytes, blockOffset(day, block)), blockStartText(day, block));
            EXPECT_EQ(textAt(bytes, blockOffset(day, block) + 7), blockEndText(day, block));
            EXPECT_EQ(bytes[blockOffset(day, block) + 14], 1);
        }
        EXPECT_EQ(static_cast<int32_t>(littleEndianAt(bytes, dayTotalOffset(day), 4)), -100 * day);
    }
    EXPECT_EQ(std::string(bytes.begin() + 782, bytes.end()), "2.0E");
    EXPECT_TRUE(hasCurrentEmployeeVersion(bytes));
}

TEST(EmployeeRecordLayout, OverlongTextsAreClampedAndNeverReachTheVersionTag) {
    EmployeeBytes bytes{};
    // The length byte claims 255 where the field holds 6. The two X already lie in the bytes of
    // the next field, at 728 and 729, and must not be read as part of this one.
    putText(bytes, 721, "  Any XX", 255);
    putText(bytes, 735, std::string(46, 'r'), 255);  // a length of 50 would take in the tag
    bytes[782] = '2', bytes[783] = '.', bytes[784] = '0', bytes[785] = 'E';
    EmployeeRecord record = decodeEmployeeRecord(bytes);
    EXPECT_EQ(record.reservedTime1, "  Any ");
    EXPECT_EQ(record.reservedText, std::string(46, 'r'));

    // Writing cuts in the same way: 50 characters become 46 with a length byte of 46, and of the
    // 16 letters of the last name 10 are kept.
    record.reservedText = std::string(50, 'z');
    record.lastName = "Abcdefghijklmnop";
    EmployeeBytes written = encodeEmployeeRecord(record);
    EXPECT_EQ(written[735], 46);
    EXPECT_EQ(std::string(written.begin() + 782, written.end()), "2.0E");
    EXPECT_EQ(textAt(written, 0), "Abcdefghij");
    EXPECT_EQ(written[11], 0) << "the last name must not spill into the first name";
}

TEST(EmployeeRecordLayout, ARecordReadAndWrittenAgainIsByteIdentical) {
    EmployeeBytes bytes{};
    fillPattern(bytes, 4);
    // The texts are decoded to std::string, which has no place for bytes behind the end of a short
    // text. Each text is therefore made full before the comparison, those of the time blocks
    // included.
    for (const TextField& f : kEmployeeTexts) makeFull(bytes, f.offset, f.capacity);
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            makeFull(bytes, blockOffset(day, block), 6);
            makeFull(bytes, blockOffset(day, block) + 7, 6);
        }
    }
    EXPECT_EQ(encodeEmployeeRecord(decodeEmployeeRecord(bytes)), bytes);
}

// Read into a record that held another employee, nothing of that one stays: a short record
// (zeros after it) and a full one alike.
TEST(EmployeeRecordLayout, ReadingIntoAUsedRecordSetsEveryField) {
    EmployeeBytes full{};
    fillPattern(full, 4);
    for (const TextField& f : kEmployeeTexts) makeFull(full, f.offset, f.capacity);
    for (int day = 1; day <= 7; ++day)
        for (int block = 1; block <= 5; ++block) {
            makeFull(full, blockOffset(day, block), 6);
            makeFull(full, blockOffset(day, block) + 7, 6);
        }
    // A length byte and three letters: the last name reads as ABC, and all that would follow
    // counts as zeros.
    const std::vector<uint8_t> shortRecord = {3, 'A', 'B', 'C'};
    for (const std::span<const uint8_t> bytes : {std::span<const uint8_t>(full), std::span<const uint8_t>(shortRecord)}) {
        EmployeeRecord record = decodeEmployeeRecord(full);
        // In the first round the record is decoded from the very bytes it already came from.
        // Without this change a decode that did nothing would pass.
        record.lastName = "LEFTOVER";
        decodeEmployeeRecord(bytes, record);
        EXPECT_EQ(record, decodeEmployeeRecord(bytes));
    }
}

// Files written before "any" filled the whole block hold it in one half only; such a block
// is read as Any in both halves and in use, every other block as it is.
TEST(EmployeeRecordLayout, ABlockWithAnyInOneHalfIsReadAsAnyInBoth) {
    struct Case {
        const char* start;
        const char* end;
        uint8_t used;
        TimeBlock read;
    } cases[] = {
        {"  Any ", "NONE", 0, {"  Any ", "  Any ", 1}},
        {"NONE", "  Any ", 0, {"  Any ", "  Any ", 1}},
        {"  Any ", "05:00p", 1, {"  Any ", "  Any ", 1}},
        {"09:00a", "05:00p", 1, {"09:00a", "05:00p", 1}},
        {"NONE", "NONE", 0, {"NONE", "NONE", 0}},
        {" Any", "NONE", 0, {" Any", "NONE", 0}},  // not the stored Any text
    };
    for (const Case& c : cases) {
        // A block from the middle of the week, so that neighbours on both sides exist: its start
        // text is at 266, its end text at 273 and its used byte at 280.
        EmployeeBytes bytes{};
        putText(bytes, blockOffset(2, 3), c.start);
        putText(bytes, blockOffset(2, 3) + 7, c.end);
        bytes[blockOffset(2, 3) + 14] = c.used;
        EXPECT_EQ(decodeEmployeeRecord(bytes).block(2, 3), c.read) << c.start << "-" << c.end;
    }
}

TEST(EmployeeRecordBlanking, ReservedTextBecomes46BlanksAndTheTagStays) {
    EmployeeBytes bytes{};
    fillPattern(bytes, 5);
    // Set after the pattern, which would otherwise overwrite the tag.
    bytes[782] = '2', bytes[783] = '.', bytes[784] = '0', bytes[785] = 'E';
    EmployeeRecord record = decodeEmployeeRecord(bytes);
    blankReservedText(record);
    EmployeeBytes written = encodeEmployeeRecord(record);
    // The field is not emptied but holds 46 blanks with its full length, and it ends at 781, just
    // before the tag.
    EXPECT_EQ(textAt(written, 735), std::string(46, ' '));
    EXPECT_EQ(std::string(written.begin() + 782, written.end()), "2.0E");
}

TEST(EmployeeRecordVersion, TheTagIsTheFourBytesAt782) {
    EmployeeBytes bytes{};
    EXPECT_FALSE(hasCurrentEmployeeVersion(bytes));
    bytes[782] = '2', bytes[783] = '.', bytes[784] = '0', bytes[785] = 'E';
    EXPECT_TRUE(hasCurrentEmployeeVersion(bytes));
    EXPECT_TRUE(hasCurrentVersion(decodeEmployeeRecord(bytes)));
    // One wrong character is enough, and the check on the raw bytes and the one on the decoded
    // record must agree.
    bytes[785] = 'D';
    EXPECT_FALSE(hasCurrentEmployeeVersion(bytes));
    EXPECT_FALSE(hasCurrentVersion(decodeEmployeeRecord(bytes)));
    // The last byte of the tag is at 785, so a buffer of 785 bytes ends one short of it and has no
    // current version.
    std::vector<uint8_t> shortRecord(785, 0);
    EXPECT_FALSE(hasCurrentEmployeeVersion(shortRecord));
}

TEST(NewEmployeeRecord, HasTheEntryDefaultsAtTheirOffsets) {
    EmployeeBytes bytes = encodeEmployeeRecord(newEmployeeRecord());
    for (int day = 1; day <= 7; ++day) {
        for (int block = 1; block <= 5; ++block) {
            // An unused block is not an empty text: both halves say NONE and the used byte is 0.
            EXPECT_EQ(textAt(bytes, blockOffset(day, block)), "NONE");
            EXPECT_EQ(textAt(bytes, blockOffset(day, block) + 7), "NONE");
            EXPECT_EQ(bytes[blockOffset(day, block) + 14], 0);
        }
        EXPECT_EQ(littleEndianAt(bytes, dayTotalOffset(day), 4), 0u);
    }
    EXPECT_EQ(textAt(bytes, 721), "  Any ");
    EXPECT_EQ(textAt(bytes, 728), "  Any ");
    EXPECT_EQ(textAt(bytes, 735), std::string(46, ' '));
    EXPECT_EQ(std::string(bytes.begin() + 782, bytes.end()), "2.0E");
    EXPECT_EQ(littleEndianAt(bytes, 157, 4), 0u);
    for (const TextField& f : kEmployeeTexts) {
        // The texts from 721 on have defaults that are checked above; those before 714 must be
        // empty, which a length byte of 0 shows.
        if (f.offset < 714) {
            EXPECT_EQ(bytes[f.offset], 0) << f.name;
        }
    }
}

TEST(KeyRecordLayout, FieldsSitAtTheirOffsetsBothWays) {
    KeyBytes bytes{};
    putText(bytes, 0, "Anna       K Smith      ");
    putText(bytes, 25, "123456789");
    putLittleEndian(bytes, 37, static_cast<uint16_t>(-7), 2);
    bytes[39] = 3;
    putLittleEndian(bytes, 40, 0x00012345, 4);
    bytes[44] = 1;
    putText(bytes, 45, std::string(14, ' '));

    KeyRecord key = decodeKeyRecord(bytes);
    EXPECT_EQ(key.name, "Anna       K Smith      ");
    EXPECT_EQ(key.socialSecurity, "123456789");
    EXPECT_EQ(key.code, -7);
    EXPECT_EQ(key.preference, 3);
    EXPECT_EQ(key.recordNumber, 0x12345);
    EXPECT_EQ(key.deleted, 1);
    EXPECT_EQ(key.filler, std::string(14, ' '));
    // The whole buffer is compared. The number has 9 characters in a field with room for 11, so
    // encoding must also give zeros at 35 and 36.
    EXPECT_EQ(encodeKeyRecord(key), bytes);
}

TEST(KeyRecordLayout, OverlongLengthsAreClampedAndShortBuffersReadAsZeros) {
    KeyBytes bytes{};
    putText(bytes, 0, std::string(24, 'n'), 255);
    putText(bytes, 25, "12345678901", 255);
    KeyRecord key = decodeKeyRecord(bytes);
    EXPECT_EQ(key.name, std::string(24, 'n'));
    EXPECT_EQ(key.socialSecurity, "12345678901");

    std::vector<uint8_t> shortKey = {3, 'A', 'B', 'C'};
    KeyRecord partial = decodeKeyRecord(shortKey);
    EXPECT_EQ(partial.name, "ABC");
    EXPECT_EQ(partial.code, 0);
    EXPECT_EQ(partial.recordNumber, 0);
}

TEST(KeyRecordRules, TheKeyOfAnEmployeeCopiesItsListingFields) {
    EmployeeRecord employee = newEmployeeRecord();
    employee.fullName = "Anna       K Smith      ";
    employee.socialSecurity = "987654321";
    employee.employeeCode = 42;
    employee.preferenceCode = 6;
    // The record number is the argument, 17, and not the one in the employee record, which is 0 in
    // a new record.
    KeyRecord key = keyForEmployee(employee, 17);
    EXPECT_EQ(key.name, employee.fullName);
    EXPECT_EQ(key.socialSecurity, "987654321");
    EXPECT_EQ(key.code, 42);
    EXPECT_EQ(key.preference, 6);
    EXPECT_EQ(key.recordNumber, 17);
    EXPECT_EQ(key.deleted, 0);
    EXPECT_EQ(textAt(encodeKeyRecord(key), 45), std::string(14, ' '));
}

TEST(KeyRecordRules, DeletingAndRestoringMapTheCode) {
    struct Case {
        int16_t code, deleted;
    };
    // The code is mapped by -(code + 2), and the same sum leads back: 5 gives -7, and -(-7 + 2)
    // gives 5.
    const Case cases[] = {{5, -7}, {1, -3}, {999, -1001}};
    for (const Case& c : cases) {
        EXPECT_EQ(deletedCode(c.code), c.deleted);
        EXPECT_EQ(restoredCode(c.deleted), c.code);
        KeyRecord key;
        key.code = c.code;
        markDeleted(key);
        EXPECT_EQ(key.code, c.deleted);
        EXPECT_EQ(key.deleted, 1);
        markDeleted(key);  // a second delete must not turn -7 into another employee's 5
        EXPECT_EQ(key.code, c.deleted);
        markRestored(key);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.deleted, 0);
        // Restoring twice must change nothing either: mapping 5 once more would give -7 again, so
        // the deleted mark decides whether the code is touched.
        markRestored(key);
        EXPECT_EQ(key.code, c.code);
    }
}
