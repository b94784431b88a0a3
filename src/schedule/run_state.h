// The schedule layer's program-wide state in one object, so that a new run (and every test)
// starts from the start-up values with one assignment: schedule::resetState().
// gridState(), jobViewState(), and pickerDirectory() are views into it.
#pragma once
#include <string>

#include "schedule/job_view.h"
#include "schedule/schedule_grid.h"

namespace schedule {

struct RunState {
    GridState grid;
    JobViewState jobView;
    std::string pickerDirectory;  // the location picker's, kept from one pick to the next
};

RunState& runState();

// runState() = RunState{}.
void resetState();

}  // namespace schedule
