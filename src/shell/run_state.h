// The shell's state for one run, and the state of a whole run of the program: one state of each
// layer, made fresh by runProgram for every run (or by a test that needs what a run has without
// running it), so that no run sees what a run before it left and nothing is ever reset.
//
// Every layer keeps what lasts across calls in one struct in its own <layer>/run_state.h,
// owned through a kit::StateScope (base/state_scope.h). A layer that gets state of its own adds
// a member to its struct; a layer that gets its first one adds its scope to ProgramState. A file
// keeps no static of its own.
//
// Outside ProgramState on purpose: the clock (timeutil/run_state.h), which is the caller's and
// which a test fixes for the run, and what a fatal signal's handler reads (the crash snapshot,
// shell/fatal_endings.h), which lives as long as the process.
#pragma once
#include <memory>

#include "base/state_scope.h"
#include "checking/run_state.h"
#include "employees/run_state.h"
#include "external/run_state.h"
#include "files/run_state.h"
#include "output/run_state.h"
#include "platform/run_state.h"
#include "schedule/run_state.h"
#include "shell/main_loop.h"
#include "shell/views.h"
#include "terminal/run_state.h"
#include "ui/run_state.h"
#include "ui/view_screen.h"
#include "widgets/run_state.h"

namespace shell {

struct RunState {
    ShellActions actions;                      // what the views are given
    std::unique_ptr<ui::ViewScreen> views[3];  // the installed views, by ui::View
    CommandTable commands;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

// One state of each layer, current while it lives. The lower layers' come first, so that the
// upper ones end first: the views and the dialog windows leave the window stack before it ends,
// and the window stack before the screen.
struct ProgramState {
    platform::RunStateScope platform;
    kit::TerminalStateScope terminal;
    kit::WidgetStateScope widgets;
    ui::RunStateScope ui;
    files::RunStateScope files;
    employees::RunStateScope employees;
    schedule::RunStateScope schedule;
    checking::RunStateScope checking;
    output::RunStateScope output;
    external::RunStateScope external;
    RunStateScope shell;
};

}  // namespace shell
