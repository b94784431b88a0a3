// festlist [--help | --version]: the holiday maintenance program on the terminal.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "festlist_app.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "terminal/backend.h"
#include "terminal/terminal_backend.h"

namespace {

// A change is written as a finished copy put in place in one step, so an ending signal can
// only leave the terminal to put back.
void onEndingSignal(int number) {
    kit::restoreTerminal();
    // The default action must be in place before the raise, so that the process ends by the signal
    // itself and its parent can see that.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

int main(int argc, char** argv) {
    // argv may be empty or start with a null pointer, so a fixed name stands in for the messages.
    const std::string programName = argc > 0 && argv[0] ? argv[0] : "festlist";
    if (argc > 2 || (argc == 2 && std::string(argv[1]) != "--help" && std::string(argv[1]) != "--version")) {
        std::fprintf(stderr, "%s: unknown argument '%s'\n%s", programName.c_str(), argc > 1 ? argv[1] : "",
                     festlist::usageText(programName).c_str());
        return festlist::kExitUsage;
    }
    if (argc == 2) {
        std::fputs(std::string(argv[1]) == "--help" ? festlist::usageText(programName).c_str() : festlist::versionText().c_str(),
                   stdout);
        return festlist::kExitOk;
    }
    const std::string directory = festlist::dataDirectory();
    // Checked before the terminal is opened, so the advice appears as ordinary text on stderr.
    if (!platform::fileExists(platform::findFileAnyCase(directory, "TERVA.BUS"))) {
        std::fprintf(stderr,
                     "%s: no business file TERVA.BUS in %s\n"
                     "Set TERVA to the data directory, or write a default one with: tervalonplan --init\n",
                     programName.c_str(), directory.c_str());
        return festlist::kExitCannotRun;
    }
    std::string error;
    std::unique_ptr<kit::TerminalBackend> terminal = kit::TerminalBackend::open(error);
    if (!terminal) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
        return festlist::kExitCannotRun;
    }
    // Set once the terminal is open, because the handler's work is to put it back.
    for (int number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(number, onEndingSignal);
    kit::installBackend(terminal.get());
    int status = festlist::runFestlist();
    // The kit holds a plain pointer to the back-end, so it is taken away before reset destroys the
    // object.
    kit::installBackend(nullptr);
    terminal.reset();
    // Printed after the terminal has been closed, so the message is not lost with the program's
    // screen.
    if (status == festlist::kExitCannotRun) std::fprintf(stderr, "%s: the business file could not be used\n", programName.c_str());
    return status;
}
