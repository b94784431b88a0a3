/*
 * Answers one failure at a time, true after a short sleep to run the operation again and false to
 * give up, and keeps the path and deadline between calls.
 */
#include "shell/command_line_policy.h"

#include <thread>

namespace shell {

namespace {
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockPoll{100};
}  // namespace

bool CommandLinePolicy::retry(const platform::FileFailure& failure) {
    if (failure.result != platform::kLocked) {
        waitingFor_.clear();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (waitingFor_ != failure.path) {
        waitingFor_ = failure.path;
        deadline_ = now + kLockWait;
    }
    if (now >= deadline_) {
        // Forgotten, so that a later lock on the same path gets the full wait again.
        waitingFor_.clear();
        return false;
    }
    std::this_thread::sleep_for(kLockPoll);
    return true;
}

}  // namespace shell
