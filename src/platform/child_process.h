// Running another program in the foreground of the terminal this program holds (the command
// shell, the holiday program), and what the running program knows of its own place.
#pragma once
#include <string>
#include <vector>

namespace platform {

// A result above 255 means the child never ran: kNotStarted + the errno of the failed start.
constexpr int kNotStarted = 256;

struct ChildRun {
    // 0 to 255: the child's exit status, or 128 + the signal's number when a signal ended it.
    int result = kNotStarted;
    // The child's working directory as last seen while it ran, ending in '/'; empty when it
    // was never seen. A process's directory is its own on Linux, so this is how a directory
    // change made in a shell reaches the program afterwards.
    std::string lastDirectory;
};

// Runs path (a name without '/' is looked for along PATH) with the arguments (argv[0] first) and exactly the environment strings given
// (each "NAME=value"), and waits for it to end. Meanwhile this process ignores SIGINT and
// SIGQUIT, which the child receives with their default actions, as system() does; the child's
// working directory is looked at every pollMs. Afterwards this process's group is made the
// terminal's foreground group again, should the child have left another one there.
ChildRun runChild(const std::string& path, const std::vector<std::string>& argv,
                  const std::vector<std::string>& environment, int pollMs = 50);

// The process's environment strings, in their order.
std::vector<std::string> environmentStrings();

// The directory of the running program's file, ending in '/'; empty when it cannot be told.
std::string executableDirectory();

// Makes path the current directory; false (errno kept) when it cannot be.
bool changeDirectory(const std::string& path);

// An existing regular file that this process may run.
bool isRunnableFile(const std::string& path);

}  // namespace platform
