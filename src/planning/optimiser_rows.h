// Rows of the optimiser's integer programs that more than one of its searches draws up: no two
// bookings of an employee's day at once, and an employee's difference from their share.
#pragma once
#include <utility>
#include <vector>

#include "planning/optimiser_model.h"
#include "planning/optimiser_solver.h"

namespace planning::optimisation {

// Of the candidates of one employee on one day, the sets that hold a common moment (each start
// is one): a row "at most one of them" each keeps the day free of overlaps.
std::vector<std::vector<int>> overlapCliques(const Model& model, const std::vector<int>& candidatesOfStaffDay);

struct ShareColumns {
    int stepColumn = 0;        // the whole steps (the model's step) worked
    int differenceColumn = 0;  // the difference from the due, in hours (no cost: the caller sets it)
};

// An employee's hours are their bookings elsewhere (fixed minutes) and a whole number of steps of
// the work columns (column, minutes), at most mostSteps. Their difference from their due, in
// hours, is at least the distance either way and at least the line through the whole steps either
// side of the due (the closest the hours can come), which makes the relaxation's bound close to
// the best schedule's.
ShareColumns addShareRows(const Model& model, IntegerProgram& program, const std::vector<std::pair<int, int>>& work, int fixed,
                          double due, int mostSteps);

}  // namespace planning::optimisation
