// The views under the menu: switching, the saved schedule area, the key-help lines and their
// variants, and the refusal of the employee view without employees.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "program_harness.h"
#include "cli/demo_data.h"
#include "ui/key_help.h"
#include "ui/colour_roles.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

// Each variant's line as text, and its colours: the key names in the key colour, the
// explanations in role 8.
TEST(KeyHelpLines, EachVariantPlacesItsTextsAtTheirColumns) {
    // The help line is read back from row 25, so the screen gets 25 rows. The two colours are set
    // here to fixed and different values so the attribute checks at the end can tell key names
    // (0x3E) from explanations (0x30).
    kit::screen().resize(25);
    ui::colours().setRole(8, 0x30);
    ui::colours().keyColour = 0x3E;
    // One painted line: the table, the variant chosen from it and the text expected on the row.
    // Leading and inner blanks count, as they fix the columns.
    struct Case {
        const ui::KeyHelpTable& table;
        int variant;
        const char* line;
    } cases[] = {
        {ui::scheduleKeyHelp(), 0,
         "Alt-C-Clear Alt-J-Jobs Alt-N-Next Alt-P-Prev Alt-W-Who Alt-U-Undo Alt-F10-Find"},
        {ui::scheduleKeyHelp(), 1, "Ctrl-PageDn-Schedule end  Ctrl-PageUp-Schedule start  Ctrl-Enter-Macro record"},
        // Columns as documented: "Tab" at 23, "Enter" at 39, "Esc" at 53, "F10" at 63, "F1" at 73.
        {ui::scheduleKeyHelp(), 2, "Shift-Tab-Prev field  Tab-Next field  Enter-Accept  Esc-Menu  F10-Menu  F1-Help"},
        {ui::employeeKeyHelp(), 0, "Alt-R-Restore  Alt-S-Sort  Alt-P-Print  Alt-U-Untag  Alt-D-Times  Alt-X-Exit"},
        {ui::employeeKeyHelp(), 2,
         "Enter-Edit  Del-Delete  Ins-Insert  \x1B\x1A-Toggle  Spacebar-Tag  Esc-Menu  F1-Help"},
        {ui::jobKeyHelp(), 0, "Alt-P-Preference window   Alt-X-Exit program     F1-Help"},
        {ui::jobKeyHelp(), 1, "Ctrl-Enter-Start macro recording    F1-Help"},
        {ui::jobKeyHelp(), 2, "Enter-Edit  Del-Delete  \x18\x19-Up/Down  Home-First  End-Last  Esc-Menu  F1-Help"},
    };
    for (const Case& c : cases) {
        ui::paintKeyHelp(c.table, c.variant);
        std::string row = kit::screen().rowText(25);
        // Trailing blanks are cut before comparing: the index of the last non-blank plus one is
        // the length to keep. On a wholly blank row the search gives npos, which wraps to 0 and
        // leaves an empty string, so an unpainted line fails the comparison.
        EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.line) << c.variant;
    }
    // The loop ended on a job line, so the schedule line is painted again before its cells are
    // examined.
    ui::paintKeyHelp(ui::scheduleKeyHelp(), 0);
    // Columns count from 1: "Alt-C" fills 1 to 5 and its explanation begins with the hyphen at 6.
    EXPECT_EQ(kit::screen().get(25, 1).attr, 0x3E);   // "Alt-C"
    EXPECT_EQ(kit::screen().get(25, 6).attr, 0x30);   // "-Clear"
    // The text of this variant is 78 characters long, so column 80 lies behind it and shows what
    // colour the unused end of the row gets.
    EXPECT_EQ(kit::screen().get(25, 80).attr, 0x3E);  // the rest of the key-name line
}

// Variant 0 holds the Alt keys, 1 the Ctrl keys and 2 the plain ones. With both held Alt must win;
// a Shift key alone counts as nothing held and gives 2.
TEST(KeyHelpLines, AltGoesBeforeCtrl) {
    EXPECT_EQ(ui::keyHelpVariantFor(kit::shift::Alt | kit::shift::Ctrl), 0);
    EXPECT_EQ(ui::keyHelpVariantFor(kit::shift::Ctrl), 1);
    EXPECT_EQ(ui::keyHelpVariantFor(kit::shift::LeftShift), 2);
    EXPECT_EQ(ui::keyHelpVariantFor(0), 2);
}

