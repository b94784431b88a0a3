/*
 * Checks planning::leastDifferences as a lower bound on the summed gaps between the minutes
 * employees want and the minutes they get. Fixed cases pin exact values; random small cases
 * compare it with an exhaustive search over whole hours. The search tries only multiples of 60
 * minutes, so the bound may lie below its result but must not lie above it.
 */
#include "planning/fairness_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using planning::FairnessTarget;

// The least sum found by giving every employee every whole number of hours they can take.
double tryingEveryShare(const std::vector<FairnessTarget>& targets, int placedLeast, int placedMost, int workers) {
    // Stays infinite when no combination meets the limits on work and workers, which the random
    // test uses to drop a round.
    double best = std::numeric_limits<double>::infinity();
    std::vector<int> given(targets.size(), 0);
    for (;;) {
        int placed = 0, working = 0;
        double sum = 0;
        for (std::size_t e = 0; e < targets.size(); ++e) {
            placed += given[e];
            working += given[e] > 0;
            sum += std::abs(targets[e].wanted - given[e]);
        }
        if (placed >= placedLeast && placed <= placedMost && working <= workers) best = std::min(best, sum);
        // Counts like an odometer in steps of 60: an employee at their most falls back to 0 and
        // the next one moves up. With mosts of 60 and 60 the order is 0/0, 60/0, 0/60, 60/60, and
        // the carry past the last employee ends the loop.
        std::size_t e = 0;
        while (e < targets.size() && given[e] + 60 > targets[e].most) given[e++] = 0;
        if (e == targets.size()) return best;
        given[e] += 60;
    }
}

TEST(FairnessBound, HandCases) {
    struct Case {
        const char* what;
        std::vector<FairnessTarget> targets;
        int placedLeast, placedMost, workers;
        double expected;
    };
    const Case cases[] = {
        {"every share met", {{120, 480}, {120, 480}}, 240, 240, 2, 0},
        {"one line for two employees", {{120, 480}, {120, 480}}, 240, 240, 1, 240},
        {"no line at all", {{120, 480}, {-60, 480}}, 0, 0, 0, 180},
        {"more lacked than can be given", {{600, 300}}, 300, 300, 1, 300},
        {"more work than lacked", {{60, 480}, {60, 480}}, 480, 480, 2, 360},
        {"already past the due", {{-90, 480}, {200, 480}}, 200, 200, 2, 90},
        {"the work placed may vary", {{300, 480}}, 60, 480, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(planning::leastDifferences(c.targets, c.placedLeast, c.placedMost, c.workers), c.expected, 1e-9);
    }
}

TEST(FairnessBound, NeverAboveTryingEveryShare) {
    std::mt19937 random(21);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int tight = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<FairnessTarget> targets(static_cast<std::size_t>(1 + below(4)));
        for (FairnessTarget& target : targets) target = {double(below(900) - 250), 60 * below(6)};
        const int placedLeast = 60 * below(10), placedMost = placedLeast + 60 * below(3);
        const int workers = below(int(targets.size()) + 1);
        const double best = tryingEveryShare(targets, placedLeast, placedMost, workers);
        if (!std::isfinite(best)) continue;  // no schedule places that work
        const double bound = planning::leastDifferences(targets, placedLeast, placedMost, workers);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_LE(bound, best + 1e-9);
        // Counts the rounds where the bound equals the search's result.
        tight += bound > best - 1e-9;
    }
    EXPECT_GT(tight, 300);  // a floor at zero would pass the test above
}

}  // namespace
