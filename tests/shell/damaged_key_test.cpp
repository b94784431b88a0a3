// One reader of the employee database for both front-ends, each answering a damaged TERVA.KEY
// its own way: the command line with one line on standard error and status 3, the program
// with the file error window, where the user decides.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_harness.h"
#include "files/employee_pack.h"
#include "records/employee_record.h"
#include "cli/command_line_modes.h"
#include "cli/demo_data.h"
#include "terminal/keys.h"

namespace {

using namespace shell_test;
namespace key = kit::key;

constexpr std::size_t kKeyRecordNumberAt = 40;  // 32 bits, low byte first
constexpr int16_t kCafeOnly = 107;                // booked in CAFE's week, not in STORE's

// The key of employee 107 made to name employee record 64 of a dozen, a record TERVA.EMP does
// not have; a check of the whole week looks the employee up for CAFE. Answers the key's
// position.
std::size_t damageTheKeyOfACafeEmployee(const TempDirectory& dir) {
    std::vector<uint8_t> keys = readBytes(dir / "TERVA.KEY");
    for (std::size_t at = 0; at + records::kKeyRecordSize <= keys.size(); at += records::kKeyRecordSize) {
        if (records::decodeKeyRecord(std::span<const uint8_t>(keys).subspan(at, records::kKeyRecordSize)).code != kCafeOnly)
            continue;
        keys[at + kKeyRecordNumberAt] = 64;
        keys[at + kKeyRecordNumberAt + 1] = 0;
        writeBytes(dir / "TERVA.KEY", keys);
        return at / records::kKeyRecordSize;
    }
    ADD_FAILURE() << "no key of employee " << kCafeOnly;
    return 0;
}

TEST(DamagedKeyFile, TheCommandLineNamesItOnStandardErrorWithStatusThree) {
    TempDirectory dir;
    ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
    const std::size_t damagedKey = damageTheKeyOfACafeEmployee(dir);
    setenv("TERVA", dir.path().c_str(), 1);
    shell::ProgramArgs args;
    args.locations = {"STORE"};
    std::ostringstream out, err;
    EXPECT_EQ(shell::runVerifyMode(args, out, err, files::recoverInterruptedPackWithoutScreen), shell::mode_status::FileProblem);
    unsetenv("TERVA");
    EXPECT_EQ(err.str(), "tervalonplan: " + (dir / "TERVA.KEY").string() +
                             ": damaged: key " + std::to_string(damagedKey) +
                             " holds employee record 64 of 12\n");
    EXPECT_EQ(out.str(), "");
}

TEST(DamagedKeyFile, TheProgramShowsTheFileErrorWindowAndEndsOnEsc) {
    TempDirectory dir;
    ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
    shell::ProgramArgs args;
    args.location = "STORE";
    ProgramRun run;
    run.start(args);
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    // Damaged once the program has started (its start-up draws every employee of the keys, with
    // a reader of its own): the verification's read is the one that meets it.
    ASSERT_TRUE(run.idle());
    damageTheKeyOfACafeEmployee(dir);
    ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Verify schedule")) << run.dump();
    run.idle();
    run.type(kit::charKey('V'));
    ASSERT_TRUE(run.waitFor("Check all schedules? (Y/N/Esc)")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    ASSERT_TRUE(run.waitFor("Enter start date to check from:")) << run.dump();
    run.idle();
    run.type(key::Enter);
    // The read of record 64 fails as a read past the end of TERVA.EMP does.
    ASSERT_TRUE(run.waitFor("Critical file error")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Disk read error on default drive")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("<R> to retry")) << run.dump();
    run.idle();
    run.type(key::Esc);
    EXPECT_EQ(run.finish().exitCode, 100);
}

}  // namespace
