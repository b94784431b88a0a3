#include "planning/optimiser_solver.h"

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace planning {

namespace {

struct ProblemDeleter {
    void operator()(glp_prob* problem) const { glp_delete_prob(problem); }
};

struct SearchState {
    const SolveProgress* progress = nullptr;
    const std::vector<double>* start = nullptr;
    bool startGiven = false;
    bool maximise = false;
    bool stopped = false;
    bool boundKnown = false;
    double bound = 0;
};

double objectiveOf(const IntegerProgram& program, const std::vector<double>& values) {
    double objective = 0;
    for (std::size_t j = 0; j < program.columns.size(); ++j) objective += program.columns[j].cost * values[j];
    return objective;
}

void searchCallback(glp_tree* tree, void* info) {
    SearchState& state = *static_cast<SearchState*>(info);
    glp_prob* problem = glp_ios_get_prob(tree);
    const int reason = glp_ios_reason(tree);
    if (reason == GLP_IHEUR && !state.startGiven && !state.start->empty()) {
        state.startGiven = true;
        std::vector<double> x(state.start->size() + 1);
        std::copy(state.start->begin(), state.start->end(), x.begin() + 1);
        glp_ios_heur_sol(tree, x.data());
    }
    if (const int best = glp_ios_best_node(tree); best != 0) {
        state.bound = glp_ios_node_bound(tree, best);
        state.boundKnown = true;
    }
    const bool found = glp_mip_status(problem) == GLP_FEAS || glp_mip_status(problem) == GLP_OPT;
    const double objective = found ? glp_mip_obj_val(problem) : 0;
    if (*state.progress && (*state.progress)(found, objective, state.boundKnown ? state.bound : objective)) {
        state.stopped = true;
        glp_ios_terminate(tree);
    }
}

}  // namespace

SolveOutcome solveIntegerProgram(const IntegerProgram& program, int budgetMs, const std::vector<double>& start,
                                 const SolveProgress& progress) {
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
    glp_prob* p = problem.get();
    glp_term_out(GLP_OFF);  // the cut generators print despite msg_lev
    glp_set_obj_dir(p, program.maximise ? GLP_MAX : GLP_MIN);
    const int columnCount = static_cast<int>(program.columns.size());
    const int rowCount = static_cast<int>(program.rows.size());
    SolveOutcome outcome;
    if (columnCount == 0) {
        outcome.found = outcome.proven = true;
        return outcome;
    }
    glp_add_cols(p, columnCount);
    for (int j = 0; j < columnCount; ++j) {
        const IntegerProgram::Column& column = program.columns[static_cast<std::size_t>(j)];
        const bool upper = std::isfinite(column.upper);
        const int type = !upper ? GLP_LO : column.lower == column.upper ? GLP_FX : GLP_DB;
        glp_set_col_bnds(p, j + 1, type, column.lower, upper ? column.upper : 0);
        glp_set_col_kind(p, j + 1, column.integer ? (column.lower == 0 && column.upper == 1 ? GLP_BV : GLP_IV) : GLP_CV);
        glp_set_obj_coef(p, j + 1, column.cost);
    }
    if (rowCount > 0) glp_add_rows(p, rowCount);
    std::vector<int> rowIndex{0}, columnIndex{0};
    std::vector<double> coefficients{0};
    for (int i = 0; i < rowCount; ++i) {
        const IntegerProgram::Row& row = program.rows[static_cast<std::size_t>(i)];
        const bool lower = std::isfinite(row.lower), upper = std::isfinite(row.upper);
        const int type = lower && upper ? (row.lower == row.upper ? GLP_FX : GLP_DB) : lower ? GLP_LO : upper ? GLP_UP : GLP_FR;
        glp_set_row_bnds(p, i + 1, type, lower ? row.lower : 0, upper ? row.upper : 0);
        for (const auto& [column, coefficient] : row.terms) {
            rowIndex.push_back(i + 1);
            columnIndex.push_back(column + 1);
            coefficients.push_back(coefficient);
        }
    }
    glp_load_matrix(p, static_cast<int>(coefficients.size()) - 1, rowIndex.data(), columnIndex.data(), coefficients.data());

    auto remainingMs = [&] {
        const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        return std::max<int>(1, budgetMs - static_cast<int>(used.count()));
    };
    // The relaxation first, without presolving, so that the start solution can be handed to the
    // search in the columns' own numbering.
    glp_smcp simplex;
    glp_init_smcp(&simplex);
    simplex.msg_lev = GLP_MSG_OFF;
    simplex.tm_lim = remainingMs();
    const int lpStatus = glp_simplex(p, &simplex);
    if (lpStatus != 0 || glp_get_status(p) != GLP_OPT) {
        // Out of time before the relaxation was solved (the rows themselves can always be met by
        // the start solution): the start is the best there is.
        outcome.stopped = lpStatus == GLP_ETMLIM;
        if (!start.empty()) {
            outcome.found = true;
            outcome.values = start;
            outcome.objective = objectiveOf(program, start);
        }
        outcome.bound = program.maximise ? kUnbounded : -kUnbounded;
        return outcome;
    }
    SearchState state;
    state.progress = &progress;
    state.start = &start;
    state.maximise = program.maximise;
    state.bound = glp_get_obj_val(p);
    state.boundKnown = true;

    glp_iocp search;
    glp_init_iocp(&search);
    search.msg_lev = GLP_MSG_OFF;
    search.presolve = GLP_OFF;
    search.tm_lim = remainingMs();
    search.mip_gap = 0;
    search.gmi_cuts = GLP_ON;
    search.mir_cuts = GLP_ON;
    search.cov_cuts = GLP_ON;
    search.clq_cuts = GLP_ON;
    search.cb_func = searchCallback;
    search.cb_info = &state;
    const int mipResult = glp_intopt(p, &search);
    const int status = glp_mip_status(p);
    outcome.found = status == GLP_OPT || status == GLP_FEAS;
    outcome.proven = mipResult == 0 && status == GLP_OPT;
    outcome.stopped = state.stopped || mipResult == GLP_ETMLIM || mipResult == GLP_ESTOP;
    if (outcome.found) {
        outcome.objective = glp_mip_obj_val(p);
        outcome.values.resize(static_cast<std::size_t>(columnCount));
        for (int j = 0; j < columnCount; ++j) outcome.values[static_cast<std::size_t>(j)] = glp_mip_col_val(p, j + 1);
    } else if (!start.empty()) {
        outcome.found = true;
        outcome.values = start;
        outcome.objective = objectiveOf(program, start);
    }
    // A search stopped before it took the start solution may hold a worse one of its own.
    if (!start.empty() && !outcome.proven) {
        const double startObjective = objectiveOf(program, start);
        const bool startBetter = program.maximise ? startObjective > outcome.objective : startObjective < outcome.objective;
        if (startBetter) {
            outcome.values = start;
            outcome.objective = startObjective;
        }
    }
    outcome.bound = outcome.proven ? outcome.objective : state.bound;
    return outcome;
}

}  // namespace planning
