// The schedule layer's state for one run in one object. Its owner makes it with a RunStateScope
// (base/state_scope.h), so that every run (and every test) starts from the start-up values.
// gridState(), jobViewState(), and pickerDirectory() are views into it.
#pragma once
#include <string>

#include "base/state_scope.h"
#include "schedule/job_view.h"
#include "schedule/schedule_grid.h"

namespace schedule {

struct RunState {
    GridState grid;
    JobViewState jobView;
    std::string pickerDirectory;  // the location picker's, kept from one pick to the next
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace schedule
