// The main menu as the user meets it: texts and places, help lines, submenus and hot keys.
#include <gtest/gtest.h>

#include "program_harness.h"
#include "shell/main_menu.h"
#include "terminal/keys.h"
#include "ui/colour_roles.h"
#include "widgets/menu.h"

using namespace shell_test;
namespace key = kit::key;

// Checks the main menu at two levels. The MainMenuTree tests read positions, hot letters, codes
// and help lines from the tree that buildMainMenu returns, with no program running. The
// MenuOnScreen tests start the program on a small data set, type keys and read the drawn frames,
// so they also cover colours, help line changes and the way back to the menu. Expected help texts
// go through menuHelpLine, whose padding is checked first.
TEST(MainMenuTree, HelpLinesArePaddedTo58AndPointToTheIndex) {
    EXPECT_EQ(shell::menuHelpLine("Add ONE new employee."),
              "Add ONE new employee.                                     Alt-F1 for help index");
    // The text has 21 characters and gets 37 blanks to reach 58; "Alt-F1 for help index" adds
    // another 21.
    EXPECT_EQ(shell::menuHelpLine("Add ONE new employee.").size(), 58u + 21u);
}

TEST(MainMenuTree, BarItemsSitAtTheirColumnsWithTheirCodes) {
    auto menu = shell::buildMainMenu();
    // A position is one less than the screen column: "Change view " at 14 has its C in column 15.
    // Codes follow the bar's order except for Macros, which has 90 in fifth place.
    struct Expected {
        const char* text;
        int position, hot, code;
    } expected[] = {{"Employees", 2, 1, 1}, {"Change view ", 14, 1, 2}, {"Load new location", 28, 1, 3}, {"Options", 48, 1, 4},
                    {"Macros", 58, 1, 90},  {"Help", 67, 1, 5},         {"Quit", 74, 1, 6}};
    ASSERT_EQ(menu->itemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const kit::MenuItem& item = menu->item(i);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(item.position, expected[i].position) << item.text;
        EXPECT_EQ(item.hotLetter, expected[i].hot) << item.text;
        EXPECT_EQ(item.code, expected[i].code) << item.text;
    }
}

TEST(MainMenuTree, SubmenusHoldTheirItemsInOrder) {
    auto menu = shell::buildMainMenu();
    // submenuOf takes the item's index from 0, so the sort menu below hangs on index 6, the last
    // of the seven items.
    kit::Menu* employees = menu->submenuOf(0);
    ASSERT_NE(employees, nullptr);
    EXPECT_EQ(employees->left(), 2);
    EXPECT_EQ(employees->top(), 4);
    ASSERT_EQ(employees->itemCount(), 7);
    EXPECT_EQ(employees->item(1).text, "Add a few employees");
    // Hot letters count from 1 and include blanks: 7 in "Add a few employees" is the f, and 6 in
    // "Copy week forward" is the w.
    EXPECT_EQ(employees->item(1).hotLetter, 7);
    kit::Menu* sort = employees->submenuOf(6);
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->left(), 6);
    EXPECT_EQ(sort->top(), 11);
    EXPECT_EQ(sort->item(4).text, "sort by employee Social Sec");
    EXPECT_EQ(sort->item(4).code, 26);
    EXPECT_EQ(sort->item(0).helpLine, shell::menuHelpLine("Sort the database on the employees  first name."));

    kit::Menu* options = menu->submenuOf(3);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->left(), 46);
    ASSERT_EQ(options->itemCount(), 15);
    EXPECT_EQ(options->item(12).text, "DOS shell          <F9>");
    EXPECT_EQ(options->item(12).hotLetter, 2);
    EXPECT_EQ(options->item(13).text, "Optimise schedule");
    EXPECT_EQ(options->item(13).hotLetter, 3);
    EXPECT_EQ(options->item(13).code, shell::command::OptimiseSchedule);
    EXPECT_EQ(options->item(14).text, "Copy week forward");
    EXPECT_EQ(options->item(14).hotLetter, 6);
    EXPECT_EQ(options->item(14).code, shell::command::CopyWeekForward);
    EXPECT_EQ(options->item(10).code, 31);
    EXPECT_EQ(options->item(11).helpLine, shell::menuHelpLine("Execute FESTLIS.EXE to update holiday information."));

    kit::Menu* macros = menu->submenuOf(4);
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->left(), 57);
    // The codes run from 90 to 98, so the first item has the same code as the Macros item on the
    // bar.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(macros->item(i).code, 90 + i);
    EXPECT_EQ(menu->submenuOf(1)->item(2).text, "Job view        <Alt-J>");
}

