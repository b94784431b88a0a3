// The contract between the store and its caller's failure policy: each failure reaches the
// policy with its result, operation, path and the place that asked; the operation is tried
// again for as long as the policy says so, and the last failure comes back when it gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_failure.h"

namespace {

using platform::FileFailure;
using platform::Operation;

// Retries a given number of times, then gives up; keeps what it was told.
class CountingPolicy : public platform::FailurePolicy {
public:
    explicit CountingPolicy(int retries) : retries_(retries) {}
    bool retry(const FileFailure& failure) override {
        seen.push_back(failure);
        return static_cast<int>(seen.size()) <= retries_;
    }
    std::vector<FileFailure> seen;

private:
    int retries_;
};

TEST(FileFailures, ThePolicyDecidesHowOftenAFailedOperationIsTriedAgain) {
    struct Case {
        int failuresBeforeSuccess;  // then the operation succeeds
        int retries;                // the policy allows
        platform::Result answered;
        int tries;
    };
    const std::vector<Case> cases = {
        {0, 0, platform::result::Ok, 1},                // no failure: the policy never hears of it
        {2, 5, platform::result::Ok, 3},                // tried again until it went through
        {9, 2, platform::result::ReadPastEnd, 3},       // given up on: the last failure comes back
        {9, 0, platform::result::ReadPastEnd, 1},       // the command line's: no second try
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.failuresBeforeSuccess << " failures, " << c.retries << " retries");
        CountingPolicy policy(c.retries);
        int tries = 0;
        const platform::Result r = platform::attempt(policy, Operation::Read, "/data/TERVA.KEY", [&] {
            return tries++ < c.failuresBeforeSuccess ? platform::result::ReadPastEnd : platform::result::Ok;
        });
        EXPECT_EQ(r, c.answered);
        EXPECT_EQ(tries, c.tries);
        for (const FileFailure& failure : policy.seen) {
            EXPECT_EQ(failure.result, platform::result::ReadPastEnd);
            EXPECT_EQ(failure.operation, Operation::Read);
            EXPECT_EQ(failure.path, "/data/TERVA.KEY");
            EXPECT_NE(failure.site, nullptr);  // the screen shows where the program asked
        }
    }
}

TEST(FileFailures, AFailureIsOneLineNamingThePathWhyAndAnyStepAfterTheOpen) {
    const struct {
        FileFailure failure;
        std::string line;
    } cases[] = {
        {{platform::result::FileNotFound, Operation::Open, "NOSUCH.LOC"}, "NOSUCH.LOC: file not found"},
        {{platform::kLocked, Operation::Open, "STORE.LOC"},
         "STORE.LOC: locked by another station (try again when it is saved)"},
        {{platform::result::ReadPastEnd, Operation::Read, "TERVA.EMP"}, "TERVA.EMP: shorter than expected while reading"},
        {{platform::result::DiskFull, Operation::Write, "STORE.LOC"}, "STORE.LOC: disk full while writing"},
        {{platform::Result(0x1234), Operation::Close, "TERVA.HOL"}, "TERVA.HOL: file error 4660 while closing"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::failureText(c.failure), c.line);
}

}  // namespace
