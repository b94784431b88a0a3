// The widgets layer's state for one run in one object: the stack of shown windows, the virtual
// screens and the help window's data. Its owner makes it with a WidgetStateScope
// (base/state_scope.h), after the terminal's, so that it ends first; windows(),
// virtualScreens() and help() are views into the current one.
#pragma once

#include "base/state_scope.h"
#include "widgets/help_window.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"

namespace kit {

struct WidgetState {
    WindowStack windows;
    VirtualScreens virtualScreens;
    HelpSystem help;
};

using WidgetStateScope = StateScope<WidgetState>;

inline WidgetState& widgetState() { return WidgetStateScope::current(); }

}  // namespace kit
