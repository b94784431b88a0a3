/*
 * Lets the user push the top window about with the arrow keys, one cell per key. moveWindow shows
 * its prompt through a MoveDisplay and reads keys inside that object's scope; the window's number
 * goes to the position store after the scope has closed, so the frame and the last row are back by
 * then. reposition is a separate step that resets cursor and keyboard after a move.
 */
#include "ui/window_move.h"


#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace ui {

namespace {

constexpr std::string_view kMoveLine =
    "Press <Enter> to save new window position        Otherwise press any key       ";

// Puts the moved window's frame colour and the last row back, also when an abort unwinds.
class MoveDisplay {
public:
    MoveDisplay() {
        kit::Screen& screen = kit::screen();
        const int last = screen.rows();
        savedRow_ = screen.saveRect(last, 1, last, screen.cols());
        // An empty rectangle means nothing was saved; the prompt is then left out, since the
        // destructor could not take it away again.
        if (!savedRow_.empty()) screen.fastWrite(kMoveLine, last, 1, colour(role::MenuHelp));
    }
    ~MoveDisplay() {
        if (kit::Window* top = kit::topWindow()) top->drawFrame();
        if (!savedRow_.empty()) kit::screen().restoreRect(savedRow_);
    }
    MoveDisplay(const MoveDisplay&) = delete;
    MoveDisplay& operator=(const MoveDisplay&) = delete;

private:
    kit::SavedRect savedRow_;
};

}  // namespace

void moveWindow() {
    kit::screen().hideCursor();
    HelpTopicScope topic(topic::MovingWindows);
    int movedNumber = 0;
    kit::KeyWord key = 0;
    {
        MoveDisplay display;
        for (;;) {
            kit::Window* top = kit::topWindow();
            if (top) {
                // Keeping the low four bits leaves the foreground colour on black: 0x1F becomes
                // 0x0F during the move.
                top->drawFrame(static_cast<uint8_t>(top->frameAttr() & 0x0F));
                if (auto dialog = movableDialogOf(top)) movedNumber = movedWindowNumber(*dialog);
            }
            key = kit::readKey();
            if (key == kit::key::Up) {
                kit::moveTopWindow(0, -1);
            } else if (key == kit::key::Down) {
                // The bottom frame row stays above the screen's last two rows.
                if (top && top->bottom() < kit::screen().rows() - 2) kit::moveTopWindow(0, 1);
            } else if (key == kit::key::Left) {
                kit::moveTopWindow(-1, 0);
            } else if (key == kit::key::Right) {
                kit::moveTopWindow(1, 0);
            } else {
                break;
            }
        }
    }
    // movedNumber stays 0 when no movable dialog was on top, so Enter then stores nothing.
    if (key == kit::key::Enter && movedNumber != 0)
        if (PositionStore* store = dialogPositionStore()) store->saveMovedWindow(movedNumber);
}

void reposition() {
    kit::Screen& screen = kit::screen();
    if (kit::Window* top = kit::topWindow())
        screen.setCursor(top->insideTop(), top->insideLeft());
    else
        screen.setCursor(1, 1);
    entryOptions().repositionRequest = false;
    kit::keyboard().setLastKey(0);
    flushKeyboard();
}

}  // namespace ui
