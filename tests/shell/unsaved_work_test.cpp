// The whole program keeps typed work when another location or week is about to replace it: Esc
// at a new week's name, and the save question before "Load new location".
#include <gtest/gtest.h>

#include <filesystem>

#include "program_harness.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

constexpr std::size_t kLineOneJob = 1047 + 101 + 100;

class UnsavedWork : public ::testing::Test {
protected:
    void SetUp() override {
        writeDefaultBusinessFile(dir.path());
        writeBytes(dir / "TERVA.HOL", {});
        writeLocationFile(dir.path(), "STORE", "Week one");
        writeLocationFile(dir.path(), "OTHER", "Other place");
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
        ASSERT_TRUE(run.waitFor("Week one")) << run.dump();
        ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    }
    TempDirectory dir;
    ProgramRun run;
};

TEST_F(UnsavedWork, EscAtTheNewWeeksNameStaysOnThisWeekAndLeavesNoFile) {
    ASSERT_TRUE(typeUntil(run, key::Alt('N'), "Save (Y/N)....<Esc> to abort")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('N'), "Description: ")) << run.dump();
    ASSERT_TRUE(std::filesystem::exists(dir / "STORE0.LOC"));  // held while the name is asked
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Description: ")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Week one")) << run.dump();
    // Editing resumes on the same week: its key-help line, and a cell takes a job.
    EXPECT_TRUE(run.screen().frameContains("Shift-Tab-Prev field")) << run.dump();
    EXPECT_FALSE(std::filesystem::exists(dir / "STORE0.LOC"));
    run.type({key::Ctrl('y'), kit::charKey('3'), key::Tab, key::Esc});
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.type(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "STORE.LOC")[kLineOneJob], 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "STORE0.LOC"));
}

TEST_F(UnsavedWork, LoadNewLocationAsksToSaveEditsAndEscKeepsThem) {
    run.type({key::Ctrl('y'), kit::charKey('3'), key::Tab, key::Esc});
    ASSERT_TRUE(run.idle());
    for (kit::KeyWord answer : {key::Esc, kit::charKey('Y')}) {
        ASSERT_TRUE(typeUntil(run, kit::charKey('L'), "New file name: ")) << run.dump();
        run.screen().typeText("OTHER");
        ASSERT_TRUE(typeUntil(run, key::Enter, "Save changes to STORE.LOC? (Y/N/Esc)")) << run.dump();
        run.type(answer);
        ASSERT_TRUE(run.idle());
        if (answer == key::Esc) {
            EXPECT_TRUE(run.screen().frameContains("Week one")) << run.dump();
            EXPECT_EQ(readBytes(dir / "STORE.LOC")[kLineOneJob], 1);  // not saved, not lost
        }
    }
    ASSERT_TRUE(run.waitFor("Other place")) << run.dump();
    EXPECT_EQ(readBytes(dir / "STORE.LOC")[kLineOneJob], 3);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
