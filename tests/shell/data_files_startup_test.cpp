// Start-up with the data files as they may be found: a new location, an employee file whose
// version tag is wrong, an employee file one record longer than the key file, and a location
// held by another process, given up on or retried.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/employee_record.h"
#include "records/location_record.h"
#include "base/bytes.h"
#include "terminal/keys.h"
#include "platform/record_file.h"
#include "program_harness.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

// Builds a whole TERVA.EMP in memory. Employee i has code 10 + i and record number i, the same
// numbering as in keyFileBytes, so files made with equal counts match.
std::vector<uint8_t> employeeFileBytes(int count, bool currentVersion) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.firstName = "First" + std::to_string(i);
        employee.lastName = "Last" + std::to_string(i);
        employee.employeeCode = static_cast<int16_t>(10 + i);
        employee.recordNumber = i;
        records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        // The encoder writes the current tag, so another version is made by overwriting its four
        // bytes at offset 782. The rest of the record stays valid.
        if (!currentVersion) std::copy_n("1.9E", 4, e.begin() + 782);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    return bytes;
}

// Builds TERVA.KEY for the first records of such an employee file. The count is separate, so a
// test can make the key file shorter than the employee file.
std::vector<uint8_t> keyFileBytes(int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.employeeCode = static_cast<int16_t>(10 + i);
        records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
        bytes.insert(bytes.end(), k.begin(), k.end());
    }
    return bytes;
}

TEST(DataFilesAtStartup, NewLocationIsCreatedWithDefaultsAndBackedUp) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Description: ")) << run.dump();
    run.idle();
    run.screen().typeText("Corner shop");
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Starting date: ")) << run.dump();
    // The wait until idle stands between seeing a prompt and answering it, so the text is not
    // typed before the field takes input.
    run.idle();
    run.type(key::Enter);  // today's date, as offered
    // Clearing the new schedule looks for holidays; there are none in this directory.
    ASSERT_TRUE(run.waitFor("Cannot open holiday file....Press <Esc>")) << run.dump();
    // The message may not be the only thing that needs closing, so Esc is given until the
    // location's name appears.
    ASSERT_TRUE(typeUntil(run, key::Esc, "Corner shop")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);

    std::vector<uint8_t> loc = readBytes(dir / "TEST.LOC");
    ASSERT_EQ(loc.size(), 8216u);
    // The backup equals the file byte for byte, although the program is left without saving: both
    // were written when the location was created.
    EXPECT_EQ(readBytes(dir / "TEST.BAK"), loc);
    // Job slot 0 at offset 0, slot 12 at 36 * 12; the name at 1117; line 31 on job 0.
    EXPECT_EQ(kit::getShortString(loc, 0, 20), "No job specified");
    // A text is a length byte followed by its room. The name's 20 characters take bytes 0 to 20,
    // so this byte comes directly after it and the next text starts at 22.
    EXPECT_EQ(loc[21], 254);
    EXPECT_EQ(kit::getShortString(loc, 22, 6), "  Off ");
    EXPECT_EQ(kit::getShortString(loc, 36 * 12, 20), "Description....12");
    EXPECT_EQ(loc[1116], 0);
    EXPECT_EQ(kit::getShortString(loc, 1117, 30), "Corner shop");
    EXPECT_EQ(kit::getI16(loc, 1047 + 101 * 1 + 98), -1);
    EXPECT_EQ(loc[1047 + 101 * 1 + 100], 1);
    EXPECT_EQ(loc[1047 + 101 * 31 + 100], 0);
    EXPECT_NE(kit::getU16(loc, 7208), 0);
}

TEST(DataFilesAtStartup, WrongEmployeeVersionTagEndsWith166AfterItsDialogue) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Version test");
    // The keys match the employees in number and code, so the version tag is the only thing
    // start-up can object to.
    writeBytes(dir / "TERVA.EMP", employeeFileBytes(3, false));
    writeBytes(dir / "TERVA.KEY", keyFileBytes(3));
    // Filled with a pattern no program run would write, so both a rewrite and a removal would be
    // noticed at the end.
    writeBytes(dir / "TERVA.CRS", std::vector<uint8_t>(8216, 0x5A));  // the crash file of an earlier run
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Incompatible file versions.....Press <Esc>")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("File version error"));
    ASSERT_TRUE(typeUntil(run, key::Esc, "You must run RECODER...........Press <Esc>")) << run.dump();
    run.idle();
    run.type(key::Esc);
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 166);
    EXPECT_EQ(outcome.report.rfind("Error code is 166 at address ", 0), 0u) << outcome.report;
    // No location was loaded yet: an earlier crash file, with the work it saved, stays.
    EXPECT_EQ(readBytes(dir / "TERVA.CRS"), std::vector<uint8_t>(8216, 0x5A));
}

