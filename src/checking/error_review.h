// The review of a verification's errors: each error of the loaded location shown on its cell
// of the schedule grid, with the cell editor opened there; errors of other locations announced
// by name, the location-wide ones last; TERVA.ERR deleted however the review ends.
#pragma once
#include <functional>
#include <vector>

#include "records/work_records.h"

namespace checking {

// What the review needs of the schedule view. The shell installs the switch to the view; the
// page drawing and the cell editor are the schedule grid's unless a test puts its own here.
struct ReviewHooks {
    // Makes the schedule view the current one (its frame on the screen).
    std::function<void()> showScheduleView;
    // Draws the page of schedule lines that starts at firstLine.
    std::function<void(int firstLine)> drawPage;
    // Runs the cell editor on the line, editing beginning one field after field (field 1 the
    // employee, 2 x d the start time of day d), until the user leaves it.
    std::function<void(int field, int line)> editCell;
};
ReviewHooks& reviewHooks();

// Schedule lines per page on a screen of the given rows: ((H - 6) div 2) - 1.
int scheduleLinesPerPage(int screenRows);
// The first line of the page that shows line.
int pageStartOf(int line, int linesPerPage);

// Where the review colours the faulty cell on the screen: a day error marks the day's start
// time on the line's first row, a whole-line error the employee and job on its second row.
struct CellMark {
    int row, col, count;
};
CellMark cellMarkOf(const records::ErrorRecord& error, int linesPerPage);

// Shows the records of TERVA.ERR and deletes the file.
void reviewErrors();

}  // namespace checking
