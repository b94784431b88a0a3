// The schedule view and the job view as the views the shell installs (ui/view_screen.h).
#pragma once
#include <memory>

#include "schedule/line_choice.h"
#include "ui/view_screen.h"

namespace schedule {

// The grid: draw() draws the frame and the page of the cursor's line, run() edits from the
// cursor until the user leaves (a requested week switch is the caller's). Alt-W in the grid
// shows the chooser's list (without one it beeps).
std::unique_ptr<ui::ViewScreen> makeScheduleView(ui::ProgramActions& actions, std::shared_ptr<LineChooser> chooser = nullptr);
// The job view: draw() draws its page, run() is its key loop.
std::unique_ptr<ui::ViewScreen> makeJobView(ui::ProgramActions& actions);

}  // namespace schedule
