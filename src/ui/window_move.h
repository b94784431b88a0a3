// Moving the top window with the arrow keys (Alt-M) and storing a dialog's new position.
#pragma once

namespace ui {

// Moves the top window until a key other than an arrow arrives; Down is refused once the
// bottom frame row is H - 2. Enter after moving one of the four movable dialogs gives its number
// to the position store the dialogs were made with; any other window stores nothing. The cursor stays hidden.
void moveWindow();

// After a move: the cursor to the first inside position of the top window (1, 1 when none is
// open), the reposition request and the kit's last key cleared, the keyboard flushed.
void reposition();

}  // namespace ui
