/*
 * Draws a framed box with four centred lines and holds the program there until a key is waiting or
 * the time is up, then takes the box away.
 */
#include "shell/title_window.h"

#include <string>

#include "base/text.h"
#include "cli/version.h"
#include "terminal/backend.h"
#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "widgets/window.h"

namespace shell {

void showTitleWindow() {
    constexpr int width = 44;
    // Centres the box on 80 columns counted from 1: left is (80 - 44) / 2 + 1 = 19 and right 19 +
    // 44 - 1 = 62, which leaves 18 columns on either side.
    int left = (80 - width) / 2 + 1;
    kit::WindowSpec setup;
    setup.left = left;
    setup.right = left + width - 1;
    setup.top = 8;
    setup.bottom = 14;
    setup.frame = kit::FrameKind::Double;
    setup.bodyAttr = ui::colour(ui::role::Text);
    setup.frameAttr = ui::colour(ui::role::Frame);
    setup.headerAttr = ui::colour(ui::role::MenuItem);
    kit::Window window;
    if (!window.make(setup) || !kit::displayWindow(window)) ui::outOfMemoryStop();

    int inside = window.insideWidth();
    window.write(kit::centre(kProgramName, static_cast<size_t>(inside)), 2, 1, ui::colour(ui::role::Prompt));
    window.write(kit::centre(std::string("Version ") + kVersion, static_cast<size_t>(inside)), 3, 1);
    window.write(kit::centre("Weekly staff schedules", static_cast<size_t>(inside)), 4, 1);
    window.write(kit::centre(std::string("Released ") + kReleaseDate, static_cast<size_t>(inside)), 5, 1);

    kit::refresh();
    kit::Backend& backend = kit::backend();
    // The wait only polls and sleeps: 2000 ms in steps of 20 is about 100 polls at most.
    int64_t until = backend.nowMs() + kTitleTimeoutMs;
    while (backend.nowMs() < until && !kit::keyboard().keyWaiting()) backend.sleepMs(kTitlePollMs);
    kit::eraseTopWindow();
}

}  // namespace shell
