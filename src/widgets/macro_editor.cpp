/*
 * Edits the key list of one macro inside a framed box, showing the keys by name. The entry
 * function first saves the surroundings of the box, then runs a loop that redraws everything,
 * reads one key and either obeys it as an editing command or puts it into the list. In the literal
 * mode commands are bypassed, so that Enter, Esc and the arrows can become part of the macro.
 * Drawing and line movement both work from the same computed layout of names, and the cursor is an
 * index into the key list, not a screen position.
 */
#include "widgets/macro_editor.h"

#include <algorithm>
#include <string>

#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/window.h"

namespace kit {

namespace {

constexpr std::string_view kHints = "Enter accept  Esc cancel  Ins insert/overtype  Del BkSp delete  ^P literal";

// Swaps foreground and background. The mask 0x70 drops the foreground's intensity bit, which would
// otherwise land in the attribute's top bit: 0x1E becomes 0x61, not 0xE1.
uint8_t reversed(uint8_t attr) { return static_cast<uint8_t>(((attr << 4) & 0x70) | ((attr >> 4) & 0x0F)); }

// Where a key's name stands: its layout line and column (0-based) inside the key area.
struct Place {
    int line = 0, col = 0, width = 1;
};

// The cursor runs from 0 to the number of keys; the last value is the end position, where a new
// key is appended. The original macro is held by reference, so the caller's vector must outlive
// the editor.
class MacroKeyEditor {
public:
    MacroKeyEditor(KeyWord key, const std::vector<KeyWord>& macro, const BoxCorners& box, uint8_t textAttr,
                   uint8_t frameAttr)
        : key_(key), keys_(macro), original_(macro), box_(box), textAttr_(textAttr), frameAttr_(frameAttr) {
        // An overlong macro is cut here, so Enter returns the shortened list even if nothing was
        // edited, while Esc still returns the full one.
        if (keys_.size() > static_cast<size_t>(kMaxMacroKeys)) keys_.resize(kMaxMacroKeys);
        insideWidth_ = std::max(1, box.right - box.left - 1);
        int insideHeight = std::max(1, box.bottom - box.top - 1);
        // The last inside row holds the key hints when there is room for a key line above it.
        showHints_ = insideHeight >= 2;
        // A box from row 5 to row 10 has four inside rows: three for keys and one for the hints.
        keyRows_ = showHints_ ? insideHeight - 1 : insideHeight;
    }

    std::vector<KeyWord> run() {
        for (;;) {
            draw();
            // In the literal mode a hot key (F1) is a key for the macro too.
            keyboard().suspendHotKeys(literalToggle_ || scrollLock());
            KeyWord k = readKey();
            // Asked again after the read, because Scroll Lock may have changed while the editor
            // was waiting for the key.
            bool literal = literalToggle_ || scrollLock();
            // The literal key switches the mode on, or off again if it was switched on by this
            // key. When only Scroll Lock makes the mode literal, the key goes into the macro like
            // any other.
            if (k == kMacroEditorLiteralKey && (literalToggle_ || !literal)) {
                literalToggle_ = !literalToggle_;
                continue;
            }
            if (literal) {
                put(k);
                continue;
            }
            switch (k) {
                case key::Enter: return keys_;
                case key::Esc: return original();
                default: break;
            }
            if (!command(k)) put(k);
        }
    }

private:
    const std::vector<KeyWord>& original() const { return original_; }

    bool scrollLock() { return (keyboard().shiftState() & shift::ScrollLock) != 0; }

    // The editing keys outside the literal mode; false for a key that goes into the macro.
    bool command(KeyWord k) {
        if (!isExtended(k)) {
            // The scan code is compared too, because Ctrl-H gives the same character 8; that key
            // goes into the macro.
            if (charCode(k) == 8 && scanCode(k) == scanCode(key::Backspace)) {
                if (cursor_ > 0) keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(--cursor_));
                return true;
            }
            return false;
        }
        switch (k) {
            case key::Left: if (cursor_ > 0) --cursor_; return true;
            case key::Right: if (cursor_ < keys_.size()) ++cursor_; return true;
            case key::Home: cursor_ = 0; return true;
            case key::End: cursor_ = keys_.size(); return true;
            case key::Up: moveLine(-1); return true;
            case key::Down: moveLine(1); return true;
            case key::Ins: insert_ = !insert_; return true;
            case key::Del:
                if (cursor_ < keys_.size()) keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(cursor_));
                return true;
            default: return false;
        }
    }

