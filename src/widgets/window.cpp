/*
 * Draws framed windows and keeps the stack of those shown. A window is set up with make, then
 * display saves the cells and cursor it will hide, draws it and pushes it; eraseTop undoes this
 * for the top window. The saved cells are a picture of the screen at display time, windows below
 * included, so windows must come off in reverse order. The stack holds plain pointers and does not
 * own the windows. Buffers are reserved before the screen is touched, so a memory shortage leaves
 * it unchanged.
 */
#include "widgets/window.h"

#include <algorithm>
#include <new>

#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "terminal/keyboard.h"
#include "widgets/run_state.h"

namespace kit {

namespace {

struct FrameChars {
    uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

FrameChars frameChars(FrameKind kind) {
    switch (kind) {
        case FrameKind::Single: return {218, 196, 191, 179, 192, 217};
        case FrameKind::Double: return {201, 205, 187, 186, 200, 188};
        case FrameKind::DoubleTop: return {213, 205, 184, 179, 212, 190};
        case FrameKind::DoubleSide: return {214, 196, 183, 186, 211, 189};
        case FrameKind::Block: return {219, 219, 219, 219, 219, 219};
        case FrameKind::None: break;
    }
    return {' ', ' ', ' ', ' ', ' ', ' '};
}

// Copies the cells of saved's rectangle from the screen into it, reusing its buffer.
void grab(SavedRect& saved) {
    // clear() keeps the capacity reserved by sized(), so the push_backs need no new memory;
    // display and moveTop rely on this when they grab outside their try blocks.
    saved.cells.clear();
    for (int r = saved.top; r <= saved.bottom; ++r)
        for (int c = saved.left; c <= saved.right; ++c) saved.cells.push_back(screen().get(r, c));
}

// Corners that cross make an empty rectangle, over which the cell loops do nothing. The row below
// a window two columns wide is such a case: it would start at left + 2, past right.
SavedRect sized(int top, int left, int bottom, int right) {
    SavedRect rect{top, left, bottom, right, {}};
    if (bottom >= top && right >= left) rect.cells.reserve(static_cast<size_t>(bottom - top + 1) * (right - left + 1));
    return rect;
}

// The shadow of a window with these corners: two columns right of it from its second row down
// to one row below it, and the row below it from its third column on.
SavedRect rightShadowRect(int left, int top, int right, int bottom) {
    (void)left;
    // A window from column 10, row 5 to column 20, row 8 has this part in columns 21 to 22, rows 6
    // to 9.
    return sized(top + 1, right + 1, bottom + 1, right + 2);
}
SavedRect belowShadowRect(int left, int top, int right, int bottom) {
    (void)top;
    // For the same window this is row 9, columns 12 to 20. It ends where the right part begins, so
    // no cell is darkened twice.
    return sized(bottom + 1, left + 2, bottom + 1, right);
}

void darken(const SavedRect& rect) {
    for (int r = rect.top; r <= rect.bottom; ++r)
        for (int c = rect.left; c <= rect.right; ++c) {
            // The shadow of a window at the right or bottom edge reaches past the screen; those
            // cells are skipped.
            if (!screen().inside(r, c)) continue;
            Cell cell = screen().get(r, c);
            cell.attr = shadowAttribute(cell.attr);
            screen().put(r, c, cell);
        }
}

}  // namespace

void drawFrame(int left, int top, int right, int bottom, FrameKind frame, uint8_t frameAttr, std::string_view header,
               uint8_t headerAttr) {
    // Four separate corners need at least two rows and two columns; anything smaller draws
    // nothing.
    if (frame == FrameKind::None || right - left < 1 || bottom - top < 1) return;
    Screen& s = screen();
    const FrameChars ch = frameChars(frame);
    s.put(top, left, Cell{ch.topLeft, frameAttr});
    s.put(top, right, Cell{ch.topRight, frameAttr});
    s.put(bottom, left, Cell{ch.bottomLeft, frameAttr});
    s.put(bottom, right, Cell{ch.bottomRight, frameAttr});
    for (int c = left + 1; c < right; ++c) {
        s.put(top, c, Cell{ch.horizontal, frameAttr});
        s.put(bottom, c, Cell{ch.horizontal, frameAttr});
    }
    for (int r = top + 1; r < bottom; ++r) {
        s.put(r, left, Cell{ch.vertical, frameAttr});
        s.put(r, right, Cell{ch.vertical, frameAttr});
    }
    if (header.empty()) return;
    const int width = right - left + 1;
    // The header is cut to leave both corners visible. Centred, 5 characters in a frame of 20
    // columns starting at column 10 begin at column 17.
    const std::string_view shown = header.substr(0, static_cast<size_t>(std::max(0, width - 2)));
    s.fastWrite(shown, top, left + (width - static_cast<int>(shown.size())) / 2, headerAttr);
}

// ---- Window ----

Window::~Window() {
    // The stack would otherwise keep a pointer to a dead window. A window destroyed while shown
    // needs the widget state to be alive still, since windows() looks it up.
    if (onStack_) windows().eraseDownTo(*this);
}

bool Window::make(const WindowSpec& setup) {
    // The saved cells belong to the present corners, so a shown window may not be given new ones.
    if (onStack_) return false;
    const bool framed = setup.frame != FrameKind::None;
    if (setup.left < 1 || setup.top < 1 || setup.right > screen().cols() || setup.bottom > screen().rows()) return false;
    if (setup.right < setup.left || setup.bottom < setup.top) return false;
    if (framed && (setup.right - setup.left < 1 || setup.bottom - setup.top < 1)) return false;
    try {
        spec_ = setup;
        contents_.clear();
        // Room for the whole rectangle is taken now, so that eraseTop can store the cells without
        // allocating.
        if (setup.saveContents) contents_.reserve(static_cast<size_t>(setup.right - setup.left + 1) * (setup.bottom - setup.top + 1));
    } catch (const std::bad_alloc&) {
        made_ = false;
        return false;
    }
    // Contents kept from an earlier setup are forgotten: the next display starts afresh.
    hasContents_ = false;
    ownCursorRow_ = ownCursorCol_ = 1;
    made_ = true;
    return true;
}

// Only the stored colours change; the screen follows at the next drawing.
void Window::setAttributes(uint8_t body, uint8_t frame, uint8_t header) {
    spec_.bodyAttr = body;
    spec_.frameAttr = frame;
    spec_.headerAttr = header;
}

void Window::setHeader(std::string_view header) {
    spec_.header.assign(header);
    // Drawing a lower window's frame would paint over the windows above it, so its new header
    // waits for a later drawFrame.
    if (onStack_ && windows().top() == this) drawFrame();
}

void Window::drawFrame() { drawFrame(spec_.frameAttr); }

void Window::drawFrame(uint8_t frameAttr) {
    kit::drawFrame(spec_.left, spec_.top, spec_.right, spec_.bottom, spec_.frame, frameAttr, spec_.header, spec_.headerAttr);
}

void Window::write(std::string_view cp437, int row, int col, uint8_t attr) {
    if (row < 1 || row > insideHeight() || col > insideWidth()) return;
    // Columns left of the inside are cut off the text: "Hello" at column -1 loses two characters
    // and "llo" is written at column 1.
    int skip = col < 1 ? 1 - col : 0;
    if (skip >= static_cast<int>(cp437.size())) return;
    cp437.remove_prefix(static_cast<size_t>(skip));
    col += skip;
    const size_t room = static_cast<size_t>(insideWidth() - col + 1);
    screen().fastWrite(cp437.substr(0, room), insideTop() + row - 1, insideLeft() + col - 1, attr);
}

void Window::clear() {
    screen().fill(insideTop(), insideLeft(), insideBottom(), insideRight(), Cell{' ', spec_.bodyAttr});
}

void Window::clearRow(int row) {
    if (row < 1 || row > insideHeight()) return;
    const int r = insideTop() + row - 1;
    screen().fill(r, insideLeft(), r, insideRight(), Cell{' ', spec_.bodyAttr});
}

void Window::placeCursor(int row, int col) { screen().setCursor(insideTop() + row - 1, insideLeft() + col - 1); }

// ---- WindowStack ----

WindowStack& windows() { return widgetState().windows; }

bool WindowStack::isOnStack(const Window& window) const {
    return std::find(stack_.begin(), stack_.end(), &window) != stack_.end();
}

void WindowStack::drawShadow(const Window& w) {
    darken(w.shadowRight_);
    darken(w.shadowBelow_);
}

void WindowStack::restoreCovered(const Window& w) {
    // Asks what was recorded at display, not the current shadow option, which may have changed
    // since.
    if (w.shadowed_) {
        screen().restoreRect(w.shadowBelow_);
        screen().restoreRect(w.shadowRight_);
    }
    screen().restoreRect(w.covered_);
}

void WindowStack::explode(const Window& w) {
    const int width = w.right() - w.left() + 1;
    const int height = w.bottom() - w.top() + 1;
    if (width < 2 || height < 2 || !hasBackend()) return;
    const DisplayOptions& options = displayOptions();
    // Half the longer side, at most 10: a 40 by 10 window takes 10 steps. The loop draws steps 1
    // to 9 and leaves the full size to display.
    const int steps = std::clamp(std::max(width, height) / 2, 1, 10);
    const int centreCol = w.left() + (width - 1) / 2;
    const int centreRow = w.top() + (height - 1) / 2;
    for (int step = 1; step < steps; ++step) {
        // Each edge moves from the centre in proportion to the step. For columns 1 to 40 the
        // centre is 20, and step 5 of 10 gives columns 11 to 30. The right and bottom edges start
        // one past the centre, so each box has the two rows and columns a frame needs.
        const int left = centreCol - (centreCol - w.left()) * step / steps;
        const int right = centreCol + 1 + (w.right() - centreCol - 1) * step / steps;
        const int top = centreRow - (centreRow - w.top()) * step / steps;
        const int bottom = centreRow + 1 + (w.bottom() - centreRow - 1) * step / steps;
        screen().fill(top, left, bottom, right, Cell{' ', w.bodyAttr()});
        kit::drawFrame(left, top, right, bottom, w.frame() == FrameKind::None ? FrameKind::Single : w.frame(),
                       w.frameAttr());
        refresh();
        if (options.sound) backend().tone(200 + 100 * step, options.explodeDelayMs);
        backend().sleepMs(options.explodeDelayMs);
    }
}

bool WindowStack::display(Window& w) {
    if (!w.made_ || w.onStack_) return false;
    const bool shadow = displayOptions().shadows;
    try {
        // Makes the push_back at the end unable to fail, when the window is already drawn.
        stack_.reserve(stack_.size() + 1);
        w.covered_ = sized(w.top(), w.left(), w.bottom(), w.right());
        if (shadow) {
            w.shadowRight_ = rightShadowRect(w.left(), w.top(), w.right(), w.bottom());
            w.shadowBelow_ = belowShadowRect(w.left(), w.top(), w.right(), w.bottom());
        } else {
            w.shadowRight_ = SavedRect{};
            w.shadowBelow_ = SavedRect{};
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The cells must be taken before any drawing, the growing frames included, or erasing would
    // bring back parts of the window itself.
    grab(w.covered_);
    w.shadowed_ = shadow;
    if (shadow) {
        grab(w.shadowRight_);
        grab(w.shadowBelow_);
    }
    // Recorded before placeCursor moves the cursor below; eraseTop puts it back there.
    w.savedCursorRow_ = screen().cursorRow();
    w.savedCursorCol_ = screen().cursorCol();

    if (displayOptions().explodingWindows) {
        explode(w);
        // A window that is not cleared shows what lies under it, not the growing frames.
        if (!w.hasContents_ && !w.spec_.clear) screen().restoreRect(w.covered_);
    }
    // The kept cells include the old frame. It is drawn over afterwards, so a header or frame
    // colour changed while the window was hidden shows up.
    if (w.hasContents_) {
        size_t i = 0;
        for (int r = w.top(); r <= w.bottom(); ++r)
            for (int c = w.left(); c <= w.right() && i < w.contents_.size(); ++c) screen().put(r, c, w.contents_[i++]);
    } else if (w.spec_.clear) {
        screen().fill(w.top(), w.left(), w.bottom(), w.right(), Cell{' ', w.bodyAttr()});
    }
    w.drawFrame();
    if (shadow) drawShadow(w);
    if (w.hasContents_)
        w.placeCursor(w.ownCursorRow_, w.ownCursorCol_);
    else
        w.placeCursor(1, 1);
    w.onStack_ = true;
    stack_.push_back(&w);
    return true;
}

Window* WindowStack::eraseTop() {
    if (stack_.empty()) return nullptr;
    Window& w = *stack_.back();
    // The window's cells and cursor are read while it is still on the screen; restoreCovered wipes
    // them out.
    if (w.spec_.saveContents) {
        w.contents_.clear();
        for (int r = w.top(); r <= w.bottom(); ++r)
            for (int c = w.left(); c <= w.right(); ++c) w.contents_.push_back(screen().get(r, c));
        w.hasContents_ = true;
        // Kept relative to the inside, so the place holds wherever the window is: with insideTop
        // 6, a cursor on row 8 is stored as row 3. A cursor outside the inside is stored as 1, 1.
        const int row = screen().cursorRow() - w.insideTop() + 1;
        const int col = screen().cursorCol() - w.insideLeft() + 1;
        const bool inside = row >= 1 && row <= w.insideHeight() && col >= 1 && col <= w.insideWidth();
        w.ownCursorRow_ = inside ? row : 1;
        w.ownCursorCol_ = inside ? col : 1;
    }
    restoreCovered(w);
    screen().setCursor(w.savedCursorRow_, w.savedCursorCol_);
    // The window stays made, so it can be displayed again.
    w.onStack_ = false;
    stack_.pop_back();
    return &w;
}

// A step of 0, 0 counts as done. The window's own corners must stay on the screen, but its shadow
// may leave it.
bool WindowStack::moveTop(int dx, int dy) {
    if (stack_.empty() || dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
    Window& w = *stack_.back();
    const int left = w.left() + dx, right = w.right() + dx;
    const int top = w.top() + dy, bottom = w.bottom() + dy;
    if (left < 1 || top < 1 || right > screen().cols() || bottom > screen().rows()) return false;
    if (dx == 0 && dy == 0) return true;

    // Every buffer is taken before anything changes, so a shortage leaves the screen as it was.
    SavedRect image, covered, shadowRight, shadowBelow;
    try {
        image = sized(w.top(), w.left(), w.bottom(), w.right());
        covered = sized(top, left, bottom, right);
        if (w.shadowed_) {
            shadowRight = rightShadowRect(left, top, right, bottom);
            shadowBelow = belowShadowRect(left, top, right, bottom);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The order matters because the old and new places overlap. The window is copied first, then
    // taken off the screen, shadow and all, and only then are the cells at the new place saved;
    // otherwise they would include the window's own.
    grab(image);
    restoreCovered(w);
    grab(covered);
    if (w.shadowed_) {
        grab(shadowRight);
        grab(shadowBelow);
    }
    // The size is unchanged, so giving the copied cells new corners is enough to draw them one
    // step further.
    image.top = top;
    image.left = left;
    image.bottom = bottom;
    image.right = right;
    screen().restoreRect(image);

    w.covered_ = std::move(covered);
    w.shadowRight_ = std::move(shadowRight);
    w.shadowBelow_ = std::move(shadowBelow);
    const int cursorRow = screen().cursorRow(), cursorCol = screen().cursorCol();
    // Compared with the old corners, so this has to come before spec_ is updated. A cursor in the
    // window, frame included, travels with it.
    const bool cursorInside =
        cursorRow >= w.top() && cursorRow <= w.bottom() && cursorCol >= w.left() && cursorCol <= w.right();
    w.spec_.left = left;
    w.spec_.right = right;
    w.spec_.top = top;
    w.spec_.bottom = bottom;
    // Darkens the new shadow rectangles, which are in place by now and whose plain cells were
    // saved above.
    if (w.shadowed_) drawShadow(w);
    if (cursorInside) screen().setCursor(cursorRow + dy, cursorCol + dx);
    return true;
}

void WindowStack::eraseDownTo(Window& window) {
    // Without this check, a window that is not on the stack would never be met and the loop would
    // erase all the others.
    if (!isOnStack(window)) return;
    while (!stack_.empty()) {
        Window* erased = eraseTop();
        if (erased == &window) return;
    }
}

}  // namespace kit
