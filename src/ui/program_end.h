// The two ways out of a running command: the abort to the main menu, and ending the program
// with an exit code through the exit path the shell installs.
#pragma once
#include <functional>

namespace ui {

// Thrown to return to the main loop's recovery point; only the main loop catches it. It is a
// type of its own, not a std::exception, so that a catch of std::exception on the way does
// not swallow it.
struct AbortToMainMenu {};

// Ends the program with an exit code. The shell installs its exit handler here (it writes the
// crash report and hands the system status 0). The installed function must not return; the
// default calls std::exit.
using ProgramEnder = std::function<void(int code)>;
void setProgramEnder(ProgramEnder ender);
[[noreturn]] void endProgram(int code);

// A long command installs an abort hook that closes (and deletes) its half-written work files
// when the user aborts to the main menu.
using AbortHook = std::function<void()>;
void setAbortHook(AbortHook hook);
const AbortHook& abortHook();

// Installs a hook for a scope and puts the previous one back, also while an abort unwinds.
class AbortHookScope {
public:
    explicit AbortHookScope(AbortHook hook);
    ~AbortHookScope();
    AbortHookScope(const AbortHookScope&) = delete;
    AbortHookScope& operator=(const AbortHookScope&) = delete;

private:
    AbortHook saved_;
};

// Runs the abort hook (once: it is taken out before it runs, so a failure inside it cannot
// run it again) and throws AbortToMainMenu.
[[noreturn]] void abortToMainMenu();

}  // namespace ui
