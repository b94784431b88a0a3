// A small integer program (columns with bounds and costs, rows of terms between bounds) and its
// solution by the COIN-OR branch and cut under a time budget, with a start solution, progress and
// a stop test. The optimiser builds its stages on it; nothing here knows the records.
#pragma once
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace planning {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct IntegerProgram {
    struct Column {
        double lower = 0, upper = 1, cost = 0;
        bool integer = true;
    };
    struct Row {
        std::vector<std::pair<int, double>> terms;  // column index, coefficient
        double lower = -kUnbounded, upper = kUnbounded;
    };
    bool maximise = false;
    // The relaxation solved by the primal simplex before the search: far faster than the dual
    // on a program whose start is already near its best (the lines with the hours settled).
    bool primalFirst = false;
    // Only solutions better than this are searched for: a search that finds none has proven that
    // none exists.
    double cutoff = kUnbounded;  // none while not finite
    // One of many small programs solved one after another: the search without the solver's
    // heuristics, with one round of cuts and without strong branching proves them in about half
    // the time.
    bool small = false;
    // Whether any solution within the cutoff exists, asked of a program with few columns left
    // free: the search with one pass of the solver's feasibility pump (its other heuristics only
    // slow the proof where there is none) and one round of cuts.
    bool feasibilityOnly = false;
    std::vector<Column> columns;
    std::vector<Row> rows;

    int addColumn(Column column) {
        columns.push_back(column);
        return static_cast<int>(columns.size()) - 1;
    }
    void addRow(Row row) { rows.push_back(std::move(row)); }
};

struct SolveOutcome {
    bool found = false;    // values hold a solution meeting every row
    bool proven = false;   // and no better one exists
    bool stopped = false;  // the stop test or the budget ended the search
    bool searchedAll = false;  // the search ended by itself: proven, or none better than the cutoff
    double objective = 0;
    double bound = 0;      // no solution is better than this
    std::vector<double> values;
};

// Called now and then during the search with the best objective found (when found) and the
// bound; true stops the search.
using SolveProgress = std::function<bool(bool found, double objective, double bound)>;

// start, when not empty, is a solution the search begins from (it must meet every row).
SolveOutcome solveIntegerProgram(const IntegerProgram& program, int budgetMs, const std::vector<double>& start,
                                 const SolveProgress& progress);

// The relaxation alone (every column continuous): its best objective, which no solution of the
// program betters, and the values that reach it; from start's values when given (they must meet
// every row). Not solved when the budget ran out first or the relaxation has no solution.
struct RelaxationOutcome {
    bool solved = false;
    double objective = 0;
    std::vector<double> values;
    // Per column, its reduced cost: how fast the objective changes as the column rises, the
    // others following within the rows. Minimised, it is never negative for a column at its
    // lower bound nor positive at its upper one (maximised, the other way round).
    std::vector<double> reducedCosts;
};
RelaxationOutcome solveRelaxation(const IntegerProgram& program, int budgetMs, const std::vector<double>& start);

}  // namespace planning
