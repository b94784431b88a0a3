#include "widgets/line_editor.h"

#include <algorithm>

#include "terminal/input_events.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"

namespace kit {

EntryCommand defaultEntryCommand(KeyWord key, const EntryOptions& options) {
    if (!isExtended(key)) {
        uint8_t ch = charCode(key);
        if ((ch >= 32 && ch <= 126) || ch >= 128) return EntryCommand::Character;
        switch (ch) {
            case 13: case 9: return EntryCommand::EndField;        // Enter, Tab
            case 27: return EntryCommand::CancelField;             // Esc
            case 10: return EntryCommand::ToggleMacro;             // Ctrl-Enter
            case 19: return EntryCommand::CursorLeft;              // Ctrl-S
            case 4: return EntryCommand::CursorRight;              // Ctrl-D
            case 1: return EntryCommand::WordLeft;                 // Ctrl-A
            case 6: return EntryCommand::WordRight;                // Ctrl-F
            case 8: case 127: return EntryCommand::DeleteLeft;     // Backspace, Ctrl-Backspace
            case 7: return EntryCommand::DeleteHere;               // Ctrl-G
            case 20: return EntryCommand::DeleteWordRight;         // Ctrl-T
            case 25: case 24: return EntryCommand::DeleteAll;      // Ctrl-Y, Ctrl-X
            case 18: return EntryCommand::RestoreText;             // Ctrl-R
            case 17: return EntryCommand::QuotePrefix;             // Ctrl-Q
            case 16: return EntryCommand::LiteralNext;             // Ctrl-P
            default: return EntryCommand::Ignore;
        }
    }
    // Extended keys by scan code, so the grey cursor keys (E0h) act as the keypad's do.
    switch (scanCode(key)) {
        case scanCode(key::ShiftTab):
        case scanCode(key::F(10)):
        case scanCode(key::Up):
        case scanCode(key::Down): return EntryCommand::EndField;
        case scanCode(key::PgUp):
        case scanCode(key::PgDn):
        case scanCode(key::CtrlPgUp):
        case scanCode(key::CtrlPgDn): return options.navigationMode ? EntryCommand::EndField : EntryCommand::Ignore;
        case scanCode(key::Alt('J')):
        case scanCode(key::Alt('X')):
        case scanCode(key::Alt('C')):
        case scanCode(key::Alt('W')):
        case scanCode(key::Alt('U')):
        case scanCode(key::Alt('N')):
        case scanCode(key::Alt('P')):
        case scanCode(key::F(9)):
        case scanCode(key::AltF(10)):
            return options.navigationMode ? EntryCommand::CancelField : EntryCommand::Ignore;
        case scanCode(key::Alt('M')):
            return options.windowMovingAllowed ? EntryCommand::MoveWindow : EntryCommand::Ignore;
        case scanCode(key::Left): return EntryCommand::CursorLeft;
        case scanCode(key::Right): return EntryCommand::CursorRight;
        case scanCode(key::Home): return EntryCommand::CursorHome;
        case scanCode(key::End): return EntryCommand::CursorEnd;
        case scanCode(key::CtrlLeft): return EntryCommand::WordLeft;
        case scanCode(key::CtrlRight): return EntryCommand::WordRight;
        case scanCode(key::Del): return EntryCommand::DeleteHere;
        case scanCode(key::CtrlEnd): return EntryCommand::DeleteToEnd;
        case scanCode(key::CtrlHome): return EntryCommand::DeleteToStart;
        case scanCode(key::Ins): return EntryCommand::ToggleInsert;
        default: return EntryCommand::Ignore;
    }
}

EntryCommand quotedEntryCommand(KeyWord key) {
    if (isExtended(key)) return EntryCommand::Ignore;
    uint8_t ch = charCode(key);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 32);
    if (ch >= 1 && ch <= 26) ch = static_cast<uint8_t>(ch + 'A' - 1);  // the control form
    switch (ch) {
        case 'S': return EntryCommand::CursorHome;
        case 'D': return EntryCommand::CursorEnd;
        case 'Y': return EntryCommand::DeleteToEnd;
        case 'L': return EntryCommand::RestoreText;
        default: return EntryCommand::Ignore;
    }
}

