/*
 * Keeps the off-screen pages and copies parts of them to the real screen. Numbers 1 to 10 map to
 * pages_[0] to pages_[9], and made_ tells which of them may be used; number 0 stands for the real
 * screen and has no page. A page must be made before it can be selected or copied.
 */
#include "widgets/virtual_screen.h"

#include <new>

#include "widgets/run_state.h"

namespace kit {

namespace {
bool validNumber(int number) { return number >= 1 && number <= kVirtualScreens; }
}  // namespace

bool VirtualScreens::make(int number, int cols, int rows) {
    if (!validNumber(number) || cols < 1 || rows < 1 || cols > 1000 || rows > 1000) return false;
    try {
        pages_[number - 1].resize(rows, cols);
    } catch (const std::bad_alloc&) {
        // After a failed resize the page no longer counts as made, even if it was before.
        made_[number - 1] = false;
        return false;
    }
    made_[number - 1] = true;
    return true;
}

void VirtualScreens::dispose(int number) {
    if (!validNumber(number)) return;
    made_[number - 1] = false;
    // A 1 by 1 screen takes the page's place, and a selection of this number falls back to the
    // real screen.
    pages_[number - 1] = Screen(1, 1);
    if (selected_ == number) selected_ = 0;
}

bool VirtualScreens::exists(int number) const { return number == 0 || (validNumber(number) && made_[number - 1]); }

Screen* VirtualScreens::get(int number) {
    if (number == 0) return &screen();
    return exists(number) ? &pages_[number - 1] : nullptr;
}

bool VirtualScreens::select(int number) {
    if (!exists(number)) return false;
    selected_ = number;
    return true;
}

Screen& VirtualScreens::active() { return *get(selected_); }

bool VirtualScreens::copyToRect(int number, int srcRow, int srcCol, int top, int left, int bottom, int right) {
    Screen* source = get(number);
    if (!source || number == 0) return false;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) screen().put(r, c, source->get(srcRow + (r - top), srcCol + (c - left)));
    return true;
}

bool VirtualScreens::copyToWindow(int number, int srcRow, int srcCol, const Window& window) {
    return copyToRect(number, srcRow, srcCol, window.insideTop(), window.insideLeft(), window.insideBottom(),
                      window.insideRight());
}

VirtualScreens& virtualScreens() { return widgetState().virtualScreens; }

}  // namespace kit
