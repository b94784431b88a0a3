/*
 * Checks the employee store, which keeps 786-byte employee records in TERVA.EMP and 60-byte keys
 * in TERVA.KEY. A key carries the employee's name, code, deleted flag and the zero-based number of
 * the employee record it points to, so key order and record order may differ. The tests write both
 * files from records built in memory, run one store operation, and compare the raw bytes at fixed
 * offsets as well as the decoded records. The last test runs operations that cannot open a file
 * and expects the failure to arrive as platform::GivenUp.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/employee_file.h"
#include "files/store_fixture.h"
#include "files/employee_pack.h"
#include "support/record_test_bytes.h"

namespace {

using namespace storetest;
namespace fs = std::filesystem;
using record_test::littleEndianAt;
using record_test::textAt;

records::EmployeeRecord employee(const std::string& first, const std::string& last, int16_t code, int32_t recordNumber) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = first;
    e.lastName = last;
    e.employeeCode = code;
    e.preferenceCode = 3;
    // Only the last digit of the code goes in, which keeps the text at nine characters: code 12
    // gives 123456782. Codes must not be negative here, or a minus sign would be added.
    e.socialSecurity = "12345678" + std::to_string(code % 10);
    e.recordNumber = recordNumber;
    // Built last, because it is put together from the name fields set above.
    e.fullName = files::buildFullName(e);
    return e;
}

class EmployeeFileTest : public StoreFixture {
protected:
    // Writes the two files: one employee record per entry, and keys in the given order.
    void writeDatabase(const std::vector<records::EmployeeRecord>& employees, const std::vector<records::KeyRecord>& keys) {
        // Records are laid end to end without a header, so record n starts at n * 786 in the
        // employee file and at n * 60 in the key file.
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
    std::vector<records::EmployeeRecord> threeEmployees() {
        // Ann and Cy share code 5 on purpose, so that a search by code has to choose between two
        // keys. The last argument equals the position in the list, which is where writeDatabase
        // puts the record.
        return {employee("Ann", "Archer", 5, 0), employee("Bob", "Baker", 8, 1), employee("Cy", "Cole", 5, 2)};
    }
    std::vector<records::KeyRecord> keysOf(const std::vector<records::EmployeeRecord>& employees) {
        std::vector<records::KeyRecord> keys;
        // The key points to the record number the employee carries at this moment; changing
        // e.recordNumber afterwards does not move the key.
        for (const records::EmployeeRecord& e : employees) keys.push_back(records::keyForEmployee(e, e.recordNumber));
        return keys;
    }
};

TEST_F(EmployeeFileTest, MissingFilesAreCreatedEmptyAndOddSizesCountWholeRecords) {
    files::createEmployeeFilesWhenMissing(policy);
    EXPECT_TRUE(fs::exists(file("TERVA.EMP")));
    EXPECT_TRUE(fs::exists(file("TERVA.KEY")));
    EXPECT_EQ(fs::file_size(file("TERVA.EMP")), 0u);
    EXPECT_EQ(files::employeeRecordCount(), 0);

    // 1672 bytes hold two whole records and 100 bytes over, so the count must round down to 2.
    std::vector<uint8_t> odd(786 * 2 + 100, 0x20);
    writeBytes(file("TERVA.EMP"), odd);
    files::createEmployeeFilesWhenMissing(policy);
    EXPECT_EQ(files::employeeRecordCount(), 2);
    EXPECT_EQ(readBytes(file("TERVA.EMP")), odd);  // never emptied
}

TEST_F(EmployeeFileTest, FindByCodeTakesTheFirstLiveKeyInKeyOrder) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    // Only the keys move. Cy's key is now at position 0 but still points to employee record 2, so
    // a search that went through the employee file in its own order would return Ann instead.
    std::swap(keys[0], keys[2]);  // key order: Cy, Bob, Ann - both Cy and Ann have code 5
    writeDatabase(employees, keys);

    records::EmployeeRecord found;
    ASSERT_TRUE(files::findEmployeeByCode(5, found, policy));
    EXPECT_EQ(found.firstName, "Cy");
    ASSERT_TRUE(files::findEmployeeByCode(8, found, policy));
    EXPECT_EQ(found.firstName, "Bob");
    EXPECT_FALSE(files::findEmployeeByCode(9, found, policy));

    // Cy deleted: the next key with code 5 is found; the deleted code finds nothing.
    records::KeyRecord deleted = files::markEmployeeDeleted(0, policy);
    EXPECT_EQ(deleted.code, -7);
    ASSERT_TRUE(files::findEmployeeByCode(5, found, policy));
    EXPECT_EQ(found.firstName, "Ann");
    // Cy's key now stores -7 as its code, so a search comparing the number alone would find the
    // deleted employee.
    EXPECT_FALSE(files::findEmployeeByCode(-7, found, policy));
}

TEST_F(EmployeeFileTest, AnEmptyKeyFileFindsNothing) {
    writeDatabase({}, {});
    records::EmployeeRecord found;
    EXPECT_FALSE(files::findEmployeeByCode(1, found, policy));
}

TEST_F(EmployeeFileTest, DeletingAndRestoringChangeOnlyTheKeyBytes) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));

    files::markEmployeeDeleted(0, policy);
    std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    // The code is a signed 16-bit field at offset 37. Without the cast, -7 would be compared as
    // 65529.
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 37, 2)), -7);
    // Offset 44 is the deleted flag: 1 after the delete, 0 again after the restore.
    EXPECT_EQ(key[44], 1);
    EXPECT_EQ(textAt(key, 45), std::string(14, ' '));
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 60 + 37, 2)), 8);  // the next key untouched

    records::KeyRecord restored = files::restoreEmployee(0, policy);
    EXPECT_EQ(restored.code, 5);
    key = readBytes(file("TERVA.KEY"));
    EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 37, 2)), 5);
    EXPECT_EQ(key[44], 0);
    // The employee file is the same as before the delete, so the delete and the restore both work
    // through the key alone.
    EXPECT_EQ(readBytes(file("TERVA.EMP")), emp);
}

TEST_F(EmployeeFileTest, ReadsBlankTheReservedTextAndTheFillerButKeepTheTag) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    writeDatabase(employees, keysOf(employees));
    std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    record_test::fillPattern(std::span<uint8_t>(emp).subspan(735, 47), 7);  // reserved text with any content
    // Offset 735 is the length byte in front of 46 characters, so it is put back after the pattern
    // has overwritten it. The 47 bytes end at 782, where the version tag starts, which is why the
    // tag is still current after the read.
    emp[735] = 46;
    record_test::putText(key, 45, "garbage here!!");
    writeBytes(file("TERVA.EMP"), emp);
    writeBytes(file("TERVA.KEY"), key);

    files::EmployeeFiles db(policy);
    db.open(true, true, platform::kReadDenyNone);
    records::EmployeeRecord e;
    db.readEmployee(e, true, 0);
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
    // The record number 0 is deliberately wrong: the append must replace it with the new position.
    // With three records already in the file that is 3, counted from zero.
    records::EmployeeRecord added = employee("Dee", "Dunn", 12, 0);
    added.reservedText = "not blank";
    EXPECT_EQ(files::appendEmployee(added, policy), 3);
    EXPECT_EQ(added.recordNumber, 3);
    EXPECT_EQ(files::employeeRecordCount(), 4);

    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    ASSERT_EQ(emp.size(), 786u * 4);
    ASSERT_EQ(key.size(), 60u * 4);
    // The fourth record starts at byte 2358 of the employee file and its key at byte 180 of the
    // key file.
    const std::size_t e = 786 * 3, k = 60 * 3;
    // The position is stored twice: at offset 157 in the employee record and at offset 40 in the
    // key. Both must say 3, since readers reach the record through its key.
    EXPECT_EQ(littleEndianAt(emp, e + 157, 4), 3u);
    EXPECT_EQ(textAt(emp, e + 735), std::string(46, ' '));
    // The tag is four plain characters without a length byte, so textAt cannot be used for it.
    EXPECT_EQ(std::string(emp.begin() + e + 782, emp.begin() + e + 786), "2.0E");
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
    // bob.fullName still holds the name with Baker; the rewrite has to rebuild it from the changed
    // parts, in the caller's record as well as in both files.
    records::EmployeeRecord bob = employees[1];
    bob.lastName = "Brewer";
    bob.middleInitial = "Q";
    bob.employeeCode = 21;
    records::KeyRecord bobKey = keys[0];
    // The 0 is the position of the key, while the employee record goes to place 1, the number held
    // in the key. Mixing the two up would overwrite Ann.
    files::rewriteEmployee(bob, bobKey, 0, policy);

    EXPECT_EQ(bob.fullName, "Bob        Q Brewer    ");
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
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
    // This must follow keysOf: Cy's key was built while the number was still 2 and so keeps
    // pointing to the right place.
    employees[2].recordNumber = 0;  // Cy's record names Ann's place
    writeDatabase(employees, keys);
    records::EmployeeRecord cy = employees[2];  // as read through its key
    cy.lastName = "Cooper";
    files::rewriteEmployee(cy, keys[2], 2, policy);

    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));
    ASSERT_EQ(emp.size(), 786u * 3);
    EXPECT_EQ(textAt(emp, 24), employees[0].fullName);  // Ann kept
    EXPECT_EQ(textAt(emp, 2 * 786 + 24), "Cy           Cooper    ");
    EXPECT_EQ(littleEndianAt(emp, 2 * 786 + 157, 4), 2u);  // its own number mended
}

TEST_F(EmployeeFileTest, TheSizeComparisonAnswersWithoutAWindow) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    writeDatabase(employees, keys);
    // The files are 2358 and 180 bytes long, so the comparison is of record counts, not of bytes:
    // 2358 / 786 and 180 / 60 are both 3.
    EXPECT_FALSE(files::employeeFileSizesDiffer(policy));
    keys.pop_back();  // the append stopped before its key
    writeDatabase(employees, keys);
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    EXPECT_TRUE(files::employeeFileSizesDiffer(policy));
    EXPECT_EQ(readBytes(file("TERVA.KEY")), key) << "the rebuild is the caller's";
}

}  // namespace

namespace {


TEST_F(EmployeeFileTest, AFailureTheCallersPolicyGivesUpOnReachesTheCallerWithoutAWindow) {
    struct Case {
        const char* name;
        const char* file;
        bool readOnly;  // else the file is removed
        // A plain function pointer, so the lambdas in the table capture nothing and get the policy
        // as an argument. The result is not looked at, because the call is expected to throw.
        bool (*operation)(platform::FailurePolicy& policy);
        bool resettable;  // the open writes: the policy may offer to reset the ReadOnly attribute
    };
    const Case cases[] = {
        {"find in no key file", "TERVA.KEY", false,
         [](platform::FailurePolicy& policy) {
             records::EmployeeRecord found;
             return files::findEmployeeByCode(5, found, policy);
         },
         false},
        {"delete in a ReadOnly key file", "TERVA.KEY", true,
         [](platform::FailurePolicy& policy) { return files::markEmployeeDeleted(0, policy).deleted != 0; }, true},
        {"append to a ReadOnly employee file", "TERVA.EMP", true,
         [](platform::FailurePolicy& policy) {
             records::EmployeeRecord added = records::newEmployeeRecord();
             return files::appendEmployee(added, policy) > 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<records::EmployeeRecord> employees = threeEmployees();
        // Both files are written afresh for each case, since the case before may have removed one
        // of them.
        writeDatabase(employees, keysOf(employees));
        const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
        if (c.readOnly) {
            makeReadOnly(file(c.file));
        } else {
            fs::remove(file(c.file));
        }
        // The policy outlives a single case, so without this the count of one failure below would
        // include earlier cases.
        policy.heard.clear();
        try {
            c.operation(policy);
            ADD_FAILURE() << "the failure was dropped";
        } catch (const platform::GivenUp& givenUp) {
            EXPECT_EQ(givenUp.failure().path, file(c.file).string());
            EXPECT_EQ(givenUp.failure().operation, platform::Operation::Open);
        }
        // Exactly one failure means that the operation was not tried again after the policy gave
        // up.
        ASSERT_EQ(policy.heard.size(), 1u);
        EXPECT_EQ(policy.heard[0].path, file(c.file).string());
        EXPECT_EQ(policy.heard[0].attributesResettable, c.resettable);
        if (c.readOnly) {
            // For the append this shows that no key was added for an employee whose record could
            // not be written.
            EXPECT_EQ(readBytes(file("TERVA.KEY")), key);
            // Write permission is given back so that writeDatabase can replace the file in the
            // next case.
            fs::permissions(file(c.file), fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

}  // namespace
