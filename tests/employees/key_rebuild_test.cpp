// The rebuild of the key file at start-up, when TERVA.EMP and TERVA.KEY differ in size, with
// the pack's window.
#include <gtest/gtest.h>

#include <filesystem>

#include "employees/employee_pack_window.h"
#include "employees/employees_fixture.h"
#include "files/employee_pack.h"
#include "support/employee_database.h"
#include "support/record_test_bytes.h"

namespace {

using namespace filestest;
using kit::key::Esc;
namespace fs = std::filesystem;
using record_test::littleEndianAt;
using record_test::textAt;

// Puts an employee file and a key file of unequal record counts on disk and runs the start-up
// check against them, with the answers to its windows typed in advance. Each test damages the
// lists in memory first, then calls writeDatabase, and only then queues its keys, because the
// rebuild takes them while it runs. The outcomes covered are a completed rebuild, a refusal, a
// program end and a rebuild that stops part-way. In each of them the work file must be gone
// afterwards.
class KeyRebuildTest : public employeestest::EmployeesFixture {
protected:
    static std::vector<records::EmployeeRecord> threeEmployees() {
        return {employee_test::employee("Ann", "Archer", 5, 0), employee_test::employee("Bob", "Baker", 8, 1),
                employee_test::employee("Cy", "Cole", 5, 2)};
    }
    static std::vector<records::KeyRecord> keysOf(const std::vector<records::EmployeeRecord>& employees) {
        return employee_test::keysOf(employees);
    }
};

TEST_F(KeyRebuildTest, OneMoreEmployeeRecordRebuildsTheKeysInRecordOrderAllLive) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    // Leaves three employee records against two keys, the difference in size that sets the rebuild
    // off.
    keys.pop_back();                 // the append stopped before its key
    employees[2].recordNumber = 0;   // and Cy's own number is damaged: its key points at 2 all the same
    std::swap(keys[0], keys[1]);     // a sorted key file
    // After the swap, position 0 holds Bob's key. Only the key is marked here, and the rebuild is
    // expected to bring him back live, since the new keys come from the employee records.
    records::markDeleted(keys[0]);     // Bob was deleted
    writeDatabase(employees, keys);
    const std::vector<uint8_t> emp = readBytes(file("TERVA.EMP"));

    // The first snapshot catches the error message that Esc closes, the second the question that
    // 'Y' answers, and the third the completion message that the last Esc closes.
    type({kSnapshot, Esc, kSnapshot, 'Y', kSnapshot, Esc});
    EXPECT_TRUE(employees::rebuildKeysWhenSizesDiffer());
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
        // The new key's record number must be its position in the file. For Cy that is 2, although
        // his employee record says 0.
        EXPECT_EQ(littleEndianAt(key, 60 * n + 40, 4), n);
        EXPECT_EQ(key[60 * n + 44], 0);
        EXPECT_EQ(static_cast<int16_t>(littleEndianAt(key, 60 * n + 37, 2)), employees[n].employeeCode);
    }
    // The rebuild writes keys only, so the employee file must match byte for byte, damaged record
    // number included.
    EXPECT_EQ(readBytes(file("TERVA.EMP")), emp);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(KeyRebuildTest, DecliningTheRebuildLeavesBothFiles) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    keys.pop_back();
    writeDatabase(employees, keys);
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    type({Esc, 'N'});
    // The result is true after a refusal as well as after a finished rebuild, so it does not tell
    // whether the keys were rewritten.
    EXPECT_TRUE(employees::rebuildKeysWhenSizesDiffer());
    EXPECT_EQ(readBytes(file("TERVA.KEY")), key);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
}

TEST_F(KeyRebuildTest, AKeyFileLongerThanTheEmployeeFileEndsWith29) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    // Now there are three keys for two employees, a mismatch that ends the program even after 'Y'
    // has been answered.
    employees.pop_back();
    writeDatabase(employees, keys);
    type({Esc, 'Y', kSnapshot, Esc});
    try {
        employees::rebuildKeysWhenSizesDiffer();
        // Reached only if the call returns normally, which would mean the program went on with the
        // mismatched files.
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, files::kSeriousEmployeeFileErrorExitCode);
    }
    EXPECT_TRUE(anySnapshotContains("Serious employee file error...Press <Esc>"));
    EXPECT_EQ(readBytes(file("TERVA.KEY")).size(), 60u * 3);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP"))) << "no empty work file is left behind";
}

TEST_F(KeyRebuildTest, AKeyPointingPastTheEmployeesStopsTheRebuildWithBothFilesKept) {
    std::vector<records::EmployeeRecord> employees = threeEmployees();
    std::vector<records::KeyRecord> keys = keysOf(employees);
    keys.pop_back();
    // With three employees the valid record numbers are 0 to 2, so 40 points far past the end. The
    // popped key is still needed to make the sizes differ and start the rebuild.
    keys[1].recordNumber = 40;
    writeDatabase(employees, keys);
    const std::vector<uint8_t> key = readBytes(file("TERVA.KEY"));
    type({Esc, 'Y', kSnapshot, Esc});
    employees::rebuildKeysWhenSizesDiffer();
    EXPECT_TRUE(anySnapshotContains("Packing could not complete...Press <Esc>"));
    EXPECT_EQ(readBytes(file("TERVA.KEY")), key);
    EXPECT_FALSE(fs::exists(file("TERVA.TMP")));
}

}  // namespace