// Leaves the program idle at the main menu with the TEST location loaded. Each test then has to
// end the run itself with quitWithoutSaving and finish.
class MenuOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        writeDefaultBusinessFile(dir.path());
        writeLocationFile(dir.path(), "TEST", "Menu test");
        run.start();
        ASSERT_TRUE(run.waitFor("View screen")) << run.dump();
        ASSERT_TRUE(run.idle());
    }
    // Declared before run, so it is built first and destroyed last: the directory is there for as
    // long as the program object is.
    TempDirectory dir;
    ProgramRun run;
};

TEST_F(MenuOnScreen, BarAndFirstHelpLineAreShown) {
    EXPECT_EQ(run.row(2).substr(0, 80),
              "\xBA Employees   Change view   Load new location   Options   Macros   Help   Quit \xBA");
    EXPECT_EQ(run.row(25), "Enter new employees or edit/delete employees.             Alt-F1 for help index ");
    kit::Screen frame = run.screen().lastFrame();
    EXPECT_EQ(frame.rowText(4, 35, 11), "View screen");
    // Roles 4 to 8: frame, items, the highlighted item, selection letters, help line.
    EXPECT_EQ(frame.get(1, 1).attr, ui::colour(4));
    // Column 4 is the second letter of "Employees". The selection letter has a colour role of its
    // own, so an item's colour is read one column to the right of it.
    EXPECT_EQ(frame.get(2, 4).attr, ui::colour(6));   // "Employees", highlighted
    EXPECT_EQ(frame.get(2, 16).attr, ui::colour(5));  // "hange view"
    EXPECT_EQ(frame.get(2, 15).attr, ui::colour(7));  // its "C"
    EXPECT_EQ(frame.get(25, 1).attr, ui::colour(8));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(MenuOnScreen, OptionsSubmenuOpensBelowItsItemWithItsHelpLines) {
    // The highlight starts on Employees, so three steps right reach Options at index 3.
    run.type({key::Right, key::Right, key::Right, key::Enter});
    ASSERT_TRUE(run.waitFor("Verify schedule")) << run.dump();
    EXPECT_NE(run.row(25).find("Verify the schedule for correctness."), std::string::npos) << run.row(25);
    run.type(key::Down);
    ASSERT_TRUE(run.waitFor("Print the schedule, performing verification.")) << run.dump();
    kit::Screen frame = run.screen().lastFrame();
    // The submenu's left is 46 and its text starts one column further in; 14 is the length of the
    // expected text.
    EXPECT_EQ(frame.rowText(6, 47, 14), "Print schedule");
    run.type(key::Esc);
    // This is the bar's own help line for Options: Esc closes the submenu and the highlight stays
    // on the item that opened it.
    ASSERT_TRUE(run.waitFor("Verify/print/automate/import/delete and more."));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(MenuOnScreen, AltXLeadsToProgramExitAndEscThereReturnsToTheMenu) {
    run.type(key::Alt('X'));
    ASSERT_TRUE(run.waitFor("Program exit")) << run.dump();
    ASSERT_TRUE(run.waitFor("Save (Y/N)....<Esc> to return to program"));
    ASSERT_TRUE(run.idle());
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Program exit")) << run.dump();
    EXPECT_NE(run.row(25).find("Alt-F1 for help index"), std::string::npos);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST_F(MenuOnScreen, AltF10ShowsTheTitleWindowAgainForAboutTwoSeconds) {
    // Set before the key is typed, because the title window comes and goes during the wait. The
    // last frame no longer holds it, so the count of watched frames is what shows that it
    // appeared.
    run.screen().watch("Version 2.0");
    int64_t before = run.screen().nowMs();
    run.type(key::AltF(10));
    ASSERT_TRUE(run.idle());
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index"));
    EXPECT_GE(run.screen().framesWithWatchedText(), 1);
    EXPECT_FALSE(run.screen().frameContains("Version 2.0")) << run.dump();
    // Measured on the screen's own clock, from before the key until the menu is back.
    EXPECT_GE(run.screen().nowMs() - before, 2000);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}
