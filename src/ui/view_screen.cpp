/*
 * Manages the part of the screen inside the view frame: its bounds, what is copied into it, and
 * the title and key-help line around it. viewEnter and viewLeave bracket a view by switching the
 * title colour and selecting virtual screen 0. In between, waitKeyWithHelp repaints the key help
 * as the shift state changes. The menu, the key-help state and the saved schedule area live in the
 * run state, so they last across calls.
 */
#include "ui/view_screen.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "ui/run_state.h"
#include "widgets/virtual_screen.h"

namespace ui {

namespace {
constexpr int kShiftPollMs = 40;
constexpr const char* kViewTitle = "View screen";

// Row 4 is the frame's top line, and 11 is the length of the title text; a longer title needs a
// new count here.
void recolourTitle(int role) { kit::screen().changeAttribute(11, 4, viewTitleColumn(), colour(role)); }
}  // namespace

ViewScreenState& viewScreenState() { return runState().views; }

void setViewMenu(kit::Menu* menu) { viewScreenState().menu = menu; }

ViewArea viewArea() {
    const kit::Screen& screen = kit::screen();
    // Top, left, bottom, right: on an 80 by 25 screen rows 5 to 23 and columns 2 to 79, one cell
    // inside the frame.
    return {5, 2, screen.rows() - 2, screen.cols() - 1};
}

kit::PickListSpec listOverView(int width, std::string header, std::string footer) {
    const ViewArea area = viewArea();
    const int cols = kit::screen().cols();
    kit::PickListSpec setup;
    // Centres the list: width 40 on 80 columns gives columns 21 to 60 and 38 for the items between
    // the borders. A width of 100 is cut to columns 1 to 80.
    setup.left = std::max(1, (cols - width) / 2 + 1);
    setup.right = std::min(cols, setup.left + width - 1);
    setup.top = area.top;
    setup.bottom = area.bottom;
    setup.itemWidth = setup.right - setup.left - 1;
    setup.frame = kit::FrameKind::Single;
    setup.colours = kit::PickColours{colour(role::Text),     colour(role::Frame),    colour(role::Prompt),
                                     colour(role::Highlight), colour(role::MenuHelp), colour(role::Prompt)};
    setup.header = std::move(header);
    setup.footer = std::move(footer);
    return setup;
}

kit::SavedRect hideKeyHelpLine() {
    kit::Screen& screen = kit::screen();
    const int last = screen.rows();
    kit::SavedRect saved;
    try {
        saved = screen.saveRect(last, 1, last, screen.cols());
    } catch (const std::bad_alloc&) {
        // Without memory for the copy the line stays visible, because blanking it would leave
        // nothing to restore it from.
        saved = {};
    }
    if (!saved.empty()) screen.fastWrite(std::string(static_cast<size_t>(screen.cols()), ' '), last, 1, colours().keyColour);
    return saved;
}

void showKeyHelpLineAgain(const kit::SavedRect& saved) {
    // A copy taken at another screen height is dropped, as its row is no longer the last one.
    if (!saved.empty() && saved.top == kit::screen().rows()) kit::screen().restoreRect(saved);
}

KeyHelpLineHidden::KeyHelpLineHidden() : saved_(hideKeyHelpLine()) {}

KeyHelpLineHidden::~KeyHelpLineHidden() { showKeyHelpLineAgain(saved_); }

int viewTitleColumn() {
    int width = kit::screen().cols();
    int title = static_cast<int>(std::char_traits<char>::length(kViewTitle));
    // On 80 columns this is (80 - 11) / 2 + 1 = 35, with the division rounding down.
    return (width - title) / 2 + 1;
}

void showPage(int page) {
    ViewArea area = viewArea();
    kit::virtualScreens().copyToRect(page, 1, 1, area.top, area.left, area.bottom, area.right);
}

void viewEnter(int page) {
    if (kit::Menu* menu = viewScreenState().menu) {
        kit::MenuItemPlace place = menu->itemPlace(menu->highlighted());
        kit::screen().changeAttribute(place.width, place.row, place.col, colour(role::MenuItem));
    }
    recolourTitle(6);
    // Forgets the variant painted last, so that the next waitKeyWithHelp paints the line for this
    // view.
    viewScreenState().keyHelpState = kNoVariantYet;
    if (page != 0) {
        kit::virtualScreens().select(0);
        showPage(page);
    }
}

void viewLeave() {
    recolourTitle(5);
    kit::virtualScreens().select(0);
}

kit::KeyWord waitKeyWithHelp(const std::function<void(int variant)>& paint) {
    ViewScreenState& state = viewScreenState();
    for (;;) {
        // The wait below ends every 40 ms without a key, so that a change of shift state alone
        // reaches this test. Painting only on a change avoids redrawing the line at each round.
        int wanted = keyHelpVariantFor(kit::keyboard().shiftState());
        if (wanted != state.keyHelpState) {
            state.keyHelpState = wanted;
            if (paint) paint(wanted);
        }
        if (std::optional<kit::KeyWord> key = kit::keyboard().readKeyWithin(kShiftPollMs)) return *key;
    }
}

void resetKeyHelpState() { viewScreenState().keyHelpState = kNoVariantYet; }
int keyHelpState() { return viewScreenState().keyHelpState; }

void saveScheduleArea() {
    ViewArea area = viewArea();
    try {
        viewScreenState().scheduleArea = kit::screen().saveRect(area.top, area.left, area.bottom, area.right);
    } catch (const std::bad_alloc&) {
        // Unlike the key-help line, this area is not given up quietly when memory runs out.
        outOfMemoryStop();
    }
}

void restoreScheduleArea() {
    // Does nothing before the first save; the copy is kept afterwards, so it can be restored
    // repeatedly.
    if (!viewScreenState().scheduleArea.empty()) kit::screen().restoreRect(viewScreenState().scheduleArea);
}

bool scheduleAreaSaved() { return !viewScreenState().scheduleArea.empty(); }

}  // namespace ui
