// Stepping aside for another program and coming back: the command shell (command 32, F9) and
// the holiday maintenance program (command 33). The screen, help and the macro support are
// taken down, the terminal is handed to the child, and everything is brought back when it ends.
// Linux needs no swapping of the program's memory: the child always runs beside the program,
// whatever swap drive the business record names.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "external/environment_copy.h"

namespace external {

inline constexpr const char* kHolidayProgram = "FESTLIST.EXE";
// What the shell's prompt says, and what a copy of the program started inside it refuses to
// run under (exit code 254).
inline constexpr const char* kShellPrompt = "Type EXIT to return...$P$G";
// The same words for the shells of Linux, whose PS1 expands $PWD.
inline constexpr const char* kShellPs1 = "Type EXIT to return...$PWD> ";
inline constexpr const char* kShellBanner = "Type EXIT to return to Tervalonplan";

inline constexpr const char* kNotFoundMessage = "Could not find FESTLIST.EXE...Press <Esc>";
inline constexpr const char* kLockedMessage = "Network lock on FESTLIST.EXE..Press <Esc>";
inline constexpr const char* kNoScreenMessage = "Cannot run shell.....Press <Esc>";
inline constexpr const char* kFailedMessage = "Error in shell execution......Press <Esc>";

// Empty: the command shell; kHolidayProgram: the holiday maintenance program. Returns when the
// child has ended and the screen is back.
void runExternal(const std::string& program);

// The shell to run: COMSPEC when set, else SHELL, else /bin/sh (empty values count as unset).
std::string shellProgram(EnvironmentCopy& environment);

// The holiday program in the first of the directories (each ending in '/') that holds it,
// as FESTLIST.EXE or festlist, whatever the letter case.
std::optional<std::string> findHolidayProgram(const std::vector<std::string>& directories);
// Where it is looked for: the current directory, the data directory, then beside the program.
std::vector<std::string> holidayProgramDirectories();

// The running program's path as it was started (argv[0]); its directory is where the holiday
// program is looked for last. A name without a directory stands for the program's real file.
void setProgramPath(const std::string& path);

}  // namespace external
