/*
 * Draws up pieces of an integer program: one function only lists the groups of clashing candidates
 * and leaves the rows to its caller, the other adds its columns and rows to the program itself and
 * returns the column indices.
 */
#include "planning/optimiser_rows.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace planning::optimisation {

std::vector<std::vector<int>> overlapCliques(const Model& model, const std::vector<int>& candidatesOfStaffDay) {
    // Candidates with the same start give the same group, filled in the same order, so the set
    // keeps it once.
    std::set<std::vector<int>> cliques;
    if (candidatesOfStaffDay.size() < 2) return {};
    for (int at : candidatesOfStaffDay) {
        // Bookings that all overlap share the latest of their starts, so no other moments need
        // trying; one ending exactly at the point does not hold it.
        const int32_t point = model.candidates[std::size_t(at)].start;
        std::vector<int> holding;
        for (int c : candidatesOfStaffDay) {
            const Assignment& candidate = model.candidates[std::size_t(c)];
            if (candidate.start <= point && point < candidate.end) holding.push_back(c);
        }
        if (holding.size() > 1) cliques.insert(holding);
    }
    return {cliques.begin(), cliques.end()};
}

ShareColumns addShareRows(const Model& model, IntegerProgram& program, const std::vector<std::pair<int, int>>& work, int fixed,
                          double due, int mostSteps) {
    ShareColumns share;
    IntegerProgram::Row steps;
    for (const auto& [column, minutes] : work) steps.terms.push_back({column, double(minutes)});
    share.stepColumn = program.addColumn({0, double(mostSteps), 0, true});
    steps.terms.push_back({share.stepColumn, -double(model.step)});
    // Equality ties the minutes worked to whole steps, so mostSteps caps the work too.
    steps.lower = steps.upper = 0;
    program.addRow(std::move(steps));
    auto differenceAt = [&](int k) { return Model::differenceHours(fixed + k * model.step, due); };
    share.differenceColumn = program.addColumn({0, kUnbounded, 0, false});
    const double perStep = model.step / 60.0;
    program.addRow({{{share.differenceColumn, 1}, {share.stepColumn, -perStep}}, (fixed - due) / 60.0, kUnbounded});
    program.addRow({{{share.differenceColumn, 1}, {share.stepColumn, perStep}}, (due - fixed) / 60.0, kUnbounded});
    if (mostSteps >= 1) {
        // With fixed 0, due 100 and step 30, below is 3: the line runs through steps 3 and 4,
        // cutting off the zero difference a fractional 3.33 steps would otherwise reach. The clamp
        // keeps both points within 0 to mostSteps, and needs mostSteps of at least 1.
        const int below = std::clamp(int(std::floor((due - fixed) / model.step)), 0, mostSteps - 1);
        const double slope = differenceAt(below + 1) - differenceAt(below);
        program.addRow({{{share.differenceColumn, 1}, {share.stepColumn, -slope}}, differenceAt(below) - slope * below, kUnbounded});
    }
    return share;
}

}  // namespace planning::optimisation
