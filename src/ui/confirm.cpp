/*
 * Puts questions and messages at a place measured from the cursor and reads the answer there. ask
 * and askYesNo prepare alike: empty the keyboard, remember the cursor, find the place and clear
 * the rest of its line before the prompt reads a key. waitForEsc goes through ask, while
 * showStatus just writes and returns.
 */
#include "ui/confirm.h"

#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "widgets/window.h"

namespace ui {

namespace {

// A question replaces whatever an earlier one left on its line of the dialog.
void clearRestOfLine(PromptPlace place) {
    // Without a window, or with a place outside its inside rows or past its right edge, nothing is
    // cleared.
    kit::Window* top = kit::topWindow();
    if (!top || place.row < top->insideTop() || place.row > top->insideBottom()) return;
    if (place.col > top->insideRight()) return;
    kit::screen().fill(place.row, place.col, place.row, top->insideRight(), kit::Cell{' ', top->bodyAttr()});
}

}  // namespace

int ask(std::string_view question, const kit::KeySet& accepted, int columnsRight, int colourRole) {
    flushKeyboard();
    // Its destructor puts the cursor back on return, after the key has been read.
    CursorKeeper keeper;
    const PromptPlace place = promptPlace(columnsRight);
    clearRestOfLine(place);
    return kit::readCharacter(question, place.row, place.col, colour(colourRole), accepted);
}

bool askYesNo(std::string_view question, char defaultLetter, int columnsRight, int colourRole) {
    flushKeyboard();
    CursorKeeper keeper;
    const PromptPlace place = promptPlace(columnsRight);
    clearRestOfLine(place);
    return kit::yesOrNo(question, place.row, place.col, colour(colourRole), defaultLetter);
}

void waitForEsc(std::string_view message, int columnsRight, int colourRole) {
    ask(message, kit::KeySet{27}, columnsRight, colourRole);
}

void showStatus(std::string_view text, int columnsRight) {
    const PromptPlace place = promptPlace(columnsRight);
    writeAt(text, place.row, place.col, colour(role::Prompt));
}

}  // namespace ui
