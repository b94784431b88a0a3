// tervalonplan [LOCATION] | --help | --version | --init | --export ... | --verify ...
#include <cstdio>
#include <iostream>
#include <string>

#include "files/employee_pack.h"
#include "terminal/terminal_backend.h"
#include "cli/command_line_modes.h"
#include "cli/planning_modes.h"
#include "store/default_business.h"
#include "cli/demo_data.h"
#include "shell/exit_report.h"
#include "shell/fatal_endings.h"
#include "shell/program.h"
#include "cli/program_args.h"
#include "cli/version.h"
#include "ui/file_error_handler.h"

namespace {

void restoreTerminalForEnding() { kit::restoreTerminal(); }
uint32_t readFileOperationAddress() { return ui::fileOperationAddress(); }

// Runs the interactive program and prints its report afterwards. The terminal pointer lives
// outside the lambda, so the reference handed to runProgram stays valid until that call returns.
int runOnTerminal(const shell::ProgramArgs& args) {
    // Both hooks are registered before the endings are installed, so an ending that comes early
    // already finds them.
    shell::setTerminalRestorer(restoreTerminalForEnding);
    shell::setFileOperationAddressReader(readFileOperationAddress);
    shell::installFatalEndings();
    // The terminal is taken over only when the program first draws or reads a key.
    std::unique_ptr<kit::TerminalBackend> terminal;
    std::string programName = args.programPath.empty() ? "tervalonplan" : args.programPath;
    shell::ProgramOutcome outcome = shell::runProgram(args, [&]() -> kit::Backend& {
        std::string error;
        terminal = kit::TerminalBackend::open(error);
        // A failed open leaves a null pointer and its reason in error. The lambda has to return a
        // reference, so the failure can leave it only as an exception.
        if (!terminal) throw shell::BackendUnavailable{programName + ": " + error};
        return *terminal;
    });
    // This has to come before the report is printed, or the text would go to a terminal still
    // taken over. If none was opened, the reset does nothing.
    terminal.reset();  // gives the terminal back as it was found
    std::string report = outcome.report;
    // An empty report stays empty and prints nothing; "Done" becomes "Done\n", so the shell prompt
    // starts on its own line.
    if (!report.empty() && report.back() != '\n') report += '\n';
    std::fputs(report.c_str(), stdout);
    // Flushed so that the report comes out ahead of the message on stderr when both go to the same
    // place.
    std::fflush(stdout);
    if (outcome.exitCode == shell::exit_code::NoBusinessFile) {
        // Where it was looked for, and the way out, for someone setting up a data directory.
        const std::string directory = shell::dataDirectoryFromEnvironment();
        std::fprintf(stderr, "%s: no TERVA.BUS in %s (TERVA names the data directory; '%s --init' writes a default one)\n",
                     programName.c_str(), directory.c_str(), programName.c_str());
    }
    return 0;  // whatever the ending, the status is 0
}

}  // namespace

// Every action except Run is finished inside the switch and returns its own status; only Run goes
// on to the terminal.
int main(int argc, char** argv) {
    shell::ProgramArgs args = shell::parseArgs(argc, argv);
    // The argument list may be empty or start with a null pointer, and neither can make a
    // std::string.
    std::string programName = argc > 0 && argv[0] ? argv[0] : "tervalonplan";
    switch (args.action) {
    case shell::ProgramAction::Help:
        std::fputs(shell::helpText(programName).c_str(), stdout);
        return 0;
    case shell::ProgramAction::Version:
        std::fputs(shell::versionText().c_str(), stdout);
        return 0;
    case shell::ProgramAction::Init: {
        shell::InitResult result = shell::initBusinessFile(shell::dataDirectoryFromEnvironment());
        std::fputs(result.message.c_str(), result.ok ? stdout : stderr);
        return result.ok ? 0 : 1;
    }
    case shell::ProgramAction::MakeDemo: {
        std::string problem = shell::makeDemoData(args.demoDirectory);
        // An empty string means success; otherwise it holds the reason, and the status is 1.
        if (problem.empty()) return 0;
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), problem.c_str());
        return 1;
    }
    case shell::ProgramAction::Export:
        // Export, verify and optimise receive the pack recovery as a callback; the modes below
        // them take none.
        return shell::runExportMode(args, std::cout, std::cerr, files::recoverInterruptedPackWithoutScreen);
    case shell::ProgramAction::Verify:
        return shell::runVerifyMode(args, std::cout, std::cerr, files::recoverInterruptedPackWithoutScreen);
    case shell::ProgramAction::Optimise:
        return shell::runOptimiseMode(args, std::cout, std::cerr, files::recoverInterruptedPackWithoutScreen);
    case shell::ProgramAction::Candidates:
        return shell::runCandidatesMode(args, std::cout, std::cerr);
    case shell::ProgramAction::Hours:
        return shell::runHoursMode(args, std::cout, std::cerr);
    case shell::ProgramAction::CopyWeek:
        return shell::runCopyWeekMode(args, std::cout, std::cerr);
    case shell::ProgramAction::Usage:
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", programName.c_str(), args.problem.c_str(), programName.c_str());
        // Status 2 tells a wrong command line apart from the 1 that a failed init or demo returns.
        return 2;
    case shell::ProgramAction::Run:
        break;
    }
    std::printf("%s %s\n", shell::kProgramName, shell::kVersion);
    // Without the flush, buffered text could come out after the back-end has started drawing and
    // spoil the screen.
    std::fflush(stdout);
    return runOnTerminal(args);
}