namespace {

bool touchesText(EntryCommand command) {
    switch (command) {
        case EntryCommand::Ignore:
        case EntryCommand::EndField:
        case EntryCommand::CancelField:
        case EntryCommand::MoveWindow:
        case EntryCommand::ToggleMacro: return false;
        default: return true;
    }
}

// One field being edited. The cursor runs from 0 to the text's length; when the text fills
// the field the cursor past its end is shown on the last cell, and overtype and Del act on
// the character under it, so what the user sees is what the keys do.
class FieldEditor {
public:
    FieldEditor(const FieldLayout& layout, std::string_view start, EntryOptions& options)
        : untouched_(!layout.keepOnTyping && !options.resumeEditing),
          layout_(layout),
          capacity_(static_cast<size_t>(std::clamp(layout.length, 1, 255))),
          start_(start.substr(0, capacity_)),
          text_(start_),
          cursor_(layout.cursorAtStart ? 0 : text_.size()),
          options_(options) {
        size_t width = layout.displayWidth > 0 ? static_cast<size_t>(layout.displayWidth) : capacity_;
        width_ = std::min(width, capacity_);
        fieldCol_ = layout.col + static_cast<int>(layout.prompt.size());
    }

    const std::string& text() const { return text_; }
    bool edited() const { return !untouched_; }

    void drawPrompt() const {
        if (!layout_.prompt.empty()) screen().fastWrite(layout_.prompt, layout_.row, layout_.col, layout_.promptAttr);
    }

    void draw() {
        size_t target = std::min(cursor_, capacity_ - 1);
        // Show as much text as fits, then bring the cursor into view.
        size_t maxOffset = text_.size() + 1 > width_ ? text_.size() + 1 - width_ : 0;
        offset_ = std::min(offset_, maxOffset);
        if (target < offset_) offset_ = target;
        if (target >= offset_ + width_) offset_ = target - width_ + 1;
        for (size_t i = 0; i < width_; ++i) {
            size_t at = offset_ + i;
            uint8_t ch = at < text_.size() ? static_cast<uint8_t>(text_[at]) : ' ';
            screen().put(layout_.row, fieldCol_ + static_cast<int>(i), Cell{ch, layout_.textAttr});
        }
        screen().setCursor(layout_.row, fieldCol_ + static_cast<int>(target - offset_));
        screen().setCursorShape(options_.insertMode ? CursorShape::Underline : CursorShape::Block);
    }

    void refuse() {
        if (options_.characterRefused) options_.characterRefused();
    }

    // The field's first key: a character replaces the offered text, as form fields do; any
    // other command first keeps it to be edited.
    void firstKey(EntryCommand command) {
        if (!untouched_) return;
        untouched_ = false;
        if (command == EntryCommand::Character) {
            text_.clear();
            cursor_ = 0;
            offset_ = 0;
        }
    }

    void typeCharacter(uint8_t ch) {
        if (options_.insertMode) {
            if (text_.size() >= capacity_) {  // the field never grows beyond its length
                refuse();
                return;
            }
            text_.insert(cursor_, 1, static_cast<char>(ch));
            ++cursor_;
            return;
        }
        size_t here = underCursor();
        if (here < text_.size()) {
            text_[here] = static_cast<char>(ch);
            cursor_ = std::min(here + 1, text_.size());
        } else if (text_.size() < capacity_) {
            text_.push_back(static_cast<char>(ch));
            ++cursor_;
        } else {
            refuse();
        }
    }

