// The output layer's program-wide state in one object, so that a new run (and every test)
// starts from the start-up values with one assignment: output::resetState().
#pragma once

#include "output/printer.h"

namespace output {

struct RunState {
    PrintState print;
};

RunState& runState();

// runState() = RunState{} (an output device left open is closed).
void resetState();

}  // namespace output
