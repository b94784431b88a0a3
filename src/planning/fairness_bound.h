// A floor under the fairness goal that holds whatever the relaxation says: the least sum of the
// differences between the employees' hours and their dues that any schedule can reach, from the
// few lines there are to give and the hours each one can take at all.
#pragma once
#include <span>

namespace planning {

// One employee as the bound sees them, in minutes: what they lack of their due once their
// bookings elsewhere are counted (negative when those already pass it), and the most the
// schedule being made can give them.
struct FairnessTarget {
    double wanted = 0;
    int most = 0;
};

// The least sum over the employees of |wanted - given|, in minutes, when the minutes given add up
// to between placedLeast and placedMost, no one gets more than their most, and at most `workers`
// of them get any.
double leastDifferences(std::span<const FairnessTarget> targets, double placedLeast, double placedMost, int workers);

}  // namespace planning
