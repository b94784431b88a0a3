// A large-neighbourhood search over a schedule of the model, for a week too large for one
// integer program to better in the time. What it offers: take a few employees (a fixed-seed
// choice from the model, never from the order of the files), free every job-day they hold, and
// give those job-days (and the uncovered ones they could take) out again among them by a small
// integer program solved exactly, everyone else staying as they are. The small program affords
// what the whole week cannot: a row per candidate under its line, which makes its relaxation
// tight, so it proves in milliseconds. A better schedule is kept and the next few employees are
// chosen, until the goal's floor, the stop test or the time. The goal is a parameter: the fairest
// hours of the chosen (then their fewest lines), or their fewest lines with their hours no less
// fair. The job-days covered never fall and no location goes past its lines.
#pragma once
#include <functional>
#include <vector>

#include "planning/optimiser_model.h"
#include "planning/optimiser_solver.h"

namespace planning::optimisation {

enum class NeighbourhoodGoal {
    fairestHours,  // the least sum of the differences from the shares, then the fewest lines
    fewestLines,   // the fewest lines, the sum of the differences no greater
};

struct NeighbourhoodLimits {
    std::function<int()> remainingMs;  // the time left to the search
    std::function<bool()> stop;        // asked between and during the small programs; true ends the search
    double floorHours = 0;             // fairestHours: no schedule has a smaller sum; the search ends there
};

struct NeighbourhoodOutcome {
    bool stopped = false;       // by the stop test or the time
    bool reachedFloor = false;  // the sum found is the floor's
    bool provenBest = false;    // one small program held every employee and job-day and was proven
    double bound = -kUnbounded;  // the goal's bound from a small program that held everyone, if one ran
    int programs = 0;           // small programs solved
    int improvements = 0;       // of them, those that bettered the schedule
};

// Betters the candidates' values of solution (the first model.candidates.size() of it; the
// others are left alone).
NeighbourhoodOutcome improveByNeighbourhoods(const Model& model, NeighbourhoodGoal goal, const NeighbourhoodLimits& limits,
                                             std::vector<double>& solution);

}  // namespace planning::optimisation
