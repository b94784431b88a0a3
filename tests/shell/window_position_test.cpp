// A dialog moved with Alt-M and kept with Enter is written to the business record at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_harness.h"
#include "terminal/keys.h"
#include "terminal/screen.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

constexpr size_t kMessageWindowWord = 346;  // top row, then left column

TEST(WindowPosition, AMovedMessageWindowIsStoredInTheBusinessRecordAndNothingElseChanges) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Position test");
    const std::vector<uint8_t> before = readBytes(dir / "TERVA.BUS");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Position test")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('L'), "New file name: ")) << run.dump();
    run.idle();
    const kit::Screen shown = run.screen().lastFrame();
    int entryRow = 0;  // the window's first inside row, one below its frame's top
    for (int r = 1; r <= shown.rows() && entryRow == 0; ++r)
        if (shown.rowText(r).find("New file name: ") != std::string::npos) entryRow = r;
    ASSERT_NE(entryRow, 0);
    run.type(key::Alt('m'));
    ASSERT_TRUE(run.waitFor("Press <Enter> to save new window position")) << run.dump();
    run.idle();
    run.type(key::Down);
    run.idle();
    run.type(key::Enter);
    run.idle();
    run.type(key::Esc);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);

    const std::vector<uint8_t> after = readBytes(dir / "TERVA.BUS");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[kMessageWindowWord], entryRow);  // the frame's top one row lower than it was drawn
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != kMessageWindowWord && i != kMessageWindowWord + 1) { EXPECT_EQ(after[i], before[i]) << "byte " << i; }
    }
}

}  // namespace
