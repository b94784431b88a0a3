// A failure policy for tests of the store: it keeps each failure it hears of and gives up at
// once, as the command line does, so a test sees what reached the caller's policy.
#pragma once
#include <vector>

#include "platform/file_failure.h"

namespace test_support {

class RecordingPolicy final : public platform::FailurePolicy {
public:
    std::vector<platform::FileFailure> heard;
    bool retry(const platform::FileFailure& failure) override {
        heard.push_back(failure);
        return false;
    }
};

}  // namespace test_support
