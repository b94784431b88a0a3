// The command line: `tervalonplan [LOCATION]`, plus --help, --version, --init, --make-demo DIR
// (a data set to try the program on; scripts/run-demo uses it), and the modes that need no
// terminal:
//   --export ical|csv [--week DATE] [--employee CODE] [--split DIR] [LOCATION...]
//   --verify [--all [--week DATE]] [--json] LOCATION
//   --candidates LOCATION LINE [--day 1-7] [--json], --hours [--week DATE] [--json] [LOCATION...]
//   --optimise [--all] [--dry-run] [--budget MS] [--json] LOCATION
#pragma once
#include <string>
#include <vector>

namespace shell {

enum class ProgramAction { Run, Help, Version, Init, MakeDemo, Export, Verify, Candidates, Hours, Optimise, CopyWeek, Usage };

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

    // Candidates and Hours (and --json for Verify).
    int candidateLine = 0;               // --candidates LOCATION LINE: 1..60
    int candidateDay = 0;                // --day 1-7; 0: every day the line has times on
    int copyWeeks = 1;                   // --copy-week LOCATION [--weeks N]: 1..10
    bool json = false;                   // --json: one JSON document instead of lines

    // Optimise (--all is verifyAll: the other locations of the week are optimised too).
    bool dryRun = false;                 // --dry-run: report only, save nothing
    int budgetMs = 2000;                 // --budget MS
};

ProgramArgs parseArgs(const std::vector<std::string>& argv);
ProgramArgs parseArgs(int argc, char** argv);

std::string helpText(const std::string& programName);
std::string versionText();

}  // namespace shell
