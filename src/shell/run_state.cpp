/*
 * Puts a run's state back to its start: keyboard and macros first, then the open windows, then the
 * layers one after another, and last the shell's own state and the crash copy.
 */
#include "shell/run_state.h"

#include "external/run_external.h"
#include "employees/run_state.h"
#include "files/run_state.h"
#include "output/run_state.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"
#include "schedule/run_state.h"
#include "shell/exit_report.h"
#include "shell/fatal_endings.h"
#include "ui/state.h"

namespace shell {

RunState& runState() {
    static RunState instance;
    return instance;
}

void resetRunState() {
    kit::keyboard().reset();
    kit::macros().reset();
    while (kit::topWindow()) kit::eraseTopWindow();
    kit::virtualScreens().select(0);
    ui::resetState();
    files::resetState();
    employees::resetState();
    schedule::resetState();
    output::resetState();
    external::resetExternal();
    // Assigning a fresh RunState destroys the installed views, so viewOf() throws until views are
    // installed again.
    runState() = RunState{};
    // The crash file's copy of the location and its second directory belong to one run.
    crashSnapshot().clear();
    setCrashFallbackDirectory("");
}

}  // namespace shell
