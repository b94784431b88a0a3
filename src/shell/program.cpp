#include "shell/program.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "employees/employee_pack_window.h"
#include "external/run_external.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/employee_pack.h"
#include "files/location_file.h"
#include "platform/directory.h"
#include "schedule/location_load.h"
#include "shell/commands.h"
#include "shell/crash_restore.h"
#include "shell/file_versions.h"
#include "store/default_business.h"
#include "shell/exit_report.h"
#include "shell/fatal_endings.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "shell/program_exit.h"
#include "shell/run_state.h"
#include "shell/views.h"
#include "terminal/backend.h"
#include "terminal/headless_backend.h"
#include "terminal/screen.h"
#include "ui/business_display.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help.h"
#include "ui/macro_commands.h"
#include "ui/program_end.h"
#include "ui/screen_setup.h"
#include "ui/state.h"
#include "ui/window_move.h"
#include "widgets/window.h"

namespace shell {

namespace {
constexpr const char* kOwnShellPrompt = "Type EXIT to return...$P$G";
constexpr const char* kDefaultLocation = "TEST";
constexpr const char* kCompanionPrintProgram = "RPRINT.EXE";

// The location in memory, encoded, for the crash file; nothing while none is loaded.
std::optional<records::LocationBytes> encodedLocation() {
    const files::LoadedLocation& loaded = files::location();
    if (!loaded.loaded) return std::nullopt;
    return records::encodeLocationRecord(loaded.record);
}

// Passes everything to the real back-end, which it gets from the provider only when it is first
// needed: an ending before that (no business file) never takes the terminal over. Before each
// key read it refreshes the encoded copy of the location that a fatal signal writes to
// TERVA.CRS, so the copy holds every change made by the keys handled so far.
class ProgramBackend : public kit::Backend {
public:
    explicit ProgramBackend(const BackendProvider& provider) : provider_(provider) {}
    void present(const kit::Screen& screen) override { inner().present(screen); }
    std::optional<kit::KeyWord> readKey(int timeoutMs) override {
        if (std::optional<records::LocationBytes> bytes = encodedLocation()) crashSnapshot().update(*bytes);
        return inner().readKey(timeoutMs);
    }
    bool keyWaiting() override { return inner().keyWaiting(); }
    void flushInput() override { inner().flushInput(); }
    uint8_t shiftState() override { return inner().shiftState(); }
    void tone(int hertz, int milliseconds) override { inner().tone(hertz, milliseconds); }
    int terminalRows() override { return inner().terminalRows(); }
    void sleepMs(int milliseconds) override { inner().sleepMs(milliseconds); }
    int64_t nowMs() override { return inner().nowMs(); }
    void suspend() override { inner().suspend(); }
    void resume() override { inner().resume(); }
    bool started() const { return inner_ != nullptr; }

private:
    kit::Backend& inner() {
        if (!inner_) inner_ = &provider_();
        return *inner_;
    }
    const BackendProvider& provider_;
    kit::Backend* inner_ = nullptr;
};

bool isCompanionPrintProgram(const std::string& programPath) {
    return kit::upperCase(programPath).find(kCompanionPrintProgram) != std::string::npos;
}

// The employee module's start-up: directories, the business file, the employee files and the
// macros, then the settings of the business record.
void employeeModuleStartup() {
    std::optional<std::string> prompt = platform::getEnv("PROMPT");
    if (prompt && *prompt == kOwnShellPrompt) endWithCode(exit_code::StartedFromOwnShell);

    files::DataDirectories& directories = files::directories();
    directories.startupDirectory = platform::currentDirectory();
    directories.dataDirectory = dataDirectoryFromEnvironment();
    setCrashFallbackDirectory(directories.dataDirectory);
    ui::FileErrorWindow fileErrors;
    if (files::readBusinessRecord(fileErrors) != files::BusinessReadStatus::Ok) endWithCode(exit_code::NoBusinessFile);
    files::createEmployeeFilesWhenMissing(fileErrors);
    ui::session().macroFilePath = directories.dataDirectory + "TERVA.MAC";
    ui::installMacroSupport();
    ui::loadMacroFile();
    ui::applyBusinessSettings(files::business(), files::businessSettings());
    kit::screen().hideCursor();
    // Read again once the screen is set, as the macro support expects at start-up.
    ui::loadMacroFile();
}

void startUp(const ProgramArgs& args, std::unique_ptr<kit::Menu>& menu) {
    external::setProgramPath(args.programPath);
    if (isCompanionPrintProgram(args.programPath)) {
        files::directories() = {platform::currentDirectory(), dataDirectoryFromEnvironment()};
        ui::session().macroFilePath = files::directories().dataDirectory + "TERVA.MAC";
        setCrashFallbackDirectory(files::directories().dataDirectory);
    } else {
        employeeModuleStartup();
    }
    bool helpInstalled = ui::setUpHelp();
    ui::setUpScreen(windowPositions());
    menu = buildMainMenu();
    ui::setViewMenu(menu.get());
    menu->draw();
    installProgramViews();
    registerCommands(*menu);
    if (!helpInstalled) ui::errorBox("No help is avilable...........Press <Esc>");
    if (files::businessSettings().screenRowsCut)
        ui::errorBox("Screen rows cut to terminal...Press <Esc>");
    if (int code = checkFileVersions(); code != 0) endWithCode(code);
    employees::rebuildKeysWhenSizesDiffer();
    ProgramLocationViews views;
    schedule::loadLocation(args.location.empty() ? kDefaultLocation : args.location, true, "", views);
    offerCrashRestore();
}
}  // namespace

void endWithCode(int code, uint32_t errorAddress) { throw ui::ProgramEnd{code, errorAddress}; }

ProgramOutcome exitHandler(int code, uint32_t errorAddress) {
    ProgramOutcome outcome;
    outcome.exitCode = code;
    outcome.restoreScreen = code != exit_code::StartedFromOwnShell;
    if (errorAddress == 0) errorAddress = ui::fileOperationAddress();
    outcome.address = errorAddress;
    ReportBuffer head;
    buildReportHead(head, code, errorAddress);
    outcome.report = head.str();
    if (writesCrashReport(code)) {
        ReportBuffer tail;
        std::optional<records::LocationBytes> bytes = encodedLocation();
        buildReportTail(tail, writeCrashFile(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>{}));
        outcome.report += tail.str();
    }
    return outcome;
}

ProgramOutcome runProgram(const ProgramArgs& args, const BackendProvider& provider) {
    ProgramState state;
    // The crash file's copy of the location and its second directory are the process's (a fatal
    // signal's handler reads them, at any moment); each run starts them empty.
    crashSnapshot().clear();
    setCrashFallbackDirectory("");
    ProgramBackend backend(provider);
    kit::installBackend(&backend);
    std::unique_ptr<kit::Menu> menu;
    ProgramOutcome outcome;
    try {
        try {
            startUp(args, menu);
            runMainLoop(*menu);
            outcome = exitHandler(exit_code::Normal, 0);
        } catch (const std::bad_alloc&) {
            // Memory ran out outside a command: the stop itself needs the dialogs.
            if (ui::dialogsMade()) ui::outOfMemoryStop();
            endWithCode(exit_code::OutOfMemory);
        }
    } catch (const ui::ProgramEnd& ending) {
        outcome = exitHandler(ending.code, ending.errorAddress);
    } catch (const ui::AbortToMainMenu&) {
        // An abort before the main loop had its recovery point ends the program.
        outcome = exitHandler(exit_code::UncaughtException, 0);
    } catch (const BackendUnavailable& unavailable) {
        outcome = {};
        outcome.restoreScreen = false;
        outcome.report = unavailable.reason;
    } catch (const kit::NoMoreKeys&) {
        // A test typed fewer keys than the program asked for: let the test see it.
        kit::installBackend(nullptr);
        throw;
    } catch (...) {
        outcome = exitHandler(exit_code::UncaughtException, 0);
    }
    menu.reset();
    while (kit::topWindow()) kit::eraseTopWindow();
    kit::installBackend(nullptr);
    if (!backend.started()) outcome.restoreScreen = false;
    return outcome;
}

}  // namespace shell
