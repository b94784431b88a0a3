// The dispatcher: which command a key stands for, and the commands that have nothing to work on.
#include <gtest/gtest.h>

#include "program_harness.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/run_state.h"
#include "shell/views.h"
#include "terminal/keys.h"
#include "ui/state.h"

using namespace shell_test;
namespace key = kit::key;

TEST(Dispatcher, HotKeysOfTheMenuStandForTheirCommands) {
    struct Case {
        kit::KeyWord key;
        int code;
    } cases[] = {{key::Esc, 6},       {key::Alt('X'), 6}, {key::Alt('E'), 12}, {key::Alt('S'), 11},
                 {key::Alt('J'), 13}, {key::F(9), 32},    {key::AltF(1), 5},   {key::Enter, 21}};
    // Enter gives back the 21 passed as second argument; the other seven keys must ignore it and
    // give their own code, Esc and Alt-X sharing 6. A mismatch prints the key word in hex.
    for (const Case& c : cases) EXPECT_EQ(shell::commandForKey(c.key, 21), c.code) << std::hex << c.key;
}

TEST(Dispatcher, EditingAnEmployeeWithoutEmployeesIsRefused) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    // No employee file is written, which is why the edit command refuses later. The description
    // given here is the text awaited as the sign that the location is on the screen.
    writeLocationFile(dir.path(), "TEST", "Dispatcher test");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Dispatcher test")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Enter, "Add a new employee")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('E'), "No employees to edit/delete...Press <Esc>")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A command's error is shown inside the message window, whose frame stays whole ("Edit a
// employee" without employees).
TEST(Dispatcher, ACommandsErrorStaysInsideTheMessageWindow) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Dispatcher test");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Dispatcher test")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Enter, "Add a new employee")) << run.dump();
    // Two steps down and Enter reach the same refusal that the letter E reaches in the test above.
    run.type({key::Down, key::Down});
    ASSERT_TRUE(typeUntil(run, key::Enter, "No employees to edit/delete...Press <Esc>")) << run.dump();
    kit::Screen frame = run.screen().lastFrame();
    // Rows count from 1. The loop stops before the last row, so a match always has a row below it
    // for the message.
    int row = 1;
    while (row < frame.rows() && frame.rowText(row).find("Error detected") == std::string::npos) ++row;
    const std::string top = frame.rowText(row), line = frame.rowText(row + 1);
    const size_t left = top.find('\xC9'), right = top.find('\xBB');  // the corners of the frame
    // The column found here indexes the next row, so the test cannot go on without the corner.
    ASSERT_NE(right, std::string::npos);
    EXPECT_EQ(line[left], '\xBA');
    // A message too long for the window would overwrite the side of the frame in this column.
    EXPECT_EQ(line[right], '\xBA') << line;
    EXPECT_NE(line.substr(left, right - left).find("Press <Esc>"), std::string::npos) << line;
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A command that changed the schedule's lines (clear, automatic scheduling, optimising) shows
// them at once when the schedule is the current view, else when it is shown again.
TEST(Dispatcher, AChangedScheduleIsDrawnNowOrMarkedForARedraw) {
    struct CountingView : ui::ViewScreen {
        int& draws;
        explicit CountingView(int& count) : draws(count) {}
        void draw() override { ++draws; }
        void run() override {}
        int page() const override { return 0; }
    };
    shell::ProgramState fresh;
    int draws = 0;
    shell::installView(ui::View::Schedule, std::make_unique<CountingView>(draws));
    ui::session().currentView = ui::View::Schedule;
    shell::showScheduleChange();
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(ui::session().redrawPending);
    ui::session().currentView = ui::View::Job;
    shell::showScheduleChange();
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(ui::session().redrawPending);
}
