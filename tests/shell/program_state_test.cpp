// A run's state: every layer's part of it is made fresh for each run, so nothing one run left
// is seen by the next.
#include <gtest/gtest.h>

#include "checking/run_state.h"
#include "employees/run_state.h"
#include "external/environment_copy.h"
#include "files/data_directories.h"
#include "files/location_file.h"
#include "output/printer.h"
#include "schedule/location_management.h"
#include "platform/run_state.h"
#include "shell/main_loop.h"
#include "shell/run_state.h"
#include "terminal/display_options.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "ui/state.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"

namespace {

// What a run leaves behind in each layer, and whether a layer shows it.
struct Leftover {
    const char* layer;
    // Changes the layer's state away from its fresh value; it needs a live ProgramState, as does
    // seen.
    void (*leave)();
    bool (*seen)();
};

// Static, because the window must still exist after the leave function that displays it has
// returned; it is built at the first call, so inside a run's state.
kit::Window& shownWindow() {
    static kit::Window window;
    return window;
}

// Each row changes one value and looks for that same change, so the value left must differ from
// the fresh one: checking leaves 9 and looks for anything but 0. The lambdas capture nothing, as
// plain function pointers require, and call the accessor each time, so seen reads the state of the
// run then alive and not that of the run that left the value.
const Leftover kLeftovers[] = {
    {"platform", [] { platform::runState().denial.path = "/left/over"; },
     [] { return !platform::runState().denial.path.empty(); }},
    {"terminal screen", [] { kit::screen().put(1, 1, kit::Cell{'X', 0x1F}); },
     [] { return kit::screen().get(1, 1).ch == 'X'; }},
    {"terminal macros", [] { kit::macros().define(kit::key::AltF(2), {kit::charKey('a')}, "a"); },
     [] { return kit::macros().find(kit::key::AltF(2)) != 0; }},
    {"terminal options", [] { kit::displayOptions().shadows = true; }, [] { return kit::displayOptions().shadows; }},
    {"widgets windows",
     [] {
         shownWindow().make(kit::WindowSpec{});
         kit::displayWindow(shownWindow());
     },
     [] { return kit::topWindow() != nullptr; }},
    {"widgets virtual screens", [] { kit::virtualScreens().make(1, 80, 25); },
     [] { return kit::virtualScreens().exists(1); }},
    {"ui", [] { ui::session().macroFilePath = "/left/over/TERVA.MAC"; },
     [] { return !ui::session().macroFilePath.empty(); }},
    {"files", [] { files::location().loaded = true; }, [] { return files::location().loaded; }},
    {"files directories", [] { files::directories().dataDirectory = "/left/over/"; },
     [] { return !files::directories().dataDirectory.empty(); }},
    {"employees", [] { employees::runState().foundList.push_back(4); },
     [] { return !employees::runState().foundList.empty(); }},
    {"schedule", [] { schedule::pickerDirectory() = "/left/over/"; },
     [] { return !schedule::pickerDirectory().empty(); }},
    {"checking", [] { checking::runState().locationSequenceNumber = 9; },
     [] { return checking::runState().locationSequenceNumber != 0; }},
    {"output", [] { output::printState().stop = true; }, [] { return output::printState().stop; }},
    {"external", [] { external::environmentCopy().set("LEFT", "over"); },
     [] { return external::environmentCopy().made(); }},
    {"shell", [] { shell::commands().add(21, [] {}); }, [] { return shell::commands().has(21); }},
};

TEST(ProgramState, EachRunStartsEveryLayerAfresh) {
    for (const Leftover& leftover : kLeftovers) {
        {
            // The inner block destroys the first state before the second is made, as with two runs
            // one after the other in the same process.
            shell::ProgramState first;
            leftover.leave();
            // Shows that seen can detect the leftover; without this, a seen that could not would
            // pass the check on the second state. A failure here ends the test, so the later
            // layers are not tried.
            ASSERT_TRUE(leftover.seen()) << leftover.layer;
            // The static window outlives this state, so it is taken down while the state it was
            // displayed in still exists.
            if (kit::topWindow()) kit::eraseTopWindow();
        }
        // Not used by name: it has to be alive while seen runs.
        shell::ProgramState second;
        // A failure here names the layer and the loop goes on to the next one.
        EXPECT_FALSE(leftover.seen()) << leftover.layer;
    }
}

}  // namespace
