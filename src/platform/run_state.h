// The platform layer's state for one run in one object: what the last file call left for its
// caller to ask about, as DOS keeps the extended error of the last call (the sharing refusal,
// the denial, the file of a full disk). Its owner makes it with a RunStateScope
// (base/state_scope.h).
#pragma once
#include <string>

#include "base/state_scope.h"
#include "platform/record_file.h"

namespace platform {

struct SharingErrorState {
    bool lastCallRefused = false;
    std::string refusedPath;  // the file of the last refused call
};

struct RunState {
    SharingErrorState sharing;
    DenialDetail denial;
    std::string diskFullPath;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace platform
