#include "external/run_external.h"

#include <unistd.h>

#include <new>

#include "external/run_state.h"
#include "files/data_directories.h"
#include "platform/child_process.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "terminal/backend.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "ui/error_box.h"
#include "ui/help.h"
#include "ui/help_topics.h"
#include "ui/macro_commands.h"
#include "ui/state.h"

namespace external {

namespace {

std::string nonEmpty(std::optional<std::string> value) { return value ? *value : std::string(); }

std::string programDirectory() {
    const std::string& path = runState().programPath;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        std::string directory = path.substr(0, slash + 1);
        // A relative start ("build/tervalonplan") counts from where the program started.
        if (directory.front() != '/') directory = files::directories().startupDirectory + directory;
        return directory;
    }
    return platform::executableDirectory();
}

void writeToTerminal(const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(STDOUT_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// What is taken down for the child and must come back even when something on the way throws:
// a terminal left with the shell, F1 left off or the macros left out would make the program
// look dead.
class SteppedAside {
public:
    explicit SteppedAside(bool helpWasInstalled) : helpWasInstalled_(helpWasInstalled) {}
    ~SteppedAside() {
        if (macrosAside_) ui::resumeMacros();
        if (suspended_) kit::resumeTerminal();
        if (helpWasInstalled_ && !helpBack_) ui::reinstallHelp();
    }
    SteppedAside(const SteppedAside&) = delete;
    SteppedAside& operator=(const SteppedAside&) = delete;

    void putMacrosAside() {
        ui::suspendMacros();
        macrosAside_ = true;
    }
    void bringMacrosBack() {
        macrosAside_ = false;
        ui::resumeMacros();
    }
    void handOverTerminal() {
        kit::refresh();
        // Keyboard and mouse reporting go back to what the terminal had, with its main screen.
        kit::suspendTerminal();
        suspended_ = true;
    }
    void takeTerminalBack() {
        kit::resumeTerminal();
        suspended_ = false;
    }
    // Answers whether help is installed afterwards.
    bool bringHelpBack() {
        helpBack_ = true;
        if (helpWasInstalled_) return ui::reinstallHelp();
        return ui::helpInstalled();
    }

private:
    bool helpWasInstalled_;
    bool suspended_ = false;
    bool helpBack_ = false;
    bool macrosAside_ = false;
};

// After a directory change in the shell the start-up directory follows; a data directory
// given relative to the old one must keep naming the same place.
void followDirectory(const std::string& childDirectory) {
    files::DataDirectories& directories = files::directories();
    const std::string before = platform::currentDirectory();
    if (!childDirectory.empty() && childDirectory != before) {
        if (!directories.dataDirectory.empty() && directories.dataDirectory.front() != '/')
            directories.dataDirectory = before + directories.dataDirectory;
        platform::changeDirectory(childDirectory);
    }
    directories.startupDirectory = platform::currentDirectory();
}

}  // namespace

std::string shellProgram(EnvironmentCopy& environment) {
    if (std::string comspec = nonEmpty(environment.get("COMSPEC")); !comspec.empty()) return comspec;
    if (std::string shell = nonEmpty(environment.get("SHELL")); !shell.empty()) return shell;
    return "/bin/sh";
}

std::optional<std::string> findHolidayProgram(const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        if (directory.empty()) continue;
        for (const char* name : {kHolidayProgram, "festlist"}) {
            std::string path = platform::findFileAnyCase(directory, name);
            if (platform::fileExists(path)) return path;
        }
    }
    return std::nullopt;
}

std::vector<std::string> holidayProgramDirectories() {
    return {platform::currentDirectory(), files::directories().dataDirectory, programDirectory()};
}

void setProgramPath(const std::string& path) { runState().programPath = path; }

void runExternal(const std::string& program) {
    std::string path;
    if (!program.empty()) {
        std::optional<std::string> found = findHolidayProgram(holidayProgramDirectories());
        if (!found) {
            ui::errorBox(kNotFoundMessage);
            return;
        }
        // Held by another copy that denies reading, or unreadable: do not try to run it.
        platform::RecordFile file;
        if (file.open(*found, 128, platform::kReadDenyNone) != platform::result::Ok) {
            ui::errorBox(kLockedMessage);
            return;
        }
        file.close();
        path = *found;
    }

    ui::HelpTopicScope topic(ui::topic::DosShell);
    kit::Screen& screen = kit::screen();
    kit::SavedRect saved;
    const kit::CursorShape shape = screen.cursorShape();
    try {
        saved = screen.saveRect(1, 1, screen.rows(), screen.cols());
    } catch (const std::bad_alloc&) {
        ui::errorBox(kNoScreenMessage);
        return;
    }

    SteppedAside aside(ui::helpInstalled());
    ui::uninstallHelp();
    ui::askToSaveMacros();
    aside.putMacrosAside();

    aside.handOverTerminal();
    EnvironmentCopy& environment = environmentCopy();
    if (program.empty()) {
        path = shellProgram(environment);
        environment.set("PROMPT", kShellPrompt);
        environment.set("PS1", kShellPs1);
        writeToTerminal(std::string(kShellBanner) + "\n");
    }
    std::vector<std::string> childEnvironment = environment.made() ? environment.strings() : platform::environmentStrings();
    // The holiday program finds the data directory through TERVA; without it, it would take its
    // current directory, which a directory change in an earlier shell has moved away from the
    // data this program uses.
    if (!program.empty() && !environment.get("TERVA")) childEnvironment.push_back("TERVA=" + files::directories().dataDirectory);
    platform::ChildRun run = platform::runChild(path, {path}, childEnvironment);

    aside.bringMacrosBack();
    followDirectory(run.lastDirectory);
    aside.takeTerminalBack();
    screen.restoreRect(saved);
    screen.setCursorShape(shape);
    screen.hideCursor();
    kit::refresh();
    if (!aside.bringHelpBack()) ui::errorBox(ui::kNoHelpAfterShellMessage);
    screen.hideCursor();
    if (run.result > 255) ui::errorBox(kFailedMessage);
}

}  // namespace external
