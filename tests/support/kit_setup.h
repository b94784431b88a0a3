// The kit's state made fresh for a test on a headless back-end, as every fixture that draws or
// reads keys starts a test.
#pragma once
#include "terminal/backend.h"
#include "terminal/headless_backend.h"
#include "terminal/run_state.h"
#include "terminal/screen.h"
#include "widgets/run_state.h"
#include "widgets/window.h"

namespace test_support {

// The terminal's and the widgets' state (screen, keyboard, macros, display options, window
// stack, virtual screens, help), current while it lives. A fixture holds one as a member, so
// each test starts from the start-up values and leaves nothing for the next.
struct FreshKit {
    kit::TerminalStateScope terminal;
    kit::WidgetStateScope widgets;
};

inline void eraseAllWindows() {
    while (kit::topWindow()) kit::eraseTopWindow();
}

// Installs the back-end (keeping type-ahead, so keys typed before a call wait for it) and sizes
// the screen to rows x 80.
inline void setUpKit(kit::HeadlessBackend& backend, int rows = 25) {
    kit::installBackend(&backend);
    backend.setKeepTypeAhead(true);
    kit::screen().resize(rows, 80);
}

// Leaves no back-end behind for the next test.
inline void tearDownKit() { kit::installBackend(nullptr); }

}  // namespace test_support
