// The optimiser's search for the best week of a model, goal after goal under one time budget:
// the most job-days covered (day by day, then the whole week), the fairest hours, the fewest
// lines and the fewest job-days taken from whom the schedule had.
#pragma once
#include <chrono>
#include <vector>

#include "planning/optimiser_model.h"

namespace planning::optimisation {

struct SearchOutcome {
    std::vector<double> solution;  // a value per candidate first (1 chosen), then the program's own columns
    bool proven = false;           // every goal proven best as far as the search went
    bool stopped = false;          // by the stop test or the budget
};

// Fills the report's coverage bound, fairness bound and whether the caller stopped the search.
// The budget counts from began.
SearchOutcome searchWeek(const OptimiseInput& input, const Model& model, std::chrono::steady_clock::time_point began,
                         OptimiseReport& report);

}  // namespace planning::optimisation
