/*
 * Keeps one RunState, built on first use; resetting also empties its hooks.
 */
#include "employees/run_state.h"

namespace employees {

RunState& runState() {
    static RunState state;
    return state;
}

void resetState() { runState() = RunState{}; }

}  // namespace employees
