// The job view of the loaded location: the 30 jobs a page at a time, the "Edit job" form, Del
// to reset a job, and the "Preference Levels" window whose ten descriptions live in the
// business record. The view draws into off-screen page ui::kJobPage, whose row 1, column 1
// is the view area's top-left cell.
#pragma once
#include "rules/job_rules.h"
#include "ui/view_screen.h"

namespace schedule {

struct JobViewState {
    JobCursor cursor;
    int perPage = 15;  // taken from the screen rows at each draw
    int currentLevel = 0;  // of the preference window
};
JobViewState& jobViewState();

// Job 1 current and at the top, the first page drawn (every load of a location).
void resetJobView();
// Draws the page from top on into the job page, highlights the current job, and copies the
// page to the screen while the job view is current.
void jobViewDraw(int top);
// The key loop (command 13, Tab in the job view, Alt-J from the grid): Tab, Esc, F10 leave;
// Alt-X sets the exit request and leaves.
void jobView(ui::ProgramActions& actions);
// The form of one job in the form window titled "Edit job"; true when F10 stored it (redraw
// pending is then set), false after Esc with nothing changed.
bool jobEdit(int job);
// The "Preference Levels" window.
void preferenceLevels(ui::ProgramActions& actions);

}  // namespace schedule
