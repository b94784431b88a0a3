#include "planning/optimiser_solver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using planning::IntegerProgram;
using planning::kUnbounded;

// Three yes-or-no columns worth 3, 2 and 1 of which one and a half may be taken: the relaxation
// takes the first whole and half the second, which no whole solution can (its best is 3).
IntegerProgram halfOfTheSecond(bool maximise) {
    IntegerProgram program;
    program.maximise = maximise;
    const double sign = maximise ? 1 : -1;
    for (double worth : {3.0, 2.0, 1.0}) program.addColumn({0, 1, sign * worth, true});
    program.addRow({{{0, 1}, {1, 1}, {2, 1}}, -kUnbounded, 1.5});
    return program;
}

TEST(OptimiserSolver, TheRelaxationGivesItsBoundValuesAndReducedCosts) {
    struct Case {
        bool maximise;
        std::vector<double> start;  // empty: from nothing
    };
    const Case cases[] = {{true, {}}, {false, {}}, {true, {0, 0, 1}}, {false, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maximise ? "maximised" : "minimised") + (c.start.empty() ? "" : ", from a start"));
        const planning::RelaxationOutcome relaxed = planning::solveRelaxation(halfOfTheSecond(c.maximise), 1000, c.start);
        ASSERT_TRUE(relaxed.solved);
        const double sign = c.maximise ? 1 : -1;
        EXPECT_NEAR(relaxed.objective, sign * 4, 1e-9);
        ASSERT_EQ(relaxed.values.size(), 3u);
        EXPECT_NEAR(relaxed.values[0], 1, 1e-9);
        EXPECT_NEAR(relaxed.values[1], 0.5, 1e-9);
        EXPECT_NEAR(relaxed.values[2], 0, 1e-9);
        // The row is worth 2 a unit: the first column, at its upper bound, would gain 1 a unit
        // more, the third, at its lower one, lose 1; the second sits between its bounds.
        ASSERT_EQ(relaxed.reducedCosts.size(), 3u);
        EXPECT_NEAR(relaxed.reducedCosts[0], sign * 1, 1e-9);
        EXPECT_NEAR(relaxed.reducedCosts[1], 0, 1e-9);
        EXPECT_NEAR(relaxed.reducedCosts[2], sign * -1, 1e-9);
    }
}

TEST(OptimiserSolver, ARelaxationWithoutSolutionIsNotSolved) {
    IntegerProgram program = halfOfTheSecond(true);
    program.addRow({{{0, 1}, {1, 1}, {2, 1}}, 2, kUnbounded});  // at least 2 of at most 1.5
    EXPECT_FALSE(planning::solveRelaxation(program, 1000, {}).solved);
}

TEST(OptimiserSolver, AProgramAskedOnlyForASolutionWithinItsCutoff) {
    // Better than 2.5 there is a whole solution (the first column alone, 3); better than 3.5
    // there is none, though the relaxation reaches 4: the search proves it.
    for (const double cutoff : {2.5, 3.5}) {
        IntegerProgram program = halfOfTheSecond(true);
        program.cutoff = cutoff;
        program.feasibilityOnly = true;
        const planning::SolveOutcome outcome = planning::solveIntegerProgram(program, 1000, {}, {});
        SCOPED_TRACE(cutoff);
        EXPECT_TRUE(outcome.searchedAll);
        EXPECT_EQ(outcome.found, cutoff < 3);
        if (outcome.found) {
            EXPECT_NEAR(outcome.objective, 3, 1e-9);
        }
    }
}

}  // namespace
