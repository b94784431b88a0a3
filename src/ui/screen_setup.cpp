/*
 * Builds the start-up screen in order: cleared background, off-screen pages, view frame, dialog
 * windows.
 */
#include "ui/screen_setup.h"

#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"

namespace ui {

void setUpScreen(const WindowPositions& positions) {
    kit::Screen& screen = kit::screen();
    screen.clear(colour(role::Text));
    for (int page = 1; page <= kOffScreenPages; ++page)
        if (!kit::virtualScreens().make(page, screen.cols(), screen.rows() - 2)) outOfMemoryStop();
    drawViewFrame();
    if (!makeDialogWindows(positions)) outOfMemoryStop();
}

void drawViewFrame(int titleRole) {
    const kit::Screen& screen = kit::screen();
    // With 25 rows the frame spans rows 4 to 24, which leaves rows 5 to 23 inside it for a view.
    kit::drawFrame(1, 4, screen.cols(), screen.rows() - 1, kit::FrameKind::Double, colour(role::Frame), "View screen",
                   colour(titleRole));
}

}  // namespace ui
