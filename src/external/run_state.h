// The external layer's state for one run in one object: the program's path, where the holiday
// program is looked for last, and the copy of the environment that child programs get, kept
// for the whole run. Its owner makes it with a RunStateScope (base/state_scope.h).
#pragma once
#include <string>

#include "base/state_scope.h"
#include "external/environment_copy.h"

namespace external {

struct RunState {
    std::string programPath;
    EnvironmentCopy environment;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace external