    // Overtype replaces the key at the cursor, but at the end position it appends as insert does.
    // With the list at its maximum, an insertion changes nothing, while replacing still works.
    void put(KeyWord k) {
        if (!insert_ && cursor_ < keys_.size()) {
            keys_[cursor_++] = k;
        } else if (keys_.size() < static_cast<size_t>(kMaxMacroKeys)) {
            keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(cursor_), k);
            ++cursor_;
        }
    }

    // The places of every key and of the end position after the last key, flowing the names
    // line by line with a blank between them.
    std::vector<Place> layout() const {
        // With an inside width of 10 and names 5, 4 and 3 wide, the first two stand at columns 0
        // and 6 and fill the line exactly; the third would start at 11, so it goes to column 0 of
        // the next line, and the end position follows at column 4.
        std::vector<Place> places;
        places.reserve(keys_.size() + 1);
        int line = 0, col = 0;
        for (size_t i = 0; i <= keys_.size(); ++i) {
            int width = i < keys_.size() ? static_cast<int>(keyName(keys_[i]).size()) : 1;
            // A name wider than the box is cut to it, so each name fits on a line of its own.
            width = std::min(width, insideWidth_);
            if (col > 0 && col + width > insideWidth_) {
                ++line;
                col = 0;
            }
            places.push_back(Place{line, col, width});
            col += width + 1;
        }
        return places;
    }

    // Moves to the last place on the neighbouring line that starts at or left of the current
    // column: from column 8, with places at 0, 6 and 12, it picks 6. If there is no such line, the
    // cursor stays.
    void moveLine(int step) {
        std::vector<Place> places = layout();
        int targetLine = places[cursor_].line + step;
        int col = places[cursor_].col;
        size_t best = cursor_;
        bool found = false;
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].line != targetLine) continue;
            if (!found || places[i].col <= col) best = i;
            found = true;
        }
        cursor_ = best;
    }

    void drawFrame() {
        // The qualification is needed, since this method's own name hides the free function.
        kit::drawFrame(box_.left, box_.top, box_.right, box_.bottom, FrameKind::Single, frameAttr_,
                       " Macro: " + keyName(key_) + " ", frameAttr_);
        Screen& s = screen();
        std::string status = insert_ ? " Insert " : " Overtype ";
        if (literalToggle_ || scrollLock()) status += " Literal ";
        status += " " + std::to_string(keys_.size()) + "/" + std::to_string(kMaxMacroKeys) + " keys ";
        s.fastWrite(status.substr(0, static_cast<size_t>(insideWidth_)), box_.bottom, box_.left + 2, frameAttr_);
    }

    void draw() {
        Screen& s = screen();
        drawFrame();
        int insideLeft = box_.left + 1, insideTop = box_.top + 1;
        s.fill(insideTop, insideLeft, insideTop + keyRows_ - 1, insideLeft + insideWidth_ - 1, Cell{' ', textAttr_});
        if (showHints_) {
            int hintsRow = insideTop + keyRows_;
            s.fill(hintsRow, insideLeft, hintsRow, insideLeft + insideWidth_ - 1, Cell{' ', textAttr_});
            s.fastWrite(kHints.substr(0, static_cast<size_t>(insideWidth_)), hintsRow, insideLeft, textAttr_);
        }

        std::vector<Place> places = layout();
        int cursorLine = places[cursor_].line;
        if (cursorLine < firstLine_) firstLine_ = cursorLine;
        if (cursorLine >= firstLine_ + keyRows_) firstLine_ = cursorLine - keyRows_ + 1;
        for (size_t i = 0; i < places.size(); ++i) {
            const Place& p = places[i];
            if (p.line < firstLine_ || p.line >= firstLine_ + keyRows_) continue;
            int row = insideTop + p.line - firstLine_, col = insideLeft + p.col;
            uint8_t attr = i == cursor_ ? reversed(textAttr_) : textAttr_;
            std::string name = i < keys_.size() ? keyName(keys_[i]) : std::string(" ");
            // Cuts or pads the name to its place, so a long name cannot run over the frame.
            name.resize(static_cast<size_t>(p.width), ' ');
            s.fastWrite(name, row, col, attr);
            if (i == cursor_) s.setCursor(row, col);
        }
        s.setCursorShape(insert_ ? CursorShape::Underline : CursorShape::Block);
    }

    KeyWord key_;
    std::vector<KeyWord> keys_;
    const std::vector<KeyWord>& original_;
    BoxCorners box_;
    uint8_t textAttr_, frameAttr_;
    int insideWidth_ = 1, keyRows_ = 1;
    bool showHints_ = true;
    size_t cursor_ = 0;
    int firstLine_ = 0;
    bool insert_ = true;
    bool literalToggle_ = false;
};

// Keeps what the editor changes outside its box for the time it runs, also when a key read
// is aborted: the cells under the box, the cursor and the playback switch.
class EditorSurroundings {
public:
    explicit EditorSurroundings(const BoxCorners& box)
        : under_(screen().saveRect(box.top, box.left, box.bottom, box.right)),
          shape_(screen().cursorShape()),
          cursorRow_(screen().cursorRow()),
          cursorCol_(screen().cursorCol()),
          playback_(macros().playbackEnabled()),
          hotKeysSuspended_(keyboard().hotKeysSuspended()) {
        // Keys that have a macro are edited as keys, not played back.
        macros().disablePlayback();
    }
    ~EditorSurroundings() {
        // Playback is switched on again only if it was on before; an editor opened with playback
        // off leaves it off.
        if (playback_) macros().enablePlayback();
        keyboard().suspendHotKeys(hotKeysSuspended_);
        screen().restoreRect(under_);
        screen().setCursor(cursorRow_, cursorCol_);
        screen().setCursorShape(shape_);
    }
    EditorSurroundings(const EditorSurroundings&) = delete;
    EditorSurroundings& operator=(const EditorSurroundings&) = delete;

private:
    SavedRect under_;
    CursorShape shape_;
    int cursorRow_, cursorCol_;
    bool playback_;
    bool hotKeysSuspended_;
};

}  // namespace

MacroEditResult editMacroKeys(KeyWord key, const std::vector<KeyWord>& macro, const BoxCorners& box,
                              uint8_t textAttr, uint8_t frameAttr) {
    // Must come before the editor runs, so that the cells are saved before the first drawing; its
    // destructor puts everything back on return or when an exception passes through.
    EditorSurroundings surroundings(box);
    MacroKeyEditor editor(key, macro, box, textAttr, frameAttr);
    MacroEditResult result;
    result.keys = editor.run();
    // Compares contents, so edits that end in the same keys count as no change.
    result.changed = result.keys != macro;
    return result;
}

}  // namespace kit
