// Schedules for the optimiser's searches to start from: a greedy first one, and a local search
// that betters a schedule's fairness and lines without changing what it covers.
#pragma once
#include <cstddef>
#include <vector>

#include "planning/optimiser_model.h"

namespace planning::optimisation {

// The values of every column (columns of them), the candidates first; lineColumnOf gives each
// candidate's line column.
std::vector<double> startingSchedule(const Model& model, const std::vector<int>& lineColumnOf, int locations,
                                     std::size_t columns);

// Changes only the candidates' values of solution.
void improveStart(const Model& model, std::vector<double>& solution);

}  // namespace planning::optimisation
