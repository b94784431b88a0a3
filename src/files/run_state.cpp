/*
 * Keeps one state object, built on first use; a reset assigns over it, so references to it stay
 * valid.
 */
#include "files/run_state.h"

namespace files {

RunState& runState() {
    static RunState instance;
    return instance;
}

void resetState() { runState() = RunState{}; }

}  // namespace files
