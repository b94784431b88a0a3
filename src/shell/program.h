// The whole program on any back-end: start-up, the main loop and every ending. main() runs it
// on the terminal; the tests run it on the headless back-end in a thread of their own.
#pragma once
#include <functional>
#include <string>

#include "cli/program_args.h"
#include "terminal/backend.h"

namespace shell {

struct ProgramOutcome {
    int exitCode = 0;       // why the program ended (the process status is 0 whatever it is)
    uint32_t address = 0;   // the error address reported
    std::string report;     // what is written on standard output once the screen is restored
    bool restoreScreen = true;  // false for 254: the program had not taken the screen over
};

// Ends the program with an exit code: throws ui::ProgramEnd for runProgram to catch.
[[noreturn]] void endWithCode(int code, uint32_t errorAddress = 0);

// Gets the back-end the program draws on; called once, when the program first needs the
// screen or the keyboard (an ending before that never takes the terminal over). A provider
// that cannot give one throws BackendUnavailable, whose reason becomes the report.
using BackendProvider = std::function<kit::Backend&()>;
struct BackendUnavailable {
    std::string reason;
};

ProgramOutcome runProgram(const ProgramArgs& args, const BackendProvider& backend);
inline ProgramOutcome runProgram(const ProgramArgs& args, kit::Backend& backend) {
    return runProgram(args, [&backend]() -> kit::Backend& { return backend; });
}

// The exit handler of an ordinary ending: the report, and TERVA.CRS for a crash report.
ProgramOutcome exitHandler(int code, uint32_t errorAddress);

}  // namespace shell
