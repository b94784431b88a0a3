#include <gtest/gtest.h>

#include <stdexcept>

#include "terminal/headless_backend.h"

using namespace kit;

namespace {

class CountingBackend : public HeadlessBackend {
public:
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    int suspends = 0, resumes = 0;
};

}  // namespace

// A child program run from inside another one's suspension gives the terminal back once and
// takes it again once, also when it is left by an exception.
TEST(TerminalSuspension, NestsAndSurvivesExceptions) {
    CountingBackend counting;
    installBackend(&counting);
    {
        TerminalSuspension outer;
        EXPECT_EQ(counting.suspends, 1);
        try {
            TerminalSuspension inner;
            throw std::runtime_error("child failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(counting.resumes, 0);
    }
    EXPECT_EQ(counting.suspends, 1);
    EXPECT_EQ(counting.resumes, 1);
    resumeTerminal();  // one too many: nothing
    EXPECT_EQ(counting.resumes, 1);
    installBackend(nullptr);
    suspendTerminal();  // no back-end: nothing
}
