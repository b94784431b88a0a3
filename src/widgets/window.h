// Framed windows and the window stack of the real screen. A window covers a rectangle (frame
// included); showing it saves the cells it covers, erasing it puts them back exactly, so any
// number of windows can be opened on top of each other and closed again in reverse order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen.h"

namespace kit {

enum class FrameKind : uint8_t {
    None,        // no frame: the inside is the whole rectangle
    Single,      // single lines all round
    Double,      // double lines all round
    DoubleTop,   // double top and bottom, single sides
    DoubleSide,  // single top and bottom, double sides
    Block,       // solid block characters
};

struct WindowSpec {
    // Corners of the window, frame included (1-based screen columns and rows).
    int left = 1, top = 1, right = 80, bottom = 25;
    FrameKind frame = FrameKind::Double;
    bool clear = true;          // clear the inside whenever the window is shown afresh
    bool saveContents = false;  // keep the window's own cells when erased, show them again next time
    uint8_t bodyAttr = 0x07, frameAttr = 0x07, headerAttr = 0x07;
    std::string header;         // CP437, centred in the top frame row
};

class Window {
public:
    Window() = default;
    ~Window();  // a window still on the stack is erased first (with every window above it)
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Sets the window up; false when the corners do not make a window on the screen, when the
    // window is on the stack, or when memory is short. The window is not shown.
    bool make(const WindowSpec& setup);
    bool made() const { return made_; }

    // Outer corners (frame included) and the inside.
    int left() const { return spec_.left; }
    int top() const { return spec_.top; }
    int right() const { return spec_.right; }
    int bottom() const { return spec_.bottom; }
    int insideLeft() const { return spec_.left + frameWidth(); }
    int insideTop() const { return spec_.top + frameWidth(); }
    int insideRight() const { return spec_.right - frameWidth(); }
    int insideBottom() const { return spec_.bottom - frameWidth(); }
    int insideWidth() const { return insideRight() - insideLeft() + 1; }
    int insideHeight() const { return insideBottom() - insideTop() + 1; }
    int frameWidth() const { return spec_.frame == FrameKind::None ? 0 : 1; }

    const WindowSpec& setup() const { return spec_; }
    FrameKind frame() const { return spec_.frame; }
    uint8_t bodyAttr() const { return spec_.bodyAttr; }
    uint8_t frameAttr() const { return spec_.frameAttr; }
    uint8_t headerAttr() const { return spec_.headerAttr; }
    const std::string& header() const { return spec_.header; }
    void setAttributes(uint8_t body, uint8_t frame, uint8_t header);

    // Replaces the header; redrawn at once when the window is the top window.
    void setHeader(std::string_view header);
    // Redraws the frame and header, in the window's own frame colour or in the given one.
    void drawFrame();
    void drawFrame(uint8_t frameAttr);

    // Writes relative to the inside (row 1, column 1 is the first inside position), clipped to
    // the inside; the cursor is kept.
    void write(std::string_view cp437, int row, int col, uint8_t attr);
    void write(std::string_view cp437, int row, int col) { write(cp437, row, col, spec_.bodyAttr); }
    void clear();                   // the inside in the body colour
    void clearRow(int row);         // one inside row in the body colour
    void placeCursor(int row = 1, int col = 1);  // relative to the inside

    bool onStack() const { return onStack_; }

private:
    friend class WindowStack;
    WindowSpec spec_;
    bool made_ = false;
    bool onStack_ = false;
    bool hasContents_ = false;    // contents_ holds the window's own cells from its last erase
    SavedRect covered_;           // screen cells under the window
    SavedRect shadowRight_;       // under the shadow's two columns right of the window
    SavedRect shadowBelow_;       // under the shadow's row below the window
    bool shadowed_ = false;       // whether the shadow rectangles are in use
    std::vector<Cell> contents_;  // own cells, row by row, when saveContents
    int savedCursorRow_ = 0, savedCursorCol_ = 0;  // screen cursor before display
    int ownCursorRow_ = 1, ownCursorCol_ = 1;      // relative to the inside, kept with contents
};

// The stack of shown windows. The bottom of the stack is the first window shown.
class WindowStack {
public:
    // Pushes the window, saving the cells it covers (and its shadow's when shadows are on),
    // draws it (growing step by step when exploding windows are on) and places the cursor at
    // its first inside position (where it was left, for a window that keeps its contents).
    // False when the window was not made, is already shown, or memory is short.
    bool display(Window& window);
    // Pops the top window and puts back what it covered and the cursor position; the window
    // is returned (nullptr when the stack is empty) and can be displayed again.
    Window* eraseTop();
    // Moves the top window one step (dx, dy each -1, 0 or 1) with its contents. False, and
    // nothing moves, when there is no window or the move would leave the screen.
    bool moveTop(int dx, int dy);
    Window* top() const { return stack_.empty() ? nullptr : stack_.back(); }
    bool isOnStack(const Window& window) const;
    int count() const { return static_cast<int>(stack_.size()); }
    // Erases windows until the given one is erased (nothing when it is not on the stack).
    void eraseDownTo(Window& window);

private:
    static void drawShadow(const Window& window);
    static void explode(const Window& window);
    static void restoreCovered(const Window& window);
    std::vector<Window*> stack_;
};

WindowStack& windows();

// Shorthands.
inline bool displayWindow(Window& window) { return windows().display(window); }
inline Window* eraseTopWindow() { return windows().eraseTop(); }
inline bool moveTopWindow(int dx, int dy) { return windows().moveTop(dx, dy); }
inline Window* topWindow() { return windows().top(); }

// Draws a frame with a centred header directly on the real screen, without any saving.
void drawFrame(int left, int top, int right, int bottom, FrameKind frame, uint8_t frameAttr,
               std::string_view header = {}, uint8_t headerAttr = 0x07);

}  // namespace kit
