#include "planning/fairness_bound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace planning {

// Why this is a floor. Give each employee e the minutes h_e, 0 <= h_e <= m_e (their most), and
// let a_e be what they lack. Split a_e into the part the schedule can reach, b_e = clamp(a_e, 0,
// m_e), and the rest r_e = |a_e - b_e|, which no schedule removes:
//   a_e < 0:           |a_e - h_e| = -a_e + h_e        = r_e + |b_e - h_e|  (b_e = 0)
//   0 <= a_e <= m_e:   r_e = 0, b_e = a_e
//   a_e > m_e:         |a_e - h_e| = a_e - m_e + m_e - h_e = r_e + |b_e - h_e|  (h_e <= m_e = b_e)
// so the sum is R + sum_e |b_e - h_e| with R the sum of the r_e. Let S be those given any
// minutes (|S| <= workers) and W the minutes given (placedLeast <= W <= placedMost). Those
// outside S add b_e each; for those in S the triangle inequality gives
// sum_S |b_e - h_e| >= |B_S - W|, B_S the sum of their b_e. With B the sum of every b_e:
//   sum >= R + (B - B_S) + |B_S - W|,
// which, for a fixed W, falls as B_S grows towards W and stays at R + B - W beyond it; B_S is at
// most T, the sum of the `workers` largest b_e, so the sum is at least R + B + W - 2 min(W, T).
// That falls with W up to T and rises after it: its least over the W allowed is at W = T
// clamped to [placedLeast, placedMost].
double leastDifferences(std::span<const FairnessTarget> targets, double placedLeast, double placedMost, int workers) {
    double unavoidable = 0, reachable = 0;
    std::vector<double> parts;
    for (const FairnessTarget& target : targets) {
        const double part = std::clamp(target.wanted, 0.0, double(std::max(0, target.most)));
        unavoidable += std::abs(target.wanted - part);
        reachable += part;
        parts.push_back(part);
    }
    const auto taken = static_cast<std::size_t>(std::clamp(workers, 0, int(parts.size())));
    std::partial_sort(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(taken), parts.end(), std::greater<>());
    double top = 0;
    for (std::size_t i = 0; i < taken; ++i) top += parts[i];
    const double placed = std::clamp(top, placedLeast, std::max(placedLeast, placedMost));
    return std::max(0.0, unavoidable + reachable + placed - 2 * std::min(placed, top));
}

}  // namespace planning
