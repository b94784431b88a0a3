// The employee view: the employees one per row in key-file order, a page at a time, in one of
// three column layouts, each drawn on its own off-screen page (pages 2 to 4) and the current
// one copied into the view area; a highlight bar on the current employee, tag marks in the
// frame column, and the key loop that edits, tags, deletes, restores, sorts, prints, locks and
// shows an employee's times.
//
// Page row r is screen row r + 4 and page column c screen column c + 1: the heading is on page
// row 1 from column 5, data rows from page row 3 (screen row 7) from column 2. A page holds
// H - 8 rows (H the screen's rows) and always starts at a multiple of that.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "employees/run_state.h"
#include "files/employee_file.h"
#include "records/employee_record.h"
#include "ui/view_screen.h"

namespace employees {

constexpr int kFirstDataRow = 7;
constexpr int kLayouts = 3;

EmployeeViewState& viewState();

// ---- The rules of a page, without a screen ----
int rowsPerPage(int screenRows);
int32_t pageStartOf(int32_t position, int rowsPerPage);
// The key position shown at a screen place of the page drawn (lastShown its last row), on
// the bar's columns 2 to screenCols - 1; -1 on the frame, the heading or an empty row.
int32_t positionAt(int row, int col, int32_t lastShown, int rowsPerPage, int screenCols);
std::string_view layoutHeading(int layout);
// One row of a layout; layout 1 takes the deleted form ("Deleted...") when deleted is set.
std::string layoutRowText(int layout, const records::EmployeeRecord& employee, bool deleted);
// The end of layout 1's row from page column 66: "Deleted..." padded to 13, or the days off
// padded to 8, the code padded to 4 and the preference.
std::string layoutOneTail(const records::EmployeeRecord& employee, bool deleted);

// ---- The pages ----
// Redraws the three layouts from start; sets last shown.
void drawPage(int32_t start);
// drawPage, then the current layout on the screen with the highlight bar on the current row.
void showPage(int32_t start);
// The page holding last shown again (after a delete or restore of tagged employees, an add).
void showPageOfLastShown();
// Re-reads the current employee and rewrites its row in all three layouts and, for the current
// layout, on the screen in attr.
void redrawCurrentRow(uint8_t attr);
// Whether the position is on the page drawn, and the screen row it has there.
bool onPageDrawn(int32_t position);
int rowOf(int32_t position);
// Re-reads the employee at a position of the page drawn and rewrites its row in the three
// layouts; onScreen also on the screen in the current layout, in colour 1.
void redrawRow(int32_t position, bool onScreen);
void highlightCurrentRow(bool on);
// The frame character on column 1 of every data row (the tag list is kept), and the marks of
// the tagged employees on the page shown.
void clearTagMarks();
void redrawTagMarks();
void untagAll();
// Writes the end of layout 1's row at the current row: on layout 1's page, and on the screen in
// colour 3 when layout 1 is shown.
void writeLayoutOneTail(const std::string& tail);

// What the page drawn shows at a key position: the key's name and code (nothing that matches a
// key when the position is not on the page).
files::ShownKey shownAt(int32_t position);
// After another station changed the file under the view: the record count and the page are
// read again with the bar kept on a row that is there, and the tags are gone.
void rereadPage();
// "Employee file was changed at another station", then rereadPage.
void employeeFileChangedElsewhere();
// After this station wrote the employee files: the schedule grid, which shows names from them,
// is due for a redraw.
void employeesWritten();

// Sorting and packing reorder the file: page 0 is drawn, the bar goes to row 7 and position 0;
// when the view is current the page is shown.
void resetToFirstPage();
// The load at start-up: page 0 drawn, the first employee current when there is one.
void drawFirstPage();

// The "Times for" window of the employee at a key position.
void showTimes(int32_t keyPosition);

// The view, for installView.
std::unique_ptr<ui::ViewScreen> makeEmployeeView(ui::ProgramActions& actions);

// Commands the menu and the view share. Adding redraws a page that was not full; sorting and
// packing go back to the first page.
void addEmployeesCommand(bool several);
// Commands 9 and 10: the search for an employee, then the edit (a deleted one may be restored
// first: "Employee status") or the delete of the one chosen.
void editEmployeeCommand();
void deleteEmployeeCommand();
void sortEmployeesCommand(int order);
void packEmployeesCommand();

}  // namespace employees
