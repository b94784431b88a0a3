// The "Automate schedule" command: its dialogue, TERVA.TMP with the booking summaries, the
// other locations of the week, the first and the part-time pass, and the abort hook.
#pragma once

namespace checking {

// True when the schedule in memory may have changed (the caller redraws it); false when the
// user declined or the work file could not be created.
bool runAutomation();

// Command 27: runAutomation, then the schedule redrawn when it is the current view, else
// marked for a redraw.
void automateScheduleCommand();

}  // namespace checking
