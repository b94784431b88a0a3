// The schedule grid on the screen: the frame and its saved copy, the pages of lines, the
// editing loop over the cells and the cell editor with its keys. It edits the loaded location
// (files::location()) in memory; saving is the location file's.
//
// Field numbers are those of rules/schedule_rules.h: 0 the job, 1 the employee, 2 x d and
// 2 x d + 1 the start and end time of day d. The editing loop advances the field before each
// edit, so scheduleEdit(f, line) begins on field f + 1 (kBeforeFirstField, -1, stands for the
// position before field 0).
#pragma once
#include <cstdint>
#include <string>

#include "records/employee_record.h"
#include "schedule/line_choice.h"
#include "rules/schedule_rules.h"
#include "terminal/screen.h"
#include "ui/view_screen.h"

namespace schedule {

// The grid's state, kept between visits of the view.
struct GridState {
    GridCursor cursor;
    int perPage = 8;                         // from the screen rows, taken at each frame
    records::EmployeeRecord currentEmployee; // the employee last found for the employee field
    std::string entryText;                   // the text of the cell being edited
    // Keys reached the entry text: the cell edited again after a key that stays (Alt-C, F9 ...)
    // goes on with it; false when the text is offered anew (a refusal, a chosen employee).
    bool entryEdited = false;
    uint8_t entryAttr = 0;                   // 0: colour role 1; editCellAt sets its own
    kit::SavedRect frameCopy;                // the view area with the frame only
    LineChooser* chooser = nullptr;          // Alt-W's list, while the schedule view runs the grid
};
GridState& gridState();
// Back to line 1 before its first field, line 1 at the top (a load, a week switch, a new run).
void resetScheduleCursor();

// Draws the frame (the view area cleared, name, dates, day names, grid lines) and keeps a
// copy of it. An empty location name becomes "No name defined for location" in the record.
void scheduleDrawFrame();
// Puts the frame copy back and draws the lines from first on; first becomes the page start.
void scheduleDrawPage(int first);
// The frame when it is marked for a full redraw (or was never drawn), then the page holding
// the cursor's line; clears the full-redraw mark and the redraw-pending flag.
void scheduleRedraw();

// The editing loop from the given cursor until Esc, F10, Alt-X, Alt-N or Alt-P. The caller
// performs a requested week switch and calls it again when that answers true.
void scheduleEdit(int field, int line, ui::ProgramActions& actions);
// Checks and stores the cell's entry text; false (after its message) when it is refused.
bool scheduleAcceptCell();

// For the review of verification errors: shows the page holding line unless it is on the
// screen, gives the cell of field (a time field, or the employee field for a whole line) the
// attribute, and runs the editing loop beginning on that field, with its entry in the same
// attribute, until the user leaves it; Alt-W there lists from chooser (none: a beep). markCell
// alone recolours the cell's characters (6 at the time's column on the line's first row for a
// time field, 23 from column 2 on its second row for the employee field) without editing.
void showLine(int line);
void markCell(int line, int field, uint8_t attribute);
void editCellAt(int line, int field, uint8_t attribute, ui::ProgramActions& actions, LineChooser* chooser = nullptr);

// The full name shown for a code: the employee's, or "No employee designated" when the code is
// -1 or no key holds it. Served from memory while TERVA.KEY and TERVA.EMP are unchanged.
std::string employeeNameOf(int16_t code);

}  // namespace schedule
