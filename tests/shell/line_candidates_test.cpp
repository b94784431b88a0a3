// "Who can work this line" in the whole program on the demo data set: Alt-W in the grid shows
// the ranked list for the cursor's line (for one day on a time field), Esc leaves the line as
// it was, Enter puts the chosen employee on it; what is saved shows both. The error review's
// cell editor offers the same list for the error's line.
#include <gtest/gtest.h>

#include "records/location_record.h"
#include "shell/demo_program_fixture.h"

namespace {

using namespace shell_test;
namespace key = kit::key;

class LineCandidatesWindow : public DemoProgramTest {
protected:
    void SetUp() override {
        DemoProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    }
    void demoMade() override { before = records::decodeLocationRecord(readBytes(dir / "STORE.LOC")); }
    records::LocationRecord before;
};

TEST_F(LineCandidatesWindow, EscLeavesTheLineAndEnterPutsTheChosenEmployeeOnIt) {
    // Line 2 is Rolf's (112): the list for it has him able, everyone else busy at that time.
    press(key::Down);
    ASSERT_TRUE(typeUntil(run, key::Alt('W'), "Who can work line 2")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("112  Rolf G. Sand            0:00  can work it")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("102  Carl M. Dahl           40:00  at STORE Mon 2:00p-10:00p")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("106  Jon A. Kern            40:00  level 0, needs 1")) << run.dump();
    EXPECT_EQ(run.row(25).find_first_not_of(' '), std::string::npos) << run.dump();  // no grid keys meanwhile
    press(key::Down);
    press(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Who can work line")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Rolf")) << run.dump();
    EXPECT_NE(run.row(25).find("Shift-Tab-Prev field"), std::string::npos) << run.dump();

    // On Tuesday's start time the list is for Tuesday only; Enter on the second row (Carl).
    for (int i = 0; i < 4; ++i) press(key::Tab);
    ASSERT_TRUE(typeUntil(run, key::Alt('W'), "Who can work line 2 on Tuesday")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("at STORE Tue 2:00p-10:00p")) << run.dump();
    press(key::Down);
    press(key::Enter);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Who can work line")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Carl")) << run.dump();

    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    press(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    records::LocationRecord after = records::decodeLocationRecord(readBytes(dir / "STORE.LOC"));
    EXPECT_EQ(after.line(2).employeeCode, 102);
    after.line(2).employeeCode = before.line(2).employeeCode;
    EXPECT_EQ(after.lines, before.lines);  // nothing else changed
}

TEST_F(LineCandidatesWindow, AltWInTheErrorReviewListsForTheErrorsLineAndEnterPutsTheEmployeeOnIt) {
    // Jon (106, preference 0) on line 2, whose job needs level 1.
    press(key::Down);
    press(key::Tab);  // from the job to the employee
    for (char c : std::string("106")) press(kit::charKey(static_cast<uint8_t>(c)));
    press(key::Enter);
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Verify schedule")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('V'), "Check all schedules? (Y/N/Esc)")) << run.dump();
    press(kit::charKey('N'));
    ASSERT_TRUE(run.waitFor("Employee preference is less")) << run.dump();
    press(key::Esc);  // the cell editor opens on the line's employee
    ASSERT_TRUE(typeUntil(run, key::Alt('W'), "Who can work line 2")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Who can work line 2 on")) << run.dump();  // a whole-line error: every day
    EXPECT_TRUE(run.screen().frameContains("112  Rolf G. Sand            0:00  can work it")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("106  Jon A. Kern            40:00  level 0, needs 1")) << run.dump();
    press(key::Enter);  // Rolf, the first row
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Who can work line")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("  112                  ")) << run.dump();  // the employee field holds his code
    EXPECT_NE(run.row(25).find("Shift-Tab-Prev field"), std::string::npos) << run.dump();  // still in the review's editor

    // F10 goes on with the review, which has no more errors; the week saved is the demo's again.
    ASSERT_TRUE(typeUntil(run, key::F(10), "Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    press(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    const records::LocationRecord after = records::decodeLocationRecord(readBytes(dir / "STORE.LOC"));
    EXPECT_EQ(after.line(2).employeeCode, 112);
    EXPECT_EQ(after.lines, before.lines);
}

}  // namespace
