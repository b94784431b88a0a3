// Virtual screens: off-screen cell grids 1 to 10 of any size, drawn on while hidden and copied
// into a window when shown. Number 0 is the real screen.
#pragma once
#include "terminal/screen.h"
#include "widgets/window.h"

namespace kit {

constexpr int kVirtualScreens = 10;

class VirtualScreens {
public:
    // Makes (or remakes, cleared) virtual screen number 1..10; false on a bad number or size, or
    // when memory is short.
    bool make(int number, int cols, int rows);
    void dispose(int number);  // the real screen cannot be disposed of
    bool exists(int number) const;
    // The screen with that number; nullptr for one not made. 0 gives the real screen.
    Screen* get(int number);

    // Which screen writes through active() go to; false (selection unchanged) for one not made.
    bool select(int number);
    int selected() const { return selected_; }
    Screen& active();

    // Copies the rectangle of virtual screen number that starts at (srcRow, srcCol) and is as
    // large as the window's inside into that inside, on the real screen; false when the
    // screen does not exist. Cells beyond the virtual screen's edge come out blank.
    bool copyToWindow(int number, int srcRow, int srcCol, const Window& window);
    // The same into any rectangle of the real screen.
    bool copyToRect(int number, int srcRow, int srcCol, int top, int left, int bottom, int right);

private:
    Screen pages_[kVirtualScreens];
    bool made_[kVirtualScreens] = {};
    int selected_ = 0;
};

VirtualScreens& virtualScreens();

}  // namespace kit