    void apply(EntryCommand command) {
        switch (command) {
            case EntryCommand::CursorLeft:
                if (cursor_ > 0) --cursor_;
                break;
            case EntryCommand::CursorRight:
                if (cursor_ < text_.size()) ++cursor_;
                break;
            case EntryCommand::CursorHome: cursor_ = 0; break;
            case EntryCommand::CursorEnd: cursor_ = text_.size(); break;
            case EntryCommand::WordLeft:
                while (cursor_ > 0 && text_[cursor_ - 1] == ' ') --cursor_;
                while (cursor_ > 0 && text_[cursor_ - 1] != ' ') --cursor_;
                break;
            case EntryCommand::WordRight:
                while (cursor_ < text_.size() && text_[cursor_] != ' ') ++cursor_;
                while (cursor_ < text_.size() && text_[cursor_] == ' ') ++cursor_;
                break;
            case EntryCommand::DeleteLeft:
                if (cursor_ > 0) {
                    text_.erase(cursor_ - 1, 1);
                    --cursor_;
                }
                break;
            case EntryCommand::DeleteHere: {
                size_t here = underCursor();
                if (here < text_.size()) text_.erase(here, 1);
                cursor_ = std::min(cursor_, text_.size());
                break;
            }
            case EntryCommand::DeleteWordRight: {
                size_t end = cursor_;
                if (end < text_.size() && text_[end] != ' ')
                    while (end < text_.size() && text_[end] != ' ') ++end;
                while (end < text_.size() && text_[end] == ' ') ++end;
                text_.erase(cursor_, end - cursor_);
                break;
            }
            case EntryCommand::DeleteAll:
                text_.clear();
                cursor_ = 0;
                break;
            case EntryCommand::DeleteToEnd: text_.erase(cursor_); break;
            case EntryCommand::DeleteToStart:
                text_.erase(0, cursor_);
                cursor_ = 0;
                break;
            case EntryCommand::RestoreText:
                text_ = start_;
                cursor_ = text_.size();
                break;
            case EntryCommand::ToggleInsert: options_.insertMode = !options_.insertMode; break;
            default: break;
        }
    }

private:
    bool untouched_;  // no key has reached the text yet: a typed character replaces it

    // The character overtype and Del act on: the one at the cursor, or the last one when the
    // cursor is past the end of a full field.
    size_t underCursor() const { return cursor_ >= capacity_ ? capacity_ - 1 : cursor_; }

public:
    // How many characters typed now still fit: in insert mode up to the field's length, in
    // overtype mode up to its end.
    int room() const {
        if (untouched_) return static_cast<int>(capacity_);
        size_t used = options_.insertMode ? text_.size() : std::min(cursor_, capacity_);
        return static_cast<int>(capacity_ - std::min(used, capacity_));
    }

private:

    const FieldLayout& layout_;
    size_t capacity_;
    std::string start_;
    std::string text_;
    size_t cursor_;
    size_t width_ = 1;
    size_t offset_ = 0;
    int fieldCol_ = 1;
    EntryOptions& options_;
};

}  // namespace

EntryResult readString(const FieldLayout& field, std::string_view start, EntryOptions& options,
                       const EntryHook& hook) {
    FieldEditor editor(field, start, options);
    CursorShape shapeBefore = screen().cursorShape();
    editor.drawPrompt();
    // Pasted text is typed into the field, as much of it as fits; clicks are the layout's.
    InputTarget pasteTarget([&](const InputEvent& event) -> std::vector<KeyWord> {
        if (event.kind != InputEvent::Kind::Paste) return field.clicks ? field.clicks(event) : std::vector<KeyWord>{};
        return pastedKeys(event.text, editor.room());
    });
    options.resumeEditing = false;
    EntryResult result;
    for (;;) {
        editor.draw();
        KeyWord key = readKey();
        EntryCommand command = hook ? hook(key, options) : defaultEntryCommand(key, options);
        // Only a typed character as the first key replaces the text; Ctrl-Q and Ctrl-P are
        // editing keys. Keys that end the field, record a macro or do nothing leave the
        // choice to the next key.
        if (touchesText(command) && (command != EntryCommand::Character || charCode(key) != 0)) editor.firstKey(command);
        if (command == EntryCommand::QuotePrefix) {
            key = readKey();
            command = quotedEntryCommand(key);
        } else if (command == EntryCommand::LiteralNext) {
            key = readKey();
            if (!isExtended(key) && charCode(key) != 0) editor.typeCharacter(charCode(key));
            continue;
        }

        bool done = false;
        switch (command) {
            case EntryCommand::Character:
                if (charCode(key) != 0) editor.typeCharacter(charCode(key));
                break;
            case EntryCommand::EndField: done = true; break;
            case EntryCommand::CancelField:
                result.escaped = true;
                done = true;
                break;
            case EntryCommand::MoveWindow:
                if (options.moveWindow) options.moveWindow();
                options.repositionRequest = true;
                options.resumeEditing = editor.edited();
                done = true;
                break;
            case EntryCommand::ToggleMacro:
                if (options.toggleMacroRecording) options.toggleMacroRecording();
                break;
            default: editor.apply(command); break;
        }
        if (done) {
            result.lastKey = key;
            break;
        }
    }
    screen().setCursorShape(shapeBefore);
    result.text = editor.text();
    result.edited = editor.edited();
    keyboard().setLastKey(result.lastKey);
    return result;
}

}  // namespace kit
