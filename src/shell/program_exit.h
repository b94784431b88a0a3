// "Program exit": the dialogue that Quit, Esc on the menu bar and Alt-X in a view lead to.
#pragma once
#include <functional>

namespace shell {

enum class ExitAnswer { ReturnToProgram, EndWithoutSaving, EndAfterSaving };

struct ProgramExitHooks {
    std::function<bool()> saveLocation;     // the location save (sharing mode 18, record 0); false: not saved
    std::function<bool()> macrosChanged;    // the macro table differs from the macro file
    std::function<void()> askToSaveMacros;  // "Save new macros? (Y/N)" and its writing
};
ProgramExitHooks& programExitHooks();

// Runs the dialogue; the main loop ends unless the answer is ReturnToProgram.
ExitAnswer programExit();

}  // namespace shell
