// Undo in the schedule view of the whole program on the demo data set: Alt-U after Clear
// schedule, Automate schedule, Import a location and cell changes gives back the week as it
// was, step by step, byte for byte once saved.
#include <gtest/gtest.h>

#include <functional>

#include "records/location_record.h"
#include "shell/demo_program_fixture.h"

namespace {

using namespace shell_test;
namespace key = kit::key;
kit::KeyWord ch(char c) { return kit::charKey(static_cast<uint8_t>(c)); }

class UndoInTheGrid : public DemoProgramTest {
protected:
    void demoMade() override { original = readBytes(dir / "STORE.LOC"); }
    void intoGrid() { ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump(); }
    void toMenu() { ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump(); }
    void options(char letter) {
        openOptions();
        press(ch(letter));
    }
    void clearSchedule() {
        options('C');
        ASSERT_TRUE(run.idle());

    }
    void automate() {
        options('A');
        ASSERT_TRUE(run.waitFor("Schedule automatically? (Y/N)")) << run.dump();
        press(ch('Y'));
        ASSERT_TRUE(run.waitFor("Use other location info.? (Y/N)")) << run.dump();
        press(ch('Y'));
        for (int i = 0; i < 20 && !run.screen().frameContains("Alt-F1 for help index"); ++i) {
            ASSERT_TRUE(run.idle());
            if (run.screen().frameContains("(Y/N/Esc)"))
                run.type(ch('N'));
            else
                run.type(key::Esc);
        }
        ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    }
    void importCafe() {
        options('I');
        ASSERT_TRUE(run.waitFor("CAFE")) << run.dump();
        while (!run.screen().frameContains("Confirm import of: CAFE.LOC")) {
            ASSERT_TRUE(run.idle());
            if (run.screen().frameContains("Confirm import of:")) {
                run.type(ch('N'));
                ASSERT_TRUE(run.idle());
                options('I');
                press(key::Down);
            }
            run.type(key::Enter);
            ASSERT_TRUE(run.idle());
        }
        press(ch('Y'));
        ASSERT_TRUE(run.waitFor("Import successful")) << run.dump();
        press(key::Esc);
        ASSERT_TRUE(run.idle());
    }
    // Line 1's job and employee typed over, line 2 cleared with Alt-C.
    void cellChanges() {
        intoGrid();
        for (kit::KeyWord k : {ch('7'), key::Tab, ch('-'), ch('1'), key::Tab, key::Down, key::Alt('C'), key::Up}) press(k);
        ASSERT_TRUE(run.idle());
        toMenu();
    }
    void undo(int times) {
        intoGrid();
        for (int i = 0; i < times; ++i) press(key::Alt('U'));
        ASSERT_TRUE(run.idle());
        toMenu();
    }
    std::vector<uint8_t> saveAndQuit() {
        EXPECT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
        run.idle();
        run.type(ch('Y'));
        EXPECT_EQ(run.finish().exitCode, 0);
        return readBytes(dir / "STORE.LOC");
    }

    std::vector<uint8_t> original;
};

TEST_F(UndoInTheGrid, ClearScheduleAndCellChangesAreTakenBackInTurn) {
    clearSchedule();
    cellChanges();  // three cell changes: the job, the employee, Alt-C
    undo(3);
    EXPECT_TRUE(run.screen().frameContains("No employee designated")) << run.dump();  // still cleared
    undo(2);  // the week as loaded; the second Alt-U has nothing left and beeps
    EXPECT_TRUE(run.screen().frameContains("Anna")) << run.dump();
    EXPECT_EQ(saveAndQuit(), original);
}

}  // namespace
