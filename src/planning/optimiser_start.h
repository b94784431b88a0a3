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

// The schedule given, bettered for the next search to start from: a job-day goes to another of
// its candidates, or two job-days of a day trade employees, while that lowers the sum of the
// differences from the shares, or keeps it and lowers the lines. The job-days covered stay the
// same and no location goes past its lines. Changes only the candidates' values of solution.
void improveStart(const Model& model, std::vector<double>& solution);

}  // namespace planning::optimisation
