/*
 * Places prompts and form fields on the screen, runs the kit's line editor on them, and turns what
 * it returns into an answer, a changed value or the number of the next field. All reads share the
 * one option set behind entryOptions(), whose hooks let the user move a window in the middle of a
 * field. Such a move comes back as repositionRequest, so readField() and both editField()
 * functions test it before they treat the result as an answer; reposition() then runs and the
 * field has to be asked again. askEntry() does that asking itself, while callers of editField() do
 * it on a true answer.
 */
#include "ui/entry_fields.h"

#include <utility>

#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/macro_commands.h"
#include "ui/run_state.h"
#include "ui/window_move.h"
#include "widgets/prompts.h"
#include "widgets/window.h"

namespace ui {

kit::EntryOptions startupEntryOptions() {
    kit::EntryOptions options;
    options.navigationMode = false;
    options.windowMovingAllowed = true;
    options.moveWindow = [] { moveWindow(); };
    options.toggleMacroRecording = [] {
        // Tested when the key is pressed, not when the options are built, so macro support
        // installed later works without new options.
        if (macroSupportInstalled()) toggleMacroRecording();
    };
    options.characterRefused = [] { beep(); };
    return options;
}

namespace {

struct ScreenPlace {
    int row;
    int col;
};

// Field positions count inside the top window, so that a field follows a moved window.
ScreenPlace screenPlace(int row, int col) {
    // Both counts start at 1, hence the minus 1: with insideTop() 9, row 3 is screen row 11. The
    // place holds only until the window moves, so it is worked out again for each read.
    if (const kit::Window* top = kit::topWindow()) return {top->insideTop() + row - 1, top->insideLeft() + col - 1};
    return {row, col};
}

// Steps through the fields in a ring: of 3 fields, Up on 1 goes to 3 and Tab on 3 goes to 1. Esc
// keeps current where it is and only sets the flag.
void moveNavigation(FieldNavigation& navigation, kit::KeyWord key, bool escaped) {
    navigation.lastKey = key;
    navigation.escaped = escaped;
    const int count = navigation.fieldCount < 1 ? 1 : navigation.fieldCount;
    if (key == kit::key::ShiftTab || key == kit::key::Up) {
        navigation.current = navigation.current <= 1 ? count : navigation.current - 1;
    } else if (key != kit::key::Esc) {
        navigation.current = navigation.current >= count ? 1 : navigation.current + 1;
    }
    // Must come after the step above, which F10 also takes, so that it overrides it: with 5 fields
    // current ends as 6, which accepted() recognises.
    if (key == kit::key::F(10)) navigation.current = count + 1;
}

kit::FieldLayout layoutOf(const EntryField& field, ScreenPlace place) {
    kit::FieldLayout layout;
    layout.prompt = {};
    layout.row = place.row;
    layout.col = place.col;
    layout.promptAttr = field.editAttr;
    layout.textAttr = field.editAttr;
    layout.length = field.length;
    layout.displayWidth = field.displayWidth;
    return layout;
}

// Covers the cells the field shows, not its full length: length 30 with displayWidth 12 recolours
// 12 cells, with displayWidth 0 or 40 it recolours 30.
void recolour(const EntryField& field, ScreenPlace place) {
    const int width = field.displayWidth > 0 && field.displayWidth < field.length ? field.displayWidth : field.length;
    kit::screen().changeAttribute(width, place.row, place.col, field.normalAttr);
}

}  // namespace

kit::EntryOptions& entryOptions() { return runState().entryOptions; }

// The initialisers save the old switches before the body overwrites them, so nested scopes unwind
// correctly when they end in reverse order.
EntrySwitchesScope::EntrySwitchesScope(bool navigationMode, bool windowMovingAllowed)
    : savedNavigation_(entryOptions().navigationMode), savedMoving_(entryOptions().windowMovingAllowed) {
    entryOptions().navigationMode = navigationMode;
    entryOptions().windowMovingAllowed = windowMovingAllowed;
}

EntrySwitchesScope::~EntrySwitchesScope() {
    entryOptions().navigationMode = savedNavigation_;
    entryOptions().windowMovingAllowed = savedMoving_;
}

bool takeRepositionRequest() {
    const bool requested = entryOptions().repositionRequest;
    entryOptions().repositionRequest = false;
    return requested;
}

FieldAnswer readField(const FieldPrompt& field, std::string_view start) {
    const ScreenPlace place = field.absolute ? ScreenPlace{field.row, field.col} : screenPlace(field.row, field.col);
    kit::FieldLayout layout;
    layout.prompt = field.prompt;
    layout.row = place.row;
    layout.col = place.col;
    layout.promptAttr = field.promptAttr;
    layout.textAttr = field.textAttr;
    layout.length = field.length;
    layout.displayWidth = field.displayWidth;
    layout.cursorAtStart = field.cursorAtStart;
    // Made before the read, because it has to note the cursor before the line editor moves it.
    CursorKeeper keeper;
    kit::EntryResult result = kit::readString(layout, start, entryOptions());
    FieldAnswer answer{std::move(result.text), result.escaped, false, result.lastKey};
    if (entryOptions().repositionRequest) {
        // The noted cursor belongs to the window's old place, so it is given up before
        // repositioning. escaped is cleared below so that the caller does not take the move for an
        // Esc.
        keeper.release();
        reposition();
        answer.repositioned = true;
        answer.escaped = false;
    }
    return answer;
}

FieldAnswer askEntry(const DialogEntry& entry, std::string_view start) {
    // A copy of its own, since later rounds start from what was typed. start is still compared
    // with it in each round, so the characters it views must last for the whole call.
    std::string text(start);
    for (;;) {
        FieldPrompt field;
        field.prompt = entry.prompt;
        if (entry.columnsRight >= 0) {
            const PromptPlace place = promptPlace(entry.columnsRight);
            field.row = place.row;
            field.col = place.col;
            // promptPlace() gives a screen position; without this flag readField() would add the
            // window's inside offset to it a second time.
            field.absolute = true;
        } else {
            field.row = entry.row;
            field.col = entry.col;
        }
        field.promptAttr = colour(role::Prompt);
        field.textAttr = colour(role::Text);
        field.length = entry.length;
        field.displayWidth = entry.displayWidth;
        // Asked again after a window move: the cursor was wherever the user left it.
        field.cursorAtStart = entry.cursorAtStart && text == start;
        FieldAnswer answer = readField(field, text);
        if (!answer.repositioned) return answer;
        text = std::move(answer.text);
    }
}

bool editField(FieldNavigation& navigation, const EntryField& field, std::string& text) {
    const ScreenPlace place = screenPlace(field.row, field.col);
    CursorKeeper keeper;
    kit::EntryResult result = kit::readString(layoutOf(field, place), text, entryOptions());
    if (entryOptions().repositionRequest) {
        text = std::move(result.text);
        keeper.release();
        reposition();
        return true;
    }
    // Done after Esc too, so the field never stays in its editing colour. place is still right
    // here, because the branch for a moved window has already returned.
    recolour(field, place);
    if (!result.escaped) text = std::move(result.text);
    moveNavigation(navigation, result.lastKey, result.escaped);
    return false;
}

bool editField(FieldNavigation& navigation, const EntryField& field, double& value) {
    const ScreenPlace place = screenPlace(field.row, field.col);
    kit::NumberBounds bounds;
    bounds.min = field.min;
    bounds.max = field.max;
    // Any type but Decimal gets 0 places, whatever field.decimals holds.
    bounds.decimals = field.type == FieldType::Decimal ? field.decimals : 0;
    CursorKeeper keeper;
    kit::NumberResult result = kit::readNumber(layoutOf(field, place), value, bounds, entryOptions());
    if (entryOptions().repositionRequest) {
        // The digits typed before the move are asked again, as a text field keeps its text;
        // whether they are in bounds is checked when the field is left.
        double typed = 0;
        if (kit::parseNumberText(result.text, bounds.decimals > 0, typed)) value = typed;
        keeper.release();
        reposition();
        return true;
    }
    recolour(field, place);
    // After Esc the caller's value stays as it was before the field was edited.
    if (!result.escaped) value = result.value;
    moveNavigation(navigation, result.lastKey, result.escaped);
    return false;
}

namespace {
constexpr std::string_view kEntryKeyNames =
    "F10                  Tab           Shift-Tab              Enter         F1     ";
struct Explanation {
    std::string_view text;
    int col;
};
// Each column is the one right after its key in the names line: F10 fills columns 1 to 3, so its
// text starts at 4.
constexpr Explanation kEntryKeyExplanations[] = {
    {"-Accept and exit", 4}, {"-Forwards", 25}, {"-Backwards", 45}, {"-Accept", 64}, {"-Help", 75}};
}  // namespace

bool showEntryKeys(kit::SavedRect& saved) {
    kit::Screen& screen = kit::screen();
    const int last = screen.rows();
    saved = screen.saveRect(last, 1, last, screen.cols());
    if (saved.empty()) return false;
    // The names go first: their line is written from column 1 and its blanks would wipe out the
    // explanations.
    screen.fastWrite(kEntryKeyNames, last, 1, colours().keyColour);
    for (const Explanation& e : kEntryKeyExplanations) screen.fastWrite(e.text, last, e.col, colour(role::MenuHelp));
    return true;
}

void restoreEntryKeys(const kit::SavedRect& saved) {
    // An empty save means showEntryKeys() wrote nothing, so there is nothing to undo.
    if (!saved.empty()) kit::screen().restoreRect(saved);
}

EntryKeyLine::EntryKeyLine() { shown_ = showEntryKeys(saved_); }
EntryKeyLine::~EntryKeyLine() { restoreEntryKeys(saved_); }

}  // namespace ui
