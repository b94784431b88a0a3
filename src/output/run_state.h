// The output layer's state for one run in one object. Its owner makes it with a RunStateScope
// (base/state_scope.h); an output device left open is closed when the scope ends.
#pragma once

#include "base/state_scope.h"
#include "output/printer.h"

namespace output {

struct RunState {
    PrintState print;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace output
