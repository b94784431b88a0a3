// The command line: `tervalonplan [LOCATION]`, plus --help, --version, --init, --make-demo DIR
// (a data set to try the program on; scripts/run-demo uses it), and the modes that need no
// terminal:
//   --export ical|csv [--week DATE] [--employee CODE] [--split DIR] [LOCATION...]
//   --verify [--all [--week DATE]] LOCATION
#pragma once
#include <string>
#include <vector>

namespace shell {

enum class ProgramAction { Run, Help, Version, Init, MakeDemo, Export, Verify, Usage };

struct ProgramArgs {
    ProgramAction action = ProgramAction::Run;
    std::string programPath;  // argument 0, as the program was started
    std::string location;     // empty: the default location "TEST"
    std::string demoDirectory;
    std::string problem;      // for Usage: what was wrong with the command line

    // Export and Verify.
    std::string exportFormat;            // "ical" or "csv"
    std::string week;                    // --week DATE as typed; empty: not given
    int employeeCode = 0;                // --employee CODE; 0: every employee
    std::string splitDirectory;          // --split DIR: one calendar per employee there
    bool verifyAll = false;              // --all: the other locations of the week too
    std::vector<std::string> locations;  // every LOCATION given
};

ProgramArgs parseArgs(const std::vector<std::string>& argv);
ProgramArgs parseArgs(int argc, char** argv);

std::string helpText(const std::string& programName);
std::string versionText();

}  // namespace shell
