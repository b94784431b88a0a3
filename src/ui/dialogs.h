// The five dialog windows the program makes once at start-up and reuses, opening one under a
// title, and the small screen services every dialog uses: beep, keyboard flush, writes and
// runs of characters.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "widgets/window.h"

namespace ui {

enum class Dialog : uint8_t { Message, List, Form, Preference, Information };

// Where a dialog's position goes when the user moves it and presses Enter (the program writes
// the business record with that window's new position word).
class PositionStore {
public:
    virtual ~PositionStore() = default;
    virtual void saveMovedWindow(int movedWindowNumber) = 0;
};

// The window position words of the business record (offsets 340, 342, 344, 346): top row in the
// low byte, left column in the high byte; and the store of moved positions (none: a move lasts
// until the dialogs are made again).
struct WindowPositions {
    uint16_t preference = 0;
    uint16_t form = 0;
    uint16_t list = 0;
    uint16_t message = 0;
    PositionStore* store = nullptr;
};

// The moved-window number by which the business record names a position word: 1 list,
// 2 form, 3 message, 4 preference; 0 for the fixed information window.
int movedWindowNumber(Dialog dialog);
// The movable dialog that window is, if it is one.
std::optional<Dialog> movableDialogOf(const kit::Window* window);
bool isDialogWindow(const kit::Window* window);

// The top row a window spanning rows top to top + span is pulled up to so that it keeps clear
// of the screen's last two rows.
int pulledUpTop(int top, int span, int screenRows);

// How every dialog-like window looks: corners frame included, a double frame, cleared when
// shown, nothing of its own kept, colours 1 (body), 10 (frame) and 5 (title).
kit::WindowSpec dialogSpec(int left, int top, int right, int bottom, std::string_view header = " ");

// Makes the five windows (framed, cleared when shown, colours 1, 10 and 5) with the extents of
// the dialogs from the positions, pulled up (and kept on the screen) as needed. False when one
// cannot be made. setUpScreen calls it; a second call remakes them.
bool makeDialogWindows(const WindowPositions& positions);
bool dialogsMade();
// The store the dialogs were made with; null when none.
PositionStore* dialogPositionStore();

kit::Window& dialogWindow(Dialog dialog);
bool dialogOnScreen(Dialog dialog);
// The window's current top row and left column, as its position word holds them.
uint16_t positionWord(Dialog dialog);

// Puts the title into the window's header and shows it on top of the window stack, the cursor
// at its first inside position. A window that cannot be shown is the out-of-memory stop.
void openDialog(Dialog dialog, std::string_view title);
// Erases the top window (the dialog the caller opened).
void closeDialog();
// Erases windows while the top one is one of the five dialogs (the main loop after an abort).
void closeAllDialogs();

// A tone of 945 Hz for 170 ms, when the sound flag is set.
void beep();
// Discards the keys typed ahead, except while a macro plays back.
void flushKeyboard();

// Fast writes: at an absolute screen position, or relative to the inside of the top window
// (the screen when none is open). The cursor does not move.
void writeAt(std::string_view text, int row, int col, uint8_t attr);
void writeInWindow(std::string_view text, int row, int col, uint8_t attr);
// The character on every column from first to last (both included) of a row.
void horizontalRun(int firstCol, int lastCol, int row, uint8_t attr, uint8_t ch);
// The double vertical line (186) on every row from first to last of a column.
void verticalRun(int col, int firstRow, int lastRow, uint8_t attr);

// Where a prompt goes: the cursor's row, columnsRight columns right of the cursor.
struct PromptPlace {
    int row;
    int col;
};
PromptPlace promptPlace(int columnsRight);

// Prompts are placed relative to the cursor and reading moves it: a reader keeps the cursor
// for the next prompt of the same dialog (unless released, after a window move).
class CursorKeeper {
public:
    CursorKeeper();
    ~CursorKeeper();
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;
    void release() { released_ = true; }

private:
    int row_, col_;
    bool released_ = false;
};

}  // namespace ui
