// Entry fields and entry screens: the program's line-editor options (navigation mode, window
// moving, the reposition request, Alt-M and Ctrl-Enter), editing one field of a form with the
// field navigation, and the entry key line at the bottom of the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/screen.h"
#include "widgets/line_editor.h"

namespace ui {

// The program's one set of entry options: navigation mode off and window moving allowed at
// start-up; Alt-M runs moveWindow, Ctrl-Enter the macro recording toggle
// once the macro support is installed.
kit::EntryOptions& entryOptions();

// Sets navigation mode and window moving for a scope and puts the previous switches back.
class EntrySwitchesScope {
public:
    EntrySwitchesScope(bool navigationMode, bool windowMovingAllowed);
    ~EntrySwitchesScope();
    EntrySwitchesScope(const EntrySwitchesScope&) = delete;
    EntrySwitchesScope& operator=(const EntrySwitchesScope&) = delete;

private:
    bool savedNavigation_;
    bool savedMoving_;
};

// True once (clearing it) when the user moved a window during the last field.
bool takeRepositionRequest();

// Reads one text field with the program's options at a place relative to the top window;
// the prompt and field are drawn in the given colours. Answers the line editor's result; on a
// reposition request the text typed so far, and repositioned true.
struct FieldPrompt {
    std::string_view prompt;
    int row = 1;          // inside the top window (the screen when none is open)
    int col = 1;
    bool absolute = false;  // row and col are screen positions (a place from promptPlace)
    uint8_t promptAttr = 0x07;
    uint8_t textAttr = 0x07;
    int length = 1;
    int displayWidth = 0;
    bool cursorAtStart = false;
};
struct FieldAnswer {
    std::string text;
    bool escaped = false;
    bool repositioned = false;
    kit::KeyWord lastKey = 0;
};
FieldAnswer readField(const FieldPrompt& field, std::string_view start);

// A one-line entry of a dialog (prompt in colour 2, text in colour 1), asked again with the
// text typed so far after each window move, so it never answers repositioned. It stands at
// row, col inside the top window, or, with columnsRight of 0 or more, on the cursor's row that
// many columns right of the cursor, a place taken anew after each move.
struct DialogEntry {
    std::string_view prompt;
    int length = 1;
    int displayWidth = 0;
    int row = 1;
    int col = 1;
    int columnsRight = -1;
    bool cursorAtStart = false;
};
FieldAnswer askEntry(const DialogEntry& entry, std::string_view start);

// Field types of an entry screen.
enum class FieldType : uint8_t { Text = 1, Whole = 2, Decimal = 3 };

struct EntryField {
    FieldType type = FieldType::Text;
    int row = 1;               // inside the top window (the screen when none is open)
    int col = 1;
    int length = 1;
    int displayWidth = 0;      // 0: as wide as its length
    uint8_t editAttr = 0x70;   // while it is edited
    uint8_t normalAttr = 0x07; // recoloured in afterwards
    double min = 0, max = 0;   // bounds of a number field
    int decimals = 0;          // places a Decimal field shows
};

// Which field of an entry screen is edited next. fieldCount fields numbered 1..fieldCount;
// current becomes fieldCount + 1 on F10 (accepted); escaped is set by Esc.
struct FieldNavigation {
    int fieldCount = 1;
    int current = 1;
    bool escaped = false;
    kit::KeyWord lastKey = 0;  // the key that ended the last field

    bool accepted() const { return current > fieldCount; }
    bool running() const { return !escaped && !accepted(); }
};

// Runs the line editor on one field, recolours it in its normal colour and moves the
// navigation: Shift-Tab and Up to the previous field, any other key but Esc to the next (both
// wrapping), F10 past the last. A window move instead repositions and leaves the navigation
// and value as typed so far (the caller asks the same field again); answers true then. A
// number field's value is then the number typed so far (unchanged when what was typed is not
// yet a number).
bool editField(FieldNavigation& navigation, const EntryField& field, std::string& text);
bool editField(FieldNavigation& navigation, const EntryField& field, double& value);

// The entry key line on the screen's last row ("F10 -Accept and exit" ...). saved receives the
// row's cells; false when they could not be saved.
bool showEntryKeys(kit::SavedRect& saved);
// Puts the saved last row back.
void restoreEntryKeys(const kit::SavedRect& saved);

// showEntryKeys for a scope: the previous last row comes back when the scope ends.
class EntryKeyLine {
public:
    EntryKeyLine();
    ~EntryKeyLine();
    EntryKeyLine(const EntryKeyLine&) = delete;
    EntryKeyLine& operator=(const EntryKeyLine&) = delete;
    bool shown() const { return shown_; }

private:
    kit::SavedRect saved_;
    bool shown_ = false;
};

}  // namespace ui
