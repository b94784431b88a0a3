// The timeutil layer's state in one object: the clock that says what "now" is (empty: the
// system's). Its owner makes it with a RunStateScope (base/state_scope.h). A run of the program
// does not make one of its own: the clock is its caller's, which a test replaces for the run.
#pragma once

#include "base/state_scope.h"
#include "timeutil/dates.h"

namespace timeutil {

struct RunState {
    NowSource now;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace timeutil
