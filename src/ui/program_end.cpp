/*
 * Leaves a running command by throwing, with the one current abort hook kept in the run state.
 */
#include "ui/program_end.h"

#include <utility>

#include "ui/run_state.h"

namespace ui {

namespace {
AbortHook& installedAbortHook() { return runState().abortHook; }
}  // namespace

void endProgram(int code) { throw ProgramEnd{code}; }

void setAbortHook(AbortHook hook) { installedAbortHook() = std::move(hook); }
const AbortHook& abortHook() { return installedAbortHook(); }

AbortHookScope::AbortHookScope(AbortHook hook) : saved_(std::move(installedAbortHook())) {
    installedAbortHook() = std::move(hook);
}

AbortHookScope::~AbortHookScope() { installedAbortHook() = std::move(saved_); }

void abortToMainMenu() {
    AbortHook hook = std::move(installedAbortHook());
    // A moved-from std::function has an unspecified value, so without this reset the hook might
    // still be callable while it runs.
    installedAbortHook() = nullptr;
    if (hook) hook();
    throw AbortToMainMenu{};
}

}  // namespace ui
