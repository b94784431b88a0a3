// The terminal layer's state for one run in one object: the cell screen, the key reader, the
// macro engine, the input events waiting and their targets, and the display options. Its owner
// makes it with a TerminalStateScope (base/state_scope.h); screen(), keyboard(), macros() and
// displayOptions() are views into the current one.
#pragma once
#include <deque>
#include <vector>

#include "base/state_scope.h"
#include "terminal/display_options.h"
#include "terminal/input_events.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"

namespace kit {

struct InputQueue {
    std::deque<InputEvent> queued;
    std::vector<InputHandler> targets;  // innermost last; an empty slot is a target gone
};

struct TerminalState {
    Screen screen;
    Keyboard keyboard;
    MacroEngine macros;
    InputQueue input;
    DisplayOptions display;
};

using TerminalStateScope = StateScope<TerminalState>;

inline TerminalState& terminalState() { return TerminalStateScope::current(); }

}  // namespace kit
