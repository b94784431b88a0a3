// The shell's program-wide state in one object, and the reset of every layer's state that
// starts a run.
//
// Every layer keeps what lasts across calls in one struct, RunState, in its own
// <layer>/run_state.h, reached through its runState(), with a resetState() that assigns a fresh
// one; the shell calls each layer's resetState() at the start of every run (resetRunState
// below), so no run sees what a previous run in the same process left. A layer that gets state
// of its own adds such a struct (or a member to its existing one) and one line to
// resetRunState; a file keeps no static of its own.
//
// Left out on purpose: the kit's objects (keyboard, macro engine, window stack, virtual
// screens: classes with their own reset, which resetRunState calls) and the crash snapshot of
// the fatal endings, which a signal handler reads.
#pragma once
#include <memory>

#include "shell/main_loop.h"
#include "shell/views.h"
#include "ui/view_screen.h"

namespace shell {

struct RunState {
    ShellActions actions;                      // what the views are given
    std::unique_ptr<ui::ViewScreen> views[3];  // the installed views, by ui::View
    CommandTable commands;
};

RunState& runState();

// Every layer's state back to its start-up values, the kit's included.
void resetRunState();

}  // namespace shell
