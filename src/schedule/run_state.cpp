#include "schedule/run_state.h"

namespace schedule {

RunState& runState() {
    static RunState instance;
    return instance;
}

void resetState() { runState() = RunState{}; }

GridState& gridState() { return runState().grid; }
JobViewState& jobViewState() { return runState().jobView; }
std::string& pickerDirectory() { return runState().pickerDirectory; }

}  // namespace schedule
