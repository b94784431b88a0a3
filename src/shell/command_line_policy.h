// The command line's policy for failed file operations: nobody is there to answer a window, so
// a failure is given up on at once and the mode names it on standard error (status 3). Only a
// file another station holds is waited for, two seconds, as a save there takes a moment.
#pragma once
#include <chrono>
#include <string>

#include "platform/file_failure.h"

namespace shell {

class CommandLinePolicy final : public platform::FailurePolicy {
public:
    bool retry(const platform::FileFailure& failure) override;

private:
    // The file waited for, and until when; a wait ends at its deadline or with another failure.
    std::string waitingFor_;
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace shell
