// The start-up checks of the employee file's and the business file's version tags, with their
// messages.
#pragma once

namespace shell {

constexpr int kEmployeeVersionExitCode = 166;
constexpr int kBusinessVersionExitCode = 467;

// Answers 0, or the exit code to end the program with (166 employee file, 467 business file).
int checkFileVersions();

}  // namespace shell
