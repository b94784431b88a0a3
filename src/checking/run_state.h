// The checking layer's state for one run in one object: the verification's work files and
// the number it gives each location it reads, and the automatic scheduling's summary file.
// Its owner makes it with a RunStateScope (base/state_scope.h); a file left open is closed
// when the scope ends.
#pragma once
#include <cstdint>

#include "base/state_scope.h"
#include "checking/work_files.h"
#include "platform/record_file.h"

namespace checking {

struct RunState {
    VerificationFiles verification;
    uint8_t locationSequenceNumber = 0;  // runs on across the verifications of a run
    platform::RecordFile summaryFile;    // TERVA.TMP of the automatic scheduling
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace checking
