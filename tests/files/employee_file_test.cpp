/*
 * Checks the pair of files behind the employee list: TERVA.EMP holds 786-byte records, and
 * TERVA.KEY holds 60-byte keys that point into it by record number. Key order is the visible order
 * and may differ from record order, so the tests often shuffle the keys to tell a position in one
 * file from a position in the other. Finding goes through the keys, deleting and restoring change
 * a key alone, while appending and rewriting touch both files. The last tests cover files whose
 * record counts differ, where compareEmployeeFileSizes offers to rebuild the keys. Results are
 * checked at raw byte offsets, independent of the decoding code.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/employee_file.h"
#include "files/files_fixture.h"
#include "files/employee_pack.h"
#include "support/record_test_bytes.h"

namespace {

using namespace filestest;
using kit::key::Esc;
namespace fs = std::filesystem;
using record_test::littleEndianAt;
using record_test::textAt;

// Builds a complete record the way the program would store it. The caller chooses the record
// number, which should equal the place in the file unless a test wants damage.
records::EmployeeRecord employee(const std::string& first, const std::string& last, int16_t code, int32_t recordNumber) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = first;
    e.lastName = last;
    e.employeeCode = code;
    e.preferenceCode = 3;
    e.socialSecurity = "12345678" + std::to_string(code % 10);
    e.recordNumber = recordNumber;
    // Comes last because it is put together from the name fields set above.
    e.fullName = files::buildFullName(e);
    return e;
}

class EmployeeFileTest : public FilesFixture {
protected:
    // Writes the two files: one employee record per entry, and keys in the given order.
    void writeDatabase(const std::vector<records::EmployeeRecord>& employees, const std::vector<records::KeyRecord>& keys) {
        // The two lists are written as given, without any check that they match, so tests can
        // produce missing keys, extra keys and wrong pointers.
        std::vector<uint8_t> emp, key;
        for (const records::EmployeeRecord& e : employees) {
            records::EmployeeBytes b = records::encodeEmployeeRecord(e);
            emp.insert(emp.end(), b.begin(), b.end());
        }
        for (const records::KeyRecord& k : keys) {
            records::KeyBytes b = records::encodeKeyRecord(k);
            key.insert(key.end(), b.begin(), b.end());
        }
        writeBytes(file("TERVA.EMP"), emp);
        writeBytes(file("TERVA.KEY"), key);
    }
    // Ann and Cy share code 5 on purpose, so that a search by code has two candidates and the key
    // order has to decide.
    std::vector<records::EmployeeRecord> threeEmployees() {
        return {employee("Ann", "Archer", 5, 0), employee("Bob", "Baker", 8, 1), employee("Cy", "Cole", 5, 2)};
    }
    // Gives one key per employee in record order, each pointing at the number the record itself
    // carries.
    std::vector<records::KeyRecord> keysOf(const std::vector<records::EmployeeRecord>& employees) {
        std::vector<records::KeyRecord> keys;
        for (const records::EmployeeRecord& e : employees) keys.push_back(records::keyForEmployee(e, e.recordNumber));
        return keys;
    }
};

TEST_F(EmployeeFileTest, MissingFilesAreCreatedEmptyAndOddSizesCountWholeRecords) {
    files::createEmployeeFilesWhenMissing();
    EXPECT_TRUE(fs::exists(file("TERVA.EMP")));
    EXPECT_TRUE(fs::exists(file("TERVA.KEY")));
    EXPECT_EQ(fs::file_size(file("TERVA.EMP")), 0u);
    EXPECT_EQ(files::employeeRecordCount(), 0);

    // 1672 bytes: two whole records and 100 bytes over, which the count leaves out.
    std::vector<uint8_t> odd(786 * 2 + 100, 0x20);
    writeBytes(file("TERVA.EMP"), odd);
    // The files already exist here, so this call only brings the count up to date.
    files::createEmployeeFilesWhenMissing();
    EXPECT_EQ(files::employeeRecordCount(), 2);
    EXPECT_EQ(readBytes(file("TERVA.EMP")), odd);  // never emptied
}

TEST_F(EmployeeFileTest, FindByCodeTakesTheFirstLiveKeyInKeyOrder) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    std::swap(keys[0], keys[2]);  // key order: Cy, Bob, Ann - both Cy and Ann have code 5
    writeDatabase(employees, keys);

    records::EmployeeRecord found;
    ASSERT_TRUE(files::findEmployeeByCode(5, found));
    EXPECT_EQ(found.firstName, "Cy");
    ASSERT_TRUE(files::findEmployeeByCode(8, found));
    EXPECT_EQ(found.firstName, "Bob");
    EXPECT_FALSE(files::findEmployeeByCode(9, found));

    // Cy deleted: the next key with code 5 is found; the deleted code finds nothing.
    records::KeyRecord deleted = files::markEmployeeDeleted(0);
    // The argument 0 was a position in the key file, where Cy's key now stands, although Cy's
    // record is number 2. Marking replaces code 5 by -7.
    EXPECT_EQ(deleted.code, -7);
    ASSERT_TRUE(files::findEmployeeByCode(5, found));
    EXPECT_EQ(found.firstName, "Ann");
    // The key on disk does hold -7, so the search has to pass over deleted keys and not rely on
    // the number alone.
    EXPECT_FALSE(files::findEmployeeByCode(-7, found));
}

TEST_F(EmployeeFileTest, AnEmptyKeyFileFindsNothing) {
    writeDatabase({}, {});
    records::EmployeeRecord found;
    EXPECT_FALSE(files::findEmployeeByCode(1, found));
}

TEST_F(EmployeeFileTest, DeletingAndRestoringChangeOnlyTheKeyBytes) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));

    files::markEmployeeDeleted(0);
    std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    // Within a 60-byte key the code is two bytes at 37, the deleted flag is at 44, and the filler
    // text starts at 45. The next key's code is therefore at 60 + 37 = 97.
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 37, 2)), -7);
    EXPECT_EQ(key[44], 1);
    EXPECT_EQ(textAt(key, 45), std::string(14, ' '));
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 60 + 37, 2)), 8);  // the next key untouched

    records::KeyRecord restored = files::restoreEmployee(0);
    EXPECT_EQ(restored.code, 5);
    key = readBytes(file("TERVA.KEY"));
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 37, 2)), 5);
    EXPECT_EQ(key[44], 0);
    // Covers both steps at once: neither deleting nor restoring may touch the employee file.
    EXPECT_EQ(readBytes(file("TERVA.EMP")), emp);
}

TEST_F(EmployeeFileTest, ReadsBlankTheReservedTextAndTheFillerButKeepTheTag) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    // The reserved text is a length byte and 46 characters, from 735 up to 781, so the pattern
    // stops just before the tag at 782.
    record_test::fillPattern(std::span<uint8_t>(emp).subspan(735, 47), 7);  // reserved text with any content
    // The pattern also overwrote the length byte; 46 makes it a valid full-length string again.
    emp[735] = 46;
    // Exactly 14 characters, so the whole filler is occupied and a partial blanking would show.
    record_test::putText(key, 45, "garbage here!!");
    writeBytes(file("TERVA.EMP"), emp);
    writeBytes(file("TERVA.KEY"), key);

    files::EmployeeFiles db;
    db.open(true, true, platform::kReadDenyNone);
    records::EmployeeRecord e;
    db.readEmployee(e, true, 0);
    // Blanked in memory on reading, whatever the disk holds, while the tag behind it comes through
    // unchanged.
    EXPECT_EQ(e.reservedText, std::string(46, ' '));
    EXPECT_TRUE(records::hasCurrentVersion(e));
    records::KeyRecord k;
    db.readKey(k, true, 0);
    EXPECT_EQ(k.filler, std::string(14, ' '));
    db.close();
}

TEST_F(EmployeeFileTest, AppendingWritesBothRecordsAndTheCount) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    records::EmployeeRecord added = employee("Dee", "Dunn", 12, 0);
    added.reservedText = "not blank";
    // The new number equals the count before the append: records 0 to 2 exist, so the answer is 3.
    // The 0 set in the caller's record is replaced as well.
    EXPECT_EQ(files::appendEmployee(added), 3);
    EXPECT_EQ(added.recordNumber, 3);
    EXPECT_EQ(files::employeeRecordCount(), 4);

    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    ASSERT_EQ(emp.size(), 786u * 4);
    ASSERT_EQ(key.size(), 60u * 4);
    // Start of the fourth record in each file: 786 * 3 = 2358 and 60 * 3 = 180.
    const std::size_t e = 786 * 3, k = 60 * 3;
    EXPECT_EQ(littleEndianAt(emp, e + 157, 4), 3u);
    // The reserved text is written as blanks, although the caller's record said "not blank".
    EXPECT_EQ(textAt(emp, e + 735), std::string(46, ' '));
    EXPECT_EQ(std::string(emp.begin() + e + 782, emp.begin() + e + 786), "2.0E");
    // The full name has fixed columns: first name from 0, middle initial at 11, last name from 13,
    // filled with blanks to 23 characters.
    EXPECT_EQ(textAt(key, k), "Dee          Dunn      ");
    EXPECT_EQ(littleEndianAt(key, k + 37, 2), 12u);
    EXPECT_EQ(key[k + 39], 3);
    EXPECT_EQ(littleEndianAt(key, k + 40, 4), 3u);
    EXPECT_EQ(key[k + 44], 0);
}

TEST_F(EmployeeFileTest, RewritingRebuildsTheNameAndWritesBothAtTheirPositions) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    std::swap(keys[0], keys[1]);  // Bob's key is at position 0
    writeDatabase(employees, keys);
    records::EmployeeRecord bob = employees[1];
    bob.lastName = "Brewer";
    bob.middleInitial = "Q";
    bob.employeeCode = 21;
    records::KeyRecord bobKey = keys[0];
    // The 0 is the position of the key, not of the record. Bob's record is number 1, so a mix-up
    // of the two would overwrite Ann, which the last check would reveal.
    files::rewriteEmployee(bob, bobKey, 0);

    // The name is rebuilt in the caller's own record too, not only in the bytes written.
    EXPECT_EQ(bob.fullName, "Bob        Q Brewer    ");
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    // The full name sits at 24 within a record, so Bob's is at 786 + 24 = 810.
    EXPECT_EQ(textAt(emp, 786 + 24), "Bob        Q Brewer    ");
    EXPECT_EQ(littleEndianAt(emp, 786 + 146, 2), 21u);
    EXPECT_EQ(textAt(key, 0), "Bob        Q Brewer    ");
    EXPECT_EQ(littleEndianAt(key, 37, 2), 21u);
    EXPECT_EQ(littleEndianAt(key, 40, 4), 1u);
    EXPECT_EQ(textAt(emp, 24), employees[0].fullName);  // Ann untouched
}

TEST_F(EmployeeFileTest, RewritingARecordWithADamagedOwnNumberWritesWhereItsKeyPoints) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    employees[2].recordNumber = 0;  // Cy's record names Ann's place
    writeDatabase(employees, keys);
    records::EmployeeRecord cy = employees[2];  // as read through its key
    cy.lastName = "Cooper";
    // The key's record number, 2, decides where the record goes. Following Cy's own number 0 would
    // replace Ann's record.
    files::rewriteEmployee(cy, keys[2], 2);

    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    ASSERT_EQ(emp.size(), 786u * 3);
    EXPECT_EQ(textAt(emp, 24), employees[0].fullName);  // Ann kept
    EXPECT_EQ(textAt(emp, 2 * 786 + 24), "Cy           Cooper    ");
    EXPECT_EQ(littleEndianAt(emp, 2 * 786 + 157, 4), 2u);  // its own number mended
}

TEST_F(EmployeeFileTest, EqualSizesNeedNoRebuild) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    EXPECT_FALSE(files::compareEmployeeFileSizes());
}

TEST_F(EmployeeFileTest, OneMoreEmployeeRecordRebuildsTheKeysInRecordOrderAllLive) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    keys.pop_back();                 // the append stopped before its key
    employees[2].recordNumber = 0;   // and Cy's own number is damaged: its key points at 2 all the same
    std::swap(keys[0], keys[1]);     // a sorted key file
    records::markDeleted(keys[0]);     // Bob was deleted
    writeDatabase(employees, keys);
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));

    // Answers three dialogues in turn: Esc closes the error message, Y confirms the packing, Esc
    // closes the final message. Each snapshot is taken just before its answer.
    type({kSnapshot, Esc, kSnapshot, 'Y', kSnapshot, Esc});
    EXPECT_TRUE(files::compareEmployeeFileSizes());
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_TRUE(contains(snapshots[0], "File error, packing needed....Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[1], "Pack employee file"));
    EXPECT_TRUE(contains(snapshots[1], "Confirm file packing (Y/N)"));
    EXPECT_TRUE(contains(snapshots[2], "Packing completed.......... Press <Esc>"));

    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    ASSERT_EQ(key.size(), 60u * 3);
    const char* names[] = {"Ann", "Bob", "Cy"};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(textAt(key, 60 * n).substr(0, std::string(names[n]).size()), names[n]) << n;
        EXPECT_EQ(littleEndianAt(key, 60 * n + 40, 4), n);
        // A rebuild loses the deletions: Bob's key was marked deleted before, and now it is live
        // with his code taken from the employee record.
        EXPECT_EQ(key[60 * n + 44], 0);
        EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 60 * n + 37, 2)), employees[n].employeeCode);
    }
    // The rebuild writes only keys, so the wrong number in Cy's record stays in the employee file
    // while the new key points to 2.
    EXPECT_EQ(readBytes(file("TERVA.EMP")), emp);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(EmployeeFileTest, DecliningTheRebuildLeavesBothFiles) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    keys.pop_back();
    writeDatabase(employees, keys);
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    type({Esc, 'N'});
    // The answer is true also when the user declines, so it tells that the sizes differed and not
    // that the keys were rebuilt.
    EXPECT_TRUE(files::compareEmployeeFileSizes());
    EXPECT_EQ(readBytes(file("TERVA.KEY")), key);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
}

TEST_F(EmployeeFileTest, AKeyFileLongerThanTheEmployeeFileEndsWith29) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    // Leaves two employees for three keys. Unlike a missing key, this cannot be mended by adding
    // one from the employee file, and the program ends.
    employees.pop_back();
    writeDatabase(employees, keys);
    type({Esc, 'Y', kSnapshot, Esc});
    // In the tests, ending the program arrives as a ProgramEnded exception that carries the exit
    // code, so the files can still be examined afterwards.
    try {
        files::compareEmployeeFileSizes();
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, files::kSeriousEmployeeFileErrorExitCode);
    }
    EXPECT_TRUE(anySnapshotContains("Serious employee file error...Press <Esc>"));
    EXPECT_EQ(readBytes(file("TERVA.KEY")).size(), 60u * 3);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP"))) << "no empty work file is left behind";
}

TEST_F(EmployeeFileTest, AKeyPointingPastTheEmployeesStopsTheRebuildWithBothFilesKept) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    // One key short, so the rebuild is offered; the key pointing at 40, where only records 0 to 2
    // exist, then stops it.
    keys.pop_back();
    keys[1].recordNumber = 40;
    writeDatabase(employees, keys);
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    type({Esc, 'Y', kSnapshot, Esc});
    // Returns normally after the message: a bad pointer ends the rebuild but not the program,
    // unlike a key file that is too long.
    files::compareEmployeeFileSizes();
    EXPECT_TRUE(anySnapshotContains("Packing could not complete...Press <Esc>"));
    EXPECT_EQ(readBytes(file("TERVA.KEY")), key);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
}

}  // namespace
