#include "planning/optimiser_solver.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace planning {

namespace {

double objectiveOf(const IntegerProgram& program, const std::vector<double>& values) {
    double objective = 0;
    for (std::size_t j = 0; j < program.columns.size(); ++j) objective += program.columns[j].cost * values[j];
    return objective;
}

// Asks the caller at each node and each new solution whether to go on. The solver copies its
// handler, so what it learns lives in a state the copies share.
struct SearchState {
    const SolveProgress* progress = nullptr;
    bool maximise = false;
    bool stopped = false;
};

class StopHandler : public CbcEventHandler {
public:
    explicit StopHandler(SearchState* state) : state_(state) {}
    CbcEventHandler* clone() const override { return new StopHandler(*this); }
    CbcAction event(CbcEvent whichEvent) override {
        if (whichEvent != node && whichEvent != solution && whichEvent != heuristicSolution && whichEvent != treeStatus)
            return noAction;
        if (state_->stopped) return stop;
        const CbcModel* m = getModel();
        const bool found = m->bestSolution() != nullptr;
        // The solver minimises; a maximised program has its costs negated.
        const double sign = state_->maximise ? -1 : 1;
        const double objective = found ? sign * m->getObjValue() : 0;
        const double bound = sign * m->getBestPossibleObjValue();
        if (*state_->progress && (*state_->progress)(found, objective, bound)) {
            state_->stopped = true;
            return stop;
        }
        return noAction;
    }

private:
    SearchState* state_;
};

constexpr int kLargeProgram = 5000;  // columns

bool meetsEveryRow(const IntegerProgram& program, const std::vector<double>& values) {
    constexpr double kTolerance = 1e-6;
    for (std::size_t j = 0; j < program.columns.size(); ++j) {
        const IntegerProgram::Column& column = program.columns[j];
        if (values[j] < column.lower - kTolerance || values[j] > column.upper + kTolerance) return false;
    }
    for (const IntegerProgram::Row& row : program.rows) {
        double sum = 0, size = 1;
        for (const auto& [column, coefficient] : row.terms) {
            sum += coefficient * values[static_cast<std::size_t>(column)];
            size += std::abs(coefficient * values[static_cast<std::size_t>(column)]);
        }
        if (sum < row.lower - kTolerance * size || sum > row.upper + kTolerance * size) return false;
    }
    return true;
}

// The program as the solver holds it: minimised (a maximised program's costs negated), its
// integer columns marked.
void loadProgram(const IntegerProgram& program, OsiClpSolverInterface& solver) {
    const int columnCount = static_cast<int>(program.columns.size());
    const double sign = program.maximise ? -1 : 1;
    std::vector<double> columnLower, columnUpper, cost, rowLower, rowUpper;
    for (const IntegerProgram::Column& column : program.columns) {
        columnLower.push_back(column.lower);
        columnUpper.push_back(std::isfinite(column.upper) ? column.upper : COIN_DBL_MAX);
        cost.push_back(sign * column.cost);
    }
    // The matrix from its entries at once: a row appended at a time costs a copy of the rows so far.
    std::vector<int> rowOf, columnOf;
    std::vector<double> coefficients;
    for (std::size_t i = 0; i < program.rows.size(); ++i) {
        const IntegerProgram::Row& row = program.rows[i];
        for (const auto& [column, coefficient] : row.terms) {
            rowOf.push_back(static_cast<int>(i));
            columnOf.push_back(column);
            coefficients.push_back(coefficient);
        }
        rowLower.push_back(std::isfinite(row.lower) ? row.lower : -COIN_DBL_MAX);
        rowUpper.push_back(std::isfinite(row.upper) ? row.upper : COIN_DBL_MAX);
    }
    CoinPackedMatrix matrix(false, rowOf.data(), columnOf.data(), coefficients.data(), static_cast<CoinBigIndex>(coefficients.size()));
    matrix.setDimensions(static_cast<int>(program.rows.size()), columnCount);
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(matrix, columnLower.data(), columnUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
    for (int j = 0; j < columnCount; ++j)
        if (program.columns[static_cast<std::size_t>(j)].integer) solver.setInteger(j);
}

}  // namespace

SolveOutcome solveIntegerProgram(const IntegerProgram& program, int budgetMs, const std::vector<double>& start,
                                 const SolveProgress& progress) {
    const int columnCount = static_cast<int>(program.columns.size());
    SolveOutcome outcome;
    if (columnCount == 0) {
        outcome.found = outcome.proven = true;
        return outcome;
    }
    const double sign = program.maximise ? -1 : 1;
    OsiClpSolverInterface solver;
    loadProgram(program, solver);

    CbcModel model(solver);
    CbcSolverUsefulData data;
    CbcMain0(model, data);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    SearchState state{&progress, program.maximise, false};
    StopHandler handler(&state);
    model.passInEventHandler(&handler);
    if (!start.empty()) {
        std::vector<std::pair<std::string, double>> mipStart;
        for (int j = 0; j < columnCount; ++j) mipStart.push_back({solver.getColName(j), start[static_cast<std::size_t>(j)]});
        model.setMIPStart(mipStart);
    }
    // The branch and cut as the solver's own program sets it up (its cuts and heuristics), without
    // preprocessing: a search stopped from the event handler after preprocessing crashes in
    // undoing it.
    const std::string seconds = std::to_string(std::max(0.001, budgetMs / 1000.0));
    std::vector<const char*> arguments{"optimiser", "-log", "0", "-slog", "0", "-sec", seconds.c_str(), "-ratio", "0", "-allow", "0", "-preprocess", "off"};
    char cutoff[32];
    std::snprintf(cutoff, sizeof cutoff, "%.17g", sign * program.cutoff);
    if (std::isfinite(program.cutoff)) arguments.insert(arguments.end(), {"-cutoff", cutoff});
    if (program.primalFirst) arguments.push_back("-primalS");
    if (program.small) arguments.insert(arguments.end(), {"-heur", "off", "-passC", "1", "-strong", "0"});
    if (program.feasibilityOnly) arguments.insert(arguments.end(), {"-heur", "off", "-feas", "on", "-passF", "1", "-passC", "1"});
    // The solver does not stop for the budget in its rounds of cuts at the root nor in its
    // feasibility pump, which take seconds on a large week: one round there, and no pump.
    if (columnCount > kLargeProgram) arguments.insert(arguments.end(), {"-passC", "1", "-feas", "off"});
    arguments.insert(arguments.end(), {"-solve", "-quit"});
    CbcMain1(static_cast<int>(arguments.size()), arguments.data(), model, [](CbcModel*, int) { return 0; }, data);

    const double* best = model.bestSolution();
    bool rejected = false;
    outcome.found = best != nullptr;
    outcome.proven = outcome.found && model.isProvenOptimal() && !state.stopped;
    outcome.stopped = state.stopped || model.isSecondsLimitReached() || (!outcome.proven && model.status() == 1);
    outcome.searchedAll = !outcome.stopped && (outcome.proven || model.isProvenInfeasible());
    if (outcome.found) {
        outcome.values.assign(best, best + columnCount);
        for (int j = 0; j < columnCount; ++j)
            if (program.columns[static_cast<std::size_t>(j)].integer) outcome.values[static_cast<std::size_t>(j)] = std::round(outcome.values[static_cast<std::size_t>(j)]);
        outcome.objective = objectiveOf(program, outcome.values);
        // What the caller builds on must meet every row: a solution that does not, rounded or
        // as the solver left it (it can leave one after a stop), is not taken, nor its bound.
        if (!meetsEveryRow(program, outcome.values)) {
            outcome.found = outcome.proven = false;
            outcome.values.clear();
            rejected = true;
        }
    }
    if (!start.empty() && !outcome.proven) {
        const double startObjective = objectiveOf(program, start);
        const bool startBetter = !outcome.found || (program.maximise ? startObjective > outcome.objective : startObjective < outcome.objective);
        if (startBetter) {
            outcome.found = true;
            outcome.values = start;
            outcome.objective = startObjective;
        }
    }
    outcome.bound = outcome.proven ? outcome.objective
                    : rejected     ? (program.maximise ? kUnbounded : -kUnbounded)
                                   : sign * model.getBestPossibleObjValue();
    return outcome;
}

RelaxationOutcome solveRelaxation(const IntegerProgram& program, int budgetMs, const std::vector<double>& start) {
    RelaxationOutcome outcome;
    if (program.columns.empty()) {
        outcome.solved = true;
        return outcome;
    }
    OsiClpSolverInterface solver;
    loadProgram(program, solver);
    ClpSimplex& simplex = *solver.getModelPtr();
    simplex.setLogLevel(0);
    simplex.setMaximumSeconds(std::max(0.001, budgetMs / 1000.0));
    if (!start.empty()) {
        // From the start's values: a feasible point, which spares the simplex its first phase.
        std::vector<double> values(start);
        simplex.setColSolution(values.data());
        simplex.primal(1);
    } else if (program.primalFirst) {
        simplex.primal();
    } else {
        simplex.dual();
    }
    if (!simplex.isProvenOptimal()) return outcome;
    outcome.solved = true;
    const double* values = simplex.getColSolution();
    outcome.values.assign(values, values + program.columns.size());
    // The solver minimises: a maximised program's reduced costs have their sign changed back.
    const double* reduced = simplex.dualColumnSolution();
    const double sign = program.maximise ? -1 : 1;
    for (std::size_t j = 0; j < program.columns.size(); ++j) outcome.reducedCosts.push_back(sign * reduced[j]);
    outcome.objective = objectiveOf(program, outcome.values);
    return outcome;
}

}  // namespace planning
