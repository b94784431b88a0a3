// The start-up's checks of the employee file's and the business file's version tags, with their
// messages.
#include <gtest/gtest.h>

#include "files/business_file.h"
#include "files/files_fixture.h"
#include "shell/file_versions.h"

namespace {

using namespace filestest;
using kit::key::Esc;

// Checks that shell::checkFileVersions answers 0 for matching tags and gives each mismatch its own
// dialogue and exit code. The fixture puts a business record with the tag 200 into the shared
// files::business() before each test, so a test changes just the tag it is about. writeEmployees
// sets up the files before the check runs. Keys are queued before the call, since the dialogues
// take their Esc inside it.
records::BusinessRecord currentBusiness() {
    records::BusinessRecord record;
    record.businessName = "Corner Cafe";
    record.versionTag = {'2', '0', '0'};
    return record;
}

// The employee file's version check.

class EmployeeVersionTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        files::business() = currentBusiness();
    }
    void writeEmployees(int count, bool currentTag) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            records::EmployeeRecord employee = records::newEmployeeRecord();
            employee.employeeCode = static_cast<int16_t>(i + 1);
            records::EmployeeBytes record = records::encodeEmployeeRecord(employee);
            // One altered byte in each encoded record makes the mismatch; the employee code and
            // the rest stay as they are in a passing record.
            if (!currentTag) record[785] = 'D';
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        writeBytes(file("TERVA.EMP"), bytes);
        writeBytes(file("TERVA.KEY"), {});
        files::createEmployeeFilesWhenMissing(fileErrors);
    }
};

TEST_F(EmployeeVersionTest, AnEmptyFileIsNotChecked) {
    writeEmployees(0, true);
    EXPECT_EQ(shell::checkFileVersions(), 0);
}

TEST_F(EmployeeVersionTest, RecordsWithTheTagPass) {
    writeEmployees(5, true);
    EXPECT_EQ(shell::checkFileVersions(), 0);
}

TEST_F(EmployeeVersionTest, AnotherTagShowsTheDialogueAndEndsWith166) {
    writeEmployees(3, false);
    // Each kSnapshot takes its picture before the Esc after it closes that message, so the two
    // messages land in snapshots[0] and snapshots[1] in order.
    type({kSnapshot, Esc, kSnapshot, Esc});
    EXPECT_EQ(shell::checkFileVersions(), shell::kEmployeeVersionExitCode);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "File version error"));
    EXPECT_TRUE(contains(snapshots[0], "Incompatible file versions.....Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[1], "You must run RECODER...........Press <Esc>"));
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(EmployeeVersionTest, ABusinessRecordOfAnotherVersionSaysSoAndEndsWith467) {
    // Employees that pass leave the business tag as the sole cause of the exit code.
    writeEmployees(2, true);
    files::business().versionTag = {'1', '9', '9'};
    type({kSnapshot, Esc});
    EXPECT_EQ(shell::checkFileVersions(), shell::kBusinessVersionExitCode);
    EXPECT_TRUE(anySnapshotContains("Wrong business file version...Press <Esc>"));
    EXPECT_TRUE(anySnapshotContains("Error detected"));
    EXPECT_EQ(kit::topWindow(), nullptr);
}

}  // namespace
