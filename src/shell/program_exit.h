// "Program exit": the dialogue that Quit, Esc on the menu bar and Alt-X in a view lead to.
#pragma once
namespace shell {

enum class ExitAnswer { ReturnToProgram, EndWithoutSaving, EndAfterSaving };

// Runs the dialogue; the main loop ends unless the answer is ReturnToProgram. Y saves the
// location (false from the save: not saved, back to the program); an ending asks to save the
// macros when they differ from the macro file.
ExitAnswer programExit();

}  // namespace shell
