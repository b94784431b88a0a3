// "Copy week forward" in the whole program on the demo data set: Esc at the list writes
// nothing; W writes the weeks and the program stays on its week; an existing week file is
// replaced only after the question naming it, and Esc there writes none; Alt-U takes the
// written files back.
#include <gtest/gtest.h>

#include <filesystem>

#include "records/location_record.h"
#include "shell/demo_program_fixture.h"
#include "timeutil/dates.h"

namespace {

using namespace shell_test;
namespace key = kit::key;
kit::KeyWord ch(char c) { return kit::charKey(static_cast<uint8_t>(c)); }

class CopyWeekForward : public DemoProgramTest {
protected:
    void demoMade() override { store = records::decodeLocationRecord(readBytes(dir / "STORE.LOC")); }
    // Options, Copy week forward, the number of weeks typed over the offered 1.
    void copyWeeks(char weeks) {
        openOptions();
        press(ch('W'));
        ASSERT_TRUE(run.waitFor("Weeks to copy forward (1-10): ")) << run.dump();
        press(ch(weeks));
        press(key::Enter);
        ASSERT_TRUE(run.waitFor("W: write the weeks")) << run.dump();
    }
    bool exists(const char* name) { return std::filesystem::exists(dir / name); }

    records::LocationRecord store;
};

TEST_F(CopyWeekForward, EscWritesNothingWWritesAndAReplacementIsAskedFirst) {
    copyWeeks('2');
    EXPECT_TRUE(run.screen().frameContains("STORE0.LOC  week of")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("STORE1.LOC  week of")) << run.dump();
    press(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(exists("STORE0.LOC"));
    EXPECT_FALSE(exists("STORE1.LOC"));

    copyWeeks('2');
    press(ch('W'));
    ASSERT_TRUE(run.waitFor("Weeks written: 2")) << run.dump();
    press(key::Esc);
    ASSERT_TRUE(run.idle());
    ASSERT_TRUE(exists("STORE0.LOC"));
    ASSERT_TRUE(exists("STORE1.LOC"));
    const std::vector<uint8_t> week0 = readBytes(dir / "STORE0.LOC");
    const records::LocationRecord copied = records::decodeLocationRecord(week0);
    EXPECT_EQ(copied.weekStartDate, store.weekStartDate + 7);
    EXPECT_EQ(copied.jobs, store.jobs);
    EXPECT_EQ(copied.line(1).employeeCode, store.line(1).employeeCode);
    // The program stays on its week: the view shows this week's dates, not the copy's.
    EXPECT_EQ(run.row(5).substr(1, 8), timeutil::dateToString(store.weekStartDate, "MM/DD/YY")) << run.dump();

    // Again: the existing files are named; Esc at the first question writes none of them.
    copyWeeks('1');
    EXPECT_TRUE(run.screen().frameContains("(a file of that name is there)")) << run.dump();
    press(ch('W'));
    ASSERT_TRUE(run.waitFor("Replace STORE0.LOC? (Y/N/Esc)")) << run.dump();
    press(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_EQ(readBytes(dir / "STORE0.LOC"), week0);

    // Undo in the grid takes the written weeks back: the files made are gone.
    ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    press(key::Alt('U'));
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(exists("STORE0.LOC"));
    EXPECT_FALSE(exists("STORE1.LOC"));
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
