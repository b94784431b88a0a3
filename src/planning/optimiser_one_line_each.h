// A search for the fairest hours of a week whose lines are too few for everyone who could work:
// there an employee holds one line at most, and the question is how each job's days are cut
// into lines and who takes each line. For a given cut, who takes which line is an assignment
// problem solved exactly (each line costs what it moves its employee's difference from their
// share); the search changes the cut (a day moved or traded between two lines of a job, two
// lines of a job joined while another job's line is split) and keeps a cut that is no worse.
// The job-days covered stay exactly those of the schedule given (or, with the job-days as the
// goal, fall only where no one can take a line), and no location goes past its lines.
#pragma once
#include <vector>

#include "planning/optimiser_model.h"
#include "planning/optimiser_neighbourhood.h"

namespace planning::optimisation {

struct OneLineEachOutcome {
    bool bettered = false;  // solution was replaced by a fairer schedule
    bool stopped = false;   // by the stop test or the time
    int cuts = 0;           // cuts of the days into lines tried
};

// Betters the candidates' values of solution (the first model.candidates.size() of it) when it
// finds a fairer schedule; limits.floorHours ends the search where it is reached.
OneLineEachOutcome improveByOneLineEach(const Model& model, const NeighbourhoodLimits& limits, std::vector<double>& solution);

// The same search with the most job-days as its goal (then the fairest hours): the job-days
// wanted chooses (a schedule that may pass the line room, such as each day's best) are cut into
// lines of one employee each, and a line no one can take stays uncovered. Replaces solution
// when it covers more; ends when every job-day wanted is covered.
OneLineEachOutcome coverByOneLineEach(const Model& model, const NeighbourhoodLimits& limits, const std::vector<double>& wanted,
                                      std::vector<double>& solution);

}  // namespace planning::optimisation
