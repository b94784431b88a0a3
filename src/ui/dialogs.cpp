/*
 * Keeps one window for each kind of dialog in the run state, and opens, closes and finds them on
 * the kit's window stack. makeDialogWindows has to succeed before openDialog, which otherwise ends
 * in outOfMemoryStop. The first dialog to open hides the key help line and saves it; closing
 * through closeDialog or closeAllDialogs puts it back once no dialog is left. The remaining
 * functions are the writing, cursor and sound helpers that dialogs draw with.
 */
#include "ui/dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "terminal/backend.h"
#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "ui/run_state.h"
#include "ui/view_screen.h"
#include "widgets/virtual_screen.h"

namespace ui {

namespace {

DialogWindows& store() { return runState().dialogs; }

size_t indexOf(Dialog dialog) { return static_cast<size_t>(dialog); }

bool anyDialogUp() {
    for (const kit::Window& w : store().windows)
        if (w.onStack()) return true;
    return false;
}

void restoreKeyHelpLineWhenLastDialogCloses() {
    // The saved line is also the flag: empty means there is nothing to put back. It is emptied
    // after use, so a later close does not draw it again.
    if (anyDialogUp() || store().keyHelpBeneath.empty()) return;
    showKeyHelpLineAgain(store().keyHelpBeneath);
    store().keyHelpBeneath = {};
}

// Extent of each dialog from its top-left corner: last column offset and last row offset.
struct Extent {
    // These are offsets, not sizes: a width of 45 covers 46 columns.
    int width;  // columns c to c + width
    int span;   // rows r to r + span
};
constexpr Extent kMessageExtent{45, 2}, kListExtent{37, 18}, kFormExtent{53, 7}, kPreferenceExtent{36, 11};

// Splits a position word into row (low byte) and column (high byte) and fits the dialog to the
// screen. On 25 rows and 80 columns, 0x1405 puts the list at rows 5 to 23 and columns 20 to 57.
bool makeMovable(kit::Window& window, uint16_t word, Extent extent) {
    kit::Screen& screen = kit::screen();
    int top = word & 0xFF;
    int left = word >> 8;
    top = pulledUpTop(top, extent.span, screen.rows());
    // A position word off the screen (a damaged or zeroed business record) is kept on it.
    top = std::clamp(top, 1, std::max(1, screen.rows() - extent.span));
    // std::clamp needs an upper bound not below the lower one; std::max ensures that when the
    // screen is smaller than the dialog, which then starts at 1.
    left = std::clamp(left, 1, std::max(1, screen.cols() - extent.width));
    return window.make(dialogSpec(left, top, left + extent.width, top + extent.span));
}

}  // namespace

int movedWindowNumber(Dialog dialog) {
    switch (dialog) {
        case Dialog::List: return 1;
        case Dialog::Form: return 2;
        case Dialog::Message: return 3;
        case Dialog::Preference: return 4;
        case Dialog::Information: return 0;
    }
    return 0;
}

std::optional<Dialog> movableDialogOf(const kit::Window* window) {
    if (!window || !store().made) return std::nullopt;
    // Windows are matched by address. The information dialog is left out because it is made at a
    // fixed place and has no position to store.
    for (Dialog d : {Dialog::Message, Dialog::List, Dialog::Form, Dialog::Preference})
        if (window == &store().windows[indexOf(d)]) return d;
    return std::nullopt;
}

bool isDialogWindow(const kit::Window* window) {
    if (!window || !store().made) return false;
    for (const kit::Window& w : store().windows)
        if (window == &w) return true;
    return false;
}

int pulledUpTop(int top, int span, int screenRows) {
    // Keeps the last row at screenRows - 2 or above: with 25 rows and a span of 18, a top of 10
    // becomes 5. On a very short screen the result can fall below 1, which makeMovable corrects.
    if (top + span > screenRows - 2) return screenRows - 2 - span;
    return top;
}

kit::WindowSpec dialogSpec(int left, int top, int right, int bottom, std::string_view header) {
    kit::WindowSpec setup;
    setup.left = left;
    setup.top = top;
    setup.right = right;
    setup.bottom = bottom;
    setup.frame = kit::FrameKind::Double;
    setup.clear = true;
    setup.saveContents = false;
    setup.bodyAttr = colour(role::Text);
    setup.frameAttr = colour(role::Frame);
    setup.headerAttr = colour(role::MenuItem);
    setup.header = std::string(header);
    return setup;
}

bool makeDialogWindows(const WindowPositions& positions) {
    DialogWindows& d = store();
    // Cleared first and set again only after all five windows are made, so a failure halfway
    // leaves dialogsMade false and the dialogs unusable.
    d.made = false;
    d.positionStore = positions.store;
    bool ok = makeMovable(d.windows[indexOf(Dialog::Message)], positions.message, kMessageExtent) &&
              makeMovable(d.windows[indexOf(Dialog::List)], positions.list, kListExtent) &&
              makeMovable(d.windows[indexOf(Dialog::Form)], positions.form, kFormExtent) &&
              makeMovable(d.windows[indexOf(Dialog::Preference)], positions.preference, kPreferenceExtent);
    if (!ok) return false;
    if (!d.windows[indexOf(Dialog::Information)].make(dialogSpec(2, 4, 78, kit::screen().rows() - 3))) return false;
    d.made = true;
    return true;
}

bool dialogsMade() { return store().made; }

PositionStore* dialogPositionStore() { return store().positionStore; }

kit::Window& dialogWindow(Dialog dialog) { return store().windows[indexOf(dialog)]; }

bool dialogOnScreen(Dialog dialog) { return dialogsMade() && kit::windows().isOnStack(dialogWindow(dialog)); }

uint16_t positionWord(Dialog dialog) {
    const kit::Window& w = dialogWindow(dialog);
    // Packs the window's present corner in the layout that makeMovable takes apart: column in the
    // high byte, row in the low byte.
    return static_cast<uint16_t>(((w.left() & 0xFF) << 8) | (w.top() & 0xFF));
}

void openDialog(Dialog dialog, std::string_view title) {
    if (!dialogsMade()) outOfMemoryStop();
    kit::Window& window = dialogWindow(dialog);
    // One window of each kind is on screen at a time: a dialog opened again while it is up
    // (a command that failed to close it) starts afresh on top.
    if (window.onStack()) kit::windows().eraseDownTo(window);
    // Asked before this window is displayed, while the stack shows only the others. If another
    // dialog is up, the line is already hidden and its saved contents must not be replaced.
    if (!anyDialogUp()) store().keyHelpBeneath = hideKeyHelpLine();
    window.setHeader(title);
    if (!kit::displayWindow(window)) outOfMemoryStop();
}

void closeDialog() {
    // Erases whatever window is on top, so the dialog to be closed has to be the topmost one.
    kit::eraseTopWindow();
    restoreKeyHelpLineWhenLastDialogCloses();
}

void closeAllDialogs() {
    while (isDialogWindow(kit::topWindow())) kit::eraseTopWindow();
    // The loop stops at the first window that is not a dialog. A dialog lying beneath such a
    // window stays up, and the key help line then stays hidden.
    restoreKeyHelpLineWhenLastDialogCloses();
}

void beep() {
    if (colours().sound && kit::hasBackend()) kit::backend().tone(945, 170);
}

void flushKeyboard() {
    if (kit::hasBackend()) kit::keyboard().flush();
}

void writeAt(std::string_view text, int row, int col, uint8_t attr) {
    kit::virtualScreens().active().fastWrite(text, row, col, attr);
}

void writeInWindow(std::string_view text, int row, int col, uint8_t attr) {
    kit::Window* top = kit::topWindow();
    // Writing goes through the window only while virtual screen 0 is selected; otherwise the
    // active virtual screen receives the text directly.
    if (top && kit::virtualScreens().selected() == 0)
        top->write(text, row, col, attr);
    else
        writeAt(text, row, col, attr);
}

void horizontalRun(int firstCol, int lastCol, int row, uint8_t attr, uint8_t ch) {
    // Both ends belong to the run, so equal columns write one character. Without this return, a
    // reversed pair could give a negative length that turns huge as size_t.
    if (lastCol < firstCol) return;
    writeAt(std::string(static_cast<size_t>(lastCol - firstCol + 1), static_cast<char>(ch)), row, firstCol, attr);
}

void verticalRun(int col, int firstRow, int lastRow, uint8_t attr) {
    kit::Screen& screen = kit::virtualScreens().active();
    for (int row = firstRow; row <= lastRow; ++row) screen.put(row, col, kit::Cell{186, attr});
}

PromptPlace promptPlace(int columnsRight) {
    const kit::Screen& screen = kit::screen();
    // Measured from where the cursor is at the call, so a caller must ask before anything moves
    // it.
    return PromptPlace{screen.cursorRow(), screen.cursorCol() + columnsRight};
}

CursorKeeper::CursorKeeper() : row_(kit::screen().cursorRow()), col_(kit::screen().cursorCol()) {}

CursorKeeper::~CursorKeeper() {
    // Nested keepers are destroyed in reverse order, so the outermost position wins in the end; a
    // released keeper leaves the cursor where it is.
    if (!released_) kit::screen().setCursor(row_, col_);
}

}  // namespace ui
