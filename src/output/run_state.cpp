#include "output/run_state.h"

namespace output {

RunState& runState() {
    static RunState instance;
    return instance;
}

void resetState() { runState() = RunState{}; }

PrintState& printState() { return runState().print; }


}  // namespace output
