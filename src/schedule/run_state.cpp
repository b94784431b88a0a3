/*
 * Looks up the current run's state afresh on every call, caching no reference between runs.
 */
#include "schedule/run_state.h"

namespace schedule {

GridState& gridState() { return runState().grid; }
JobViewState& jobViewState() { return runState().jobView; }
std::string& pickerDirectory() { return runState().pickerDirectory; }

}  // namespace schedule
