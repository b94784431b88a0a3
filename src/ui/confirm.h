// Questions, messages that wait and status lines, placed relative to the cursor in the open
// dialog. Each question empties the keyboard buffer first, so keys typed ahead do not answer
// it (a playing macro still does).
#pragma once
#include <string_view>

#include "widgets/prompts.h"

namespace ui {

// Writes the question ("... (Y/N/Esc)") on the cursor's row, columnsRight right of the cursor,
// in the colour of role colourRole, and reads keys until an accepted one arrives; answers its
// value (letters upper-case, extended keys 128 + scan code). The cursor is put back.
int ask(std::string_view question, const kit::KeySet& accepted, int columnsRight = 2, int colourRole = 2);

// The yes-or-no form with a default letter shown in square brackets and taken on Enter.
bool askYesNo(std::string_view question, char defaultLetter, int columnsRight = 2, int colourRole = 2);

// A message that only informs ("....Press <Esc>"): shown like a question, accepting Esc only.
void waitForEsc(std::string_view message, int columnsRight = 2, int colourRole = 9);

// A status line ("...Please wait") in colour 2, left until the dialog closes.
void showStatus(std::string_view text, int columnsRight = 3);

}  // namespace ui
