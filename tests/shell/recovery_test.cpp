// What the main loop and the exit handler do with failures inside the running program: a
// read-only location file at start-up, and an exception that nothing else catches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "records/location_record.h"
#include "base/bytes.h"
#include "terminal/keys.h"
#include "program_harness.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/views.h"
#include "ui/colour_roles.h"
#include "ui/program_end.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

TEST(Recovery, ReadOnlyLocationIsResetWithRAndLoads) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Read-only location");
    chmod((dir / "TEST.LOC").c_str(), 0444);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Data file is ReadOnly")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("<R> to reset attributes")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('R'), "Read-only location")) << run.dump();
    struct stat info {};
    ASSERT_EQ(stat((dir / "TEST.LOC").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A command that throws what nobody expects ends the program through the exit handler: the
// crash report, and TERVA.CRS with the location in memory.
TEST(Recovery, UncaughtExceptionEndsWithACrashReportAndTheLocationSaved) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Exception test");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Exception test")) << run.dump();
    ASSERT_TRUE(run.idle());
    // The program waits in the menu: its command table is not in use meanwhile.
    shell::commands().add(shell::command::ProgramInformation, [] { throw std::runtime_error("unexpected"); });
    ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Verify schedule")) << run.dump();
    run.idle();
    run.type({key::End, key::Up, key::Up, key::Up, key::Up, key::Enter});  // "Program information"
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 217);
    EXPECT_EQ(outcome.report.rfind("Error code is 217 at address ", 0), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find("Crash information saved in TERVA.CRS"), std::string::npos);
    std::vector<uint8_t> crash = readBytes(dir / "TERVA.CRS");
    ASSERT_EQ(crash.size(), records::kLocationRecordSize);
    EXPECT_EQ(kit::getShortString(crash, 1117, 30), "Exception test");
}

// An abort from inside a view (a file error given up on while editing) comes back to the menu
// with the view no longer marked as being edited.
TEST(Recovery, AbortFromInsideAViewLeavesTheViewTitleUnmarked) {
    class AbortingView : public ui::ViewScreen {
    public:
        void draw() override {}
        void run() override {
            ui::viewEnter(ui::kJobPage);
            throw ui::AbortToMainMenu{};
        }
        int page() const override { return ui::kJobPage; }
    };
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Abort test");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Abort test")) << run.dump();
    ASSERT_TRUE(run.idle());
    // The program waits in the menu: its views are not in use meanwhile.
    shell::installView(ui::View::Job, std::make_unique<AbortingView>());
    run.type(key::Alt('J'));
    ASSERT_TRUE(run.idle());
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    EXPECT_EQ(run.screen().lastFrame().get(4, ui::viewTitleColumn()).attr, ui::colour(5));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
