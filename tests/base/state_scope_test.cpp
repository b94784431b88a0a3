// The owner of a layer's state: each scope makes a fresh state current, and the one before it
// is current again when the scope ends.
#include <gtest/gtest.h>

#include <string>

#include "base/state_scope.h"

namespace {

struct Counter {
    int count = 0;
    std::string note = "start";
};
using CounterScope = kit::StateScope<Counter>;

TEST(StateScope, EachScopeStartsFreshAndPutsThePreviousStateBack) {
    Counter& outside = CounterScope::current();
    outside.count = 7;
    {
        CounterScope run;
        EXPECT_EQ(&CounterScope::current(), &run.state());
        EXPECT_EQ(CounterScope::current().count, 0);
        CounterScope::current().count = 3;
        {
            CounterScope inner;
            EXPECT_EQ(CounterScope::current().count, 0);
            EXPECT_EQ(CounterScope::current().note, "start");
            CounterScope::current().note = "inner";
        }
        EXPECT_EQ(CounterScope::current().count, 3);
        EXPECT_EQ(CounterScope::current().note, "start");
    }
    EXPECT_EQ(&CounterScope::current(), &outside);
    EXPECT_EQ(CounterScope::current().count, 7);
    outside.count = 0;
}

TEST(StateScope, TwoRunsOneAfterTheOtherShareNothing) {
    for (int run = 0; run < 2; ++run) {
        CounterScope scope;
        EXPECT_EQ(CounterScope::current().count, 0) << "run " << run;
        ++CounterScope::current().count;
    }
}

}  // namespace