// Starts the program on a business file and one location titled "View test", with no employees
// written. The directory is declared before the run, so the run is destroyed first, while the
// directory object still exists.
class Views : public ::testing::Test {
protected:
    // The files have to be there before the program starts. Waiting for the title proves the
    // location was loaded; if it never appears, the fatal assertion here keeps the test body from
    // running.
    void SetUp() override {
        writeDefaultBusinessFile(dir.path());
        writeLocationFile(dir.path(), "TEST", "View test");
        run.start();
        ASSERT_TRUE(run.waitFor("View test")) << run.dump();
    }
    TempDirectory dir;
    ProgramRun run;
};

TEST_F(Views, HoldingAltOrCtrlInTheScheduleViewShowsThatVariant) {
    ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    // Only the shift state changes here and no key is typed, so the help line has to follow the
    // held key by itself. Releasing it below must bring the plain variant back.
    run.screen().setShiftState(kit::shift::Alt);
    EXPECT_TRUE(run.waitFor("Alt-W-Who")) << run.dump();
    run.screen().setShiftState(kit::shift::Ctrl);
    EXPECT_TRUE(run.waitFor("Ctrl-PageDn-Schedule end")) << run.dump();
    run.screen().setShiftState(0);
    EXPECT_TRUE(run.waitFor("Shift-Tab-Prev field")) << run.dump();
    // The view is being edited: the title is highlighted in role 6.
    EXPECT_EQ(run.screen().lastFrame().get(4, 35).attr, ui::colour(6));
    run.type(key::Esc);
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index"));
    run.idle();
    // The same title cell as above, now that Esc has returned to the menu: it must have dropped
    // from the editing colour, role 6, to role 5.
    EXPECT_EQ(run.screen().lastFrame().get(4, 35).attr, ui::colour(5));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(Views, EmployeeViewWithoutEmployeesIsRefused) {
    ASSERT_TRUE(typeUntil(run, key::Alt('E'), "No employees to manipulate....Press <Esc>")) << run.dump();
    run.idle();
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    // Esc must take the refusal off the screen, and the program must still be able to quit
    // normally afterwards.
    EXPECT_FALSE(run.screen().frameContains("No employees to manipulate"));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(Views, JobViewAndBackPutsTheScheduleAreaBackExactly) {
    ASSERT_TRUE(run.idle());
    // Taken before any view is switched, as the reference for the comparison at the end. It is an
    // object of its own because later frames replace the last one.
    kit::Screen before = run.screen().lastFrame();
    ASSERT_TRUE(typeUntil(run, key::Alt('J'), "Home-First")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Preference level")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Description....15")) << run.dump();
    run.type(key::Esc);
    ASSERT_TRUE(typeUntil(run, key::Alt('S'), "Shift-Tab-Prev field")) << run.dump();
    // Back on the menu, so that no cell of the grid shows an entry being edited.
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    kit::Screen after = run.screen().lastFrame();
    // Rows 5 to 23 are compared, which leaves out the title on row 4, whose colour depends on
    // editing, and the help line on row 25. Each row is a separate expectation, so a failure lists
    // every row that differs.
    for (int row = 5; row <= 23; ++row)
        EXPECT_EQ(after.rowText(row, 2, 78), before.rowText(row, 2, 78)) << "row " << row;
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// Change business data clears the screen for its new settings; the job view is drawn again.
TEST_F(Views, ChangingBusinessDataDrawsTheCurrentJobViewAgain) {
    ASSERT_TRUE(typeUntil(run, key::Alt('J'), "Home-First")) << run.dump();
    // Esc gives the keys back to the menu but leaves the job view displayed, which is the state
    // this test needs before opening the form.
    run.type(key::Esc);
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('o'), "Change business data")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('b'), "Business name")) << run.dump();
    run.type(key::F(10));
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(run.idle());
    // This text identifies the job view, as in the test above. Finding it after the form has
    // closed shows that the view itself was redrawn, and the title below shows that the location's
    // heading was too.
    EXPECT_TRUE(run.screen().frameContains("Description....15")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("View test")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace

namespace {

// Alt-N in the schedule view switches to next week's file and editing goes on there.
TEST(ViewsWeekSwitch, AltNInTheScheduleViewMakesNextWeeksFile) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeBytes(dir / "TERVA.HOL", {});
    writeLocationFile(dir.path(), "STORE", "Week one");
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "STORE";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Week one")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Alt('N'), "Save (Y/N)....<Esc> to abort")) << run.dump();
    // N answers the save question, so the current week is left unsaved. The description asked for
    // next belongs to the new week and becomes the title waited for below.
    ASSERT_TRUE(typeUntil(run, kit::charKey('N'), "Description: ")) << run.dump();
    run.screen().typeText("Week two");
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Week two")) << run.dump();
    // Still in the schedule view: its key-help line, not the menu's help line.
    ASSERT_TRUE(run.waitFor("Shift-Tab-Prev field")) << run.dump();
    // Checked while the program is still running: the switch itself must create the file, since
    // the program is later left without saving.
    ASSERT_TRUE(std::filesystem::exists(dir / "STORE0.LOC"));
    run.type(key::Esc);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    std::vector<uint8_t> week0 = readBytes(dir / "STORE.LOC"), week1 = readBytes(dir / "STORE0.LOC");
    // A fatal check, because the word at offset 7208 of the new file is read next and must lie
    // inside it.
    ASSERT_EQ(week1.size(), 8216u);
    // The 16-bit word at 7208 moves on by 7 for the following week, so a first week holding 1000
    // would give 1007. Comparing the two files with each other avoids depending on a particular
    // date.
    EXPECT_EQ(kit::getU16(week1, 7208), kit::getU16(week0, 7208) + 7);
}

}  // namespace

