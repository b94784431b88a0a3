// The command line: `tervalonplan [LOCATION]`, plus --help, --version, --init and the hidden
// --make-demo DIR that scripts/run-demo uses.
#pragma once
#include <string>
#include <vector>

namespace shell {

enum class ProgramAction { Run, Help, Version, Init, MakeDemo, Usage };

struct ProgramArgs {
    ProgramAction action = ProgramAction::Run;
    std::string programPath;  // argument 0, as the program was started
    std::string location;     // empty: the default location "TEST"
    std::string demoDirectory;
    std::string problem;      // for Usage: what was wrong with the command line
};

ProgramArgs parseArgs(const std::vector<std::string>& argv);
ProgramArgs parseArgs(int argc, char** argv);

std::string helpText(const std::string& programName);
std::string versionText();

}  // namespace shell