TEST(DataFilesAtStartup, EmployeeFileOneRecordLongerThanKeyFileRebuildsTheKeys) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Rebuild test");
    writeBytes(dir / "TERVA.EMP", employeeFileBytes(3, true));
    // Two keys for three employees: the last employee has a record but cannot be found through the
    // keys.
    writeBytes(dir / "TERVA.KEY", keyFileBytes(2));
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("File error, packing needed....Press <Esc>")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Confirm file packing (Y/N)")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('Y'), "Packing completed")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Rebuild test")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    std::vector<uint8_t> keys = readBytes(dir / "TERVA.KEY");
    // The packing rewrote the file with one 60-byte key for each employee, 180 bytes in place of
    // 120.
    ASSERT_EQ(keys.size(), 3u * 60u);
    for (int i = 0; i < 3; ++i) {
        std::span<const uint8_t> key(keys.data() + 60 * i, 60);
        // The employee's code is at byte 37 and the record number at byte 40, so the three keys
        // must read 10 and 0, 11 and 1, 12 and 2. The third was not in the file before.
        EXPECT_EQ(kit::getI16(key, 37), 10 + i);
        EXPECT_EQ(kit::getI32(key, 40), i);
        EXPECT_EQ(key[44], 0);
    }
}

// A second process that holds a file open read/write, deny all, until it is released.
class FileHolder {
public:
    // Returns only after the child has reported through the pipe, so the file is already held when
    // a test goes on. If the pipe or the fork fails, holding() stays false.
    explicit FileHolder(const std::filesystem::path& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            platform::RecordFile file;
            // The child opens the file after the fork, so the hold belongs to another process, as
            // it would with a second user.
            char ok = file.open(path.string(), 8216, platform::kReadWriteDenyAll) == 0 ? 1 : 0;
            (void)!write(ready[1], &ok, 1);
            // Keeps the process, and with it the open file, until release() sends SIGTERM. Nothing
            // else ends it in the tests.
            pause();
            _exit(0);
        }
        char ok = 0;
        // One byte of 1 means the open succeeded. A child that could not open the file sends 0 and
        // still waits, so it has to be released as well.
        holding_ = pid_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~FileHolder() { release(); }
    bool holding() const { return holding_; }
    void release() {
        // Makes a second release harmless, since the destructor calls it again after a test has
        // done so. It also keeps kill from ever getting -1, which would address every process it
        // may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Waits until the child is really gone. Its files are closed by then, so a retry right
        // after release() cannot find the location still locked.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

// Loads HELD from the menu while another process holds it: "Network has locked file".
void loadHeldLocation(ProgramRun& run) {
    // The home location must be on the screen first: L is a key of the menu, and the tests later
    // check that this location is what an abort returns to.
    ASSERT_TRUE(run.waitFor("Home location")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('L'), "New file name: ")) << run.dump();
    run.idle();
    run.screen().typeText("HELD");
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Network has locked file")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Critical file error"));
}

// A goes back to the menu with every dialog closed.
TEST(DataFilesAtStartup, LocationLockedByAnotherProcessAbortsToTheMenu) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Home location");
    writeLocationFile(dir.path(), "HELD", "Held location");
    FileHolder holder(dir / "HELD.LOC");
    // Without the lock the location would simply load, and the test would fail later at a less
    // telling place.
    ASSERT_TRUE(holder.holding());

    ProgramRun run;
    run.start();
    // A failed ASSERT inside the helper leaves only the helper. This wrapper ends the test as
    // well, so it does not go on typing into the wrong screen.
    ASSERT_NO_FATAL_FAILURE(loadHeldLocation(run));
    EXPECT_TRUE(run.screen().frameContains("<A> to abort to main menu"));
    run.idle();
    run.type(kit::charKey('A'));
    // Lets the abort finish before the screen is judged. Otherwise the checks for missing windows
    // could see the old picture.
    ASSERT_TRUE(run.idle());
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Critical file error")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("File load")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("New file name")) << run.dump();
    // The location loaded before is still the current one: the failed load did not replace it.
    EXPECT_TRUE(run.screen().frameContains("Home location"));
    holder.release();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// R tries again: while the file is held the window comes back, once it is free the location
// loads.
TEST(DataFilesAtStartup, LocationLockedByAnotherProcessLoadsOnRetryOnceReleased) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Home location");
    writeLocationFile(dir.path(), "HELD", "Held location");
    FileHolder holder(dir / "HELD.LOC");
    ASSERT_TRUE(holder.holding());

    ProgramRun run;
    run.start();
    ASSERT_NO_FATAL_FAILURE(loadHeldLocation(run));
    run.idle();
    // The first retry happens while the other process still has the file, so it must lead back to
    // the same window.
    run.type(kit::charKey('R'));
    ASSERT_TRUE(run.idle());
    EXPECT_TRUE(run.screen().frameContains("Network has locked file")) << run.dump();
    // Released before the second R. The call returns only after the holder has ended, so this
    // retry finds the file free.
    holder.release();
    run.type(kit::charKey('R'));
    ASSERT_TRUE(run.waitFor("Held location")) << run.dump();
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Critical file error")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
