/*
 * Hands out the print part of the current run's state by reference.
 */
#include "output/run_state.h"

namespace output {

PrintState& printState() { return runState().print; }

}  // namespace output
