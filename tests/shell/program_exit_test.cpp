// "Program exit" and its answers, reached from the menu bar and from inside a view.
#include <gtest/gtest.h>

#include "records/location_record.h"
#include "terminal/keys.h"
#include "program_harness.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

class ProgramExit : public ::testing::Test {
protected:
    void SetUp() override {
        writeDefaultBusinessFile(dir.path());
        writeLocationFile(dir.path(), "TEST", "Exit test");
        original = readBytes(dir / "TEST.LOC");
        run.start();
        ASSERT_TRUE(run.waitFor("Exit test")) << run.dump();
        // Changed behind the program's back: a save puts the record in memory back.
        writeBytes(dir / "TEST.LOC", std::vector<uint8_t>(records::kLocationRecordSize, 0));
    }
    TempDirectory dir;
    ProgramRun run;
    std::vector<uint8_t> original;
};

TEST_F(ProgramExit, EscOnTheBarAsksAndNEndsWithoutSaving) {
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Program exit"));
    run.idle();
    run.type(kit::charKey('n'));
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.report, "");
    EXPECT_EQ(readBytes(dir / "TEST.LOC"), std::vector<uint8_t>(records::kLocationRecordSize, 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.CRS"));
}

TEST_F(ProgramExit, YSavesTheLocationInMemoryOnceAskedAboutTheOtherStationsChange) {
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    ASSERT_TRUE(run.waitFor("Location was changed at another station. Save anyway? (Y/N)")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "TEST.LOC"), original);
}

// N keeps the other station's save and must not end the program, or the edits in memory are lost.
TEST_F(ProgramExit, NToTheOtherStationQuestionReturnsToTheProgramWithItsWork) {
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    ASSERT_TRUE(run.waitFor("Location was changed at another station. Save anyway? (Y/N)")) << run.dump();
    run.idle();
    run.type(kit::charKey('N'));
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Program exit")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Save anyway")) << run.dump();
    EXPECT_EQ(readBytes(dir / "TEST.LOC"), std::vector<uint8_t>(records::kLocationRecordSize, 0));
    // Still running with the location in memory: a later save with Y writes it.
    ASSERT_TRUE(typeUntil(run, kit::charKey('Q'), "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    ASSERT_TRUE(run.waitFor("Location was changed at another station. Save anyway? (Y/N)")) << run.dump();
    run.idle();
    run.type(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "TEST.LOC"), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.CRS"));
}

TEST_F(ProgramExit, EscReturnsToTheMenuWithNothingSaved) {
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Program exit")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Save (Y/N)"));
    EXPECT_EQ(readBytes(dir / "TEST.LOC"), std::vector<uint8_t>(records::kLocationRecordSize, 0));
    // The menu works on: Quit from the bar leads to the same question.
    ASSERT_TRUE(typeUntil(run, kit::charKey('Q'), "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(kit::charKey('N'));
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(ProgramExit, AltXInsideTheScheduleViewLeadsStraightToIt) {
    ASSERT_TRUE(typeUntil(run, key::Tab, "-Menu")) << run.dump();  // the schedule view's key-help line
    ASSERT_TRUE(typeUntil(run, key::Alt('X'), "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.idle();
    run.type(key::Esc);
    // Esc clears the exit request: the menu is back and stays.
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Program exit"));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
