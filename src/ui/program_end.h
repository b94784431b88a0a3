// The two ways out of a running command: the abort to the main menu, and ending the program
// with an exit code; both unwind to a catch in the shell.
#pragma once
#include <cstdint>
#include <functional>

namespace ui {

// Thrown to return to the main loop's recovery point; only the main loop catches it. It is a
// type of its own, not a std::exception, so that a catch of std::exception on the way does
// not swallow it.
struct AbortToMainMenu {};

// Thrown by endProgram (and the shell's own endings) to unwind to the screen program's run,
// which runs its exit handler with the code (the crash report, status 0 to the system). No
// std::exception, like the abort, so no catch on the way takes it for an error.
struct ProgramEnd {
    int code;
    uint32_t errorAddress = 0;  // the exit report's address; 0: the failing file operation's
};

// Ends the program with an exit code: throws ProgramEnd. Only what runs inside the screen
// program's run calls it (the file error window, the dialogs' memory stop, the pack).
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
