// The kit's program-wide objects at their start-up values on a headless back-end, as every
// fixture that draws or reads keys starts (and ends) a test.
#pragma once
#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/window.h"

namespace test_support {

inline void eraseAllWindows() {
    while (kit::topWindow()) kit::eraseTopWindow();
}

// Installs the back-end (keeping type-ahead, so keys typed before a call wait for it), erases
// every window and clears the screen to rows x 80, the keyboard, the macros and the options.
inline void setUpKit(kit::HeadlessBackend& backend, int rows = 25) {
    kit::installBackend(&backend);
    backend.setKeepTypeAhead(true);
    eraseAllWindows();
    kit::screen().resize(rows, 80);
    kit::keyboard().reset();
    kit::macros().reset();
    kit::displayOptions() = kit::DisplayOptions{};
}

// Leaves no window, hot key or back-end behind for the next test.
inline void tearDownKit() {
    eraseAllWindows();
    kit::keyboard().reset();
    kit::installBackend(nullptr);
}

}  // namespace test_support
