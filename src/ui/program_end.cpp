/*
 * Holds the function that ends the program and the abort hook in force, and runs them when a
 * command must be left early.
 */
#include "ui/program_end.h"

#include <cstdlib>
#include <utility>

#include "ui/run_state.h"

namespace ui {

namespace {
ProgramEnder& ender() {
    // Kept outside RunState, so resetState() leaves the installed ender in place.
    static ProgramEnder instance;
    return instance;
}
AbortHook& installedAbortHook() { return runState().abortHook; }
}  // namespace

void setProgramEnder(ProgramEnder e) { ender() = std::move(e); }

void endProgram(int code) {
    if (ender()) ender()(code);
    // The ender must not return; if it does, or none is installed, end here.
    std::exit(code);
}

void setAbortHook(AbortHook hook) { installedAbortHook() = std::move(hook); }
const AbortHook& abortHook() { return installedAbortHook(); }

AbortHookScope::AbortHookScope(AbortHook hook) : saved_(std::move(installedAbortHook())) {
    installedAbortHook() = std::move(hook);
}

AbortHookScope::~AbortHookScope() { installedAbortHook() = std::move(saved_); }

void abortToMainMenu() {
    AbortHook hook = std::move(installedAbortHook());
    // A moved-from std::function has no guaranteed value, so the slot is emptied explicitly before
    // the hook runs.
    installedAbortHook() = nullptr;
    if (hook) hook();
    throw AbortToMainMenu{};
}

}  // namespace ui
