// A failure policy for tests of the store: it keeps each failure it hears of and gives up at
// once, as the command line does, unless the test gives an answer (which may, say, let go of a
// file another open holds and answer true: try again). A test sees what reached the caller's
// policy.
#pragma once
#include <functional>
#include <vector>

#include "platform/file_failure.h"

namespace test_support {

class RecordingPolicy final : public platform::FailurePolicy {
public:
    std::vector<platform::FileFailure> heard;
    std::function<bool(const platform::FileFailure&)> answer;  // empty: give up
    bool retry(const platform::FileFailure& failure) override {
        heard.push_back(failure);
        return answer && answer(failure);
    }
};

}  // namespace test_support
