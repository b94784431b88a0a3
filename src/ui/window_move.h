// Moving the top window with the arrow keys (Alt-M) and storing a dialog's new position.
#pragma once
#include <functional>

namespace ui {

// Stores the dialog positions: the shell installs a saver that writes the business record with
// the moved window's position word (saveBusinessRecord(movedWindowNumber)).
using PositionSaver = std::function<void(int movedWindowNumber)>;
void setPositionSaver(PositionSaver saver);

// Moves the top window until a key other than an arrow arrives; Down is refused once the
// bottom frame row is H - 2. Enter after moving one of the four movable dialogs calls the
// saver with its number; any other window stores nothing. The cursor stays hidden.
void moveWindow();

// After a move: the cursor to the first inside position of the top window (1, 1 when none is
// open), the reposition request and the kit's last key cleared, the keyboard flushed.
void reposition();

}  // namespace ui