namespace {

TEST(ViewsHelp, F1InTheScheduleViewShowsItsTopic) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Help test");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Help test")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Tab, "Shift-Tab-Prev field")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::F(1), "Schedule view screen")) << run.dump();
    run.idle();
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Schedule view screen")) << run.dump();
    // The first Esc may close only the help: the schedule view must still be running underneath
    // with its key line. The second Esc below then leaves the view for the menu.
    EXPECT_TRUE(run.screen().frameContains("Shift-Tab-Prev field"));
    run.type(key::Esc);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace

namespace {

// Ctrl-Enter inside a view starts macro recording and stops it again (the name is asked), and
// the view goes on afterwards.
TEST(ViewsMacros, CtrlEnterInsideAViewStartsAndStopsRecording) {
    struct Case {
        kit::KeyWord enter;
        const char* keyHelp;  // shows that the view is running
    } cases[] = {{key::Tab, "Shift-Tab-Prev field"}, {key::Alt('J'), "Home-First"}};
    // Each view gets its own directory and its own program, so nothing recorded or left open in
    // one case can affect the next.
    for (const Case& c : cases) {
        TempDirectory dir;
        writeDefaultBusinessFile(dir.path());
        writeLocationFile(dir.path(), "TEST", "Macro test");
        ProgramRun run;
        run.start();
        ASSERT_TRUE(run.waitFor("Macro test")) << run.dump();
        ASSERT_TRUE(typeUntil(run, c.enter, c.keyHelp)) << run.dump();
        ASSERT_TRUE(typeUntil(run, key::CtrlEnter, "Recording...")) << run.dump();
        // Searching backwards from position 0 can only match at the start of the row, so a result
        // of 0 means that row 1 begins with the text; anywhere else gives npos.
        EXPECT_EQ(run.row(1).rfind("Recording...", 0), 0u);
        // The same key as before now ends the recording, which is why the prompt for a name
        // appears instead of a second start.
        ASSERT_TRUE(typeUntil(run, key::CtrlEnter, "Macro name: ")) << run.dump();
        run.idle();
        run.type(key::Esc);  // drops the recording
        ASSERT_TRUE(run.idle());
        EXPECT_FALSE(run.screen().frameContains("Recording...")) << run.dump();
        EXPECT_FALSE(run.screen().frameContains("Macro name: ")) << run.dump();
        EXPECT_TRUE(run.screen().frameContains(c.keyHelp)) << run.dump();
        run.type(key::Esc);
        quitWithoutSaving(run);
        EXPECT_EQ(run.finish().exitCode, 0);
    }
}

// The demo data set: employees on the grid's lines.
class DemoViews : public ::testing::Test {
protected:
    // Builds the demo data and opens its STORE location. The menu's help line is the sign that the
    // program is ready for keys, since the tests type menu letters first.
    void SetUp() override {
        ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
        ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
        ASSERT_TRUE(run.idle());
    }
    TempDirectory dir;
    ProgramRun run;
};

TEST_F(DemoViews, DeletingAnEmployeeFromTheScheduleViewTakesTheNameOffTheGridAtOnce) {
    // The name has to be on the grid beforehand, or its absence at the end would prove nothing.
    ASSERT_TRUE(run.screen().frameContains("Ida")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('e'), "Delete a employee")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('d'), "Search for employee")) << run.dump();
    run.screen().typeText("Ida");
    ASSERT_TRUE(typeUntil(run, key::F(10), "Employees found by search")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Enter, "Confirm delete Y/N")) << run.dump();
    run.type(kit::charKey('y'));
    ASSERT_TRUE(run.idle());
    // No key is typed between the confirmation and this check, so the grid must have been redrawn
    // by the deletion itself.
    EXPECT_FALSE(run.screen().frameContains("Ida")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("No employee designated")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A dialog shows its own keys or none, never those of the view below it; the line is back
// when the dialog closes.
TEST_F(DemoViews, DialogsHideTheViewsKeyHelpLine) {
    auto lastRow = [this] { return run.row(25); };
    // Calls idle() before every key, so that each one is typed only after the program has been
    // given time to deal with the one before.
    auto typeEach = [this](const std::vector<kit::KeyWord>& keys) {
        for (kit::KeyWord k : keys) {
            run.idle();
            run.type(k);
        }
    };
    const std::string menuLine = "Alt-F1 for help index", scheduleLine = "Shift-Tab-Prev field", employeeLine = "Spacebar-Tag";
    // One way into a dialog and back out. The back keys are empty when Esc in the dialog already
    // lands on the menu; the week switch returns to the schedule view and so needs one more Esc.
    struct Case {
        const char* what;
        std::vector<kit::KeyWord> keys;  // from the menu bar to the dialog
        const char* dialogText;
        const std::string& lineAfter;    // after Esc in the dialog
        std::vector<kit::KeyWord> back;  // then to the menu bar
    };
    const Case cases[] = {
        {"verify", {kit::charKey('o'), kit::charKey('v')}, "Check all schedules? (Y/N/Esc)", menuLine, {}},
        {"program exit", {key::Esc}, "Save (Y/N)....<Esc> to return to program", menuLine, {}},
        {"found employees", {kit::charKey('e'), kit::charKey('e'), kit::charKey('I'), kit::charKey('d'), kit::charKey('a'), key::F(10)},
         "Employees found by search", menuLine, {}},
        {"week switch", {key::Tab, key::Alt('N')}, "Save (Y/N)....<Esc> to abort", scheduleLine, {key::Esc}},
        {"program exit from the view", {key::Tab, key::Alt('X')}, "Save (Y/N)....<Esc> to return to program", menuLine, {}},
        {"found employees from the view", {key::Tab, key::AltF(10), kit::charKey('I'), kit::charKey('d'), kit::charKey('a'), key::F(10)},
         "Employees found by search", scheduleLine, {key::Esc}},
        {"load from the employee view", {key::Alt('E'), key::Esc, kit::charKey('l')}, "New file name:", menuLine, {}},
    };
    // All cases run in the same program, so each must end at the menu bar. The fatal wait at the
    // end of the loop stops the test if one does not, as the next case's keys would go to the
    // wrong place.
    for (const Case& c : cases) {
        typeEach(c.keys);
        ASSERT_TRUE(run.waitFor(c.dialogText)) << c.what << "\n" << run.dump();
        ASSERT_TRUE(run.idle());
        // The schedule view is represented twice, by its plain line and by its Alt line, because
        // the two variants share no text that a single search would find.
        for (const std::string& viewLine : {scheduleLine, employeeLine, std::string("Alt-C-Clear")})
            EXPECT_EQ(lastRow().find(viewLine), std::string::npos) << c.what << "\n" << run.dump();
        typeEach({key::Esc});
        EXPECT_TRUE(run.waitFor(c.lineAfter)) << c.what << "\n" << run.dump();
        // The wait above shows that the text came back; this checks that it stands on the bottom
        // row.
        EXPECT_NE(lastRow().find(c.lineAfter), std::string::npos) << c.what << "\n" << run.dump();
        typeEach(c.back);
        ASSERT_TRUE(run.waitFor(menuLine)) << c.what << "\n" << run.dump();
    }
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
