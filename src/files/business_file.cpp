#include "files/business_file.h"

#include <algorithm>
#include <optional>
#include <random>

#include "files/employee_file.h"
#include "files/record_open.h"
#include "store/record_read.h"
#include "files/run_state.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help.h"
#include "ui/state.h"

namespace files {

namespace {

constexpr int kBusinessRecordBytes = static_cast<int>(records::kBusinessRecordSize);
constexpr int kMinimumRows = 25, kMaximumRows = 50;

}  // namespace

records::BusinessRecord& business() { return runState().business; }

BusinessSettings& businessSettings() { return runState().businessSettings; }

std::string dataFilePath(std::string_view name) {
    const ui::Session& session = ui::session();
    const std::string& directory = session.dataDirectory.empty() ? session.startupDirectory : session.dataDirectory;
    return platform::findFileAnyCase(directory, std::string(name));
}

BusinessReadStatus readBusinessRecord() {
    ui::FileErrorWindow window;
    records::BusinessRecord record;
    if (readBusinessFile(dataFilePath("TERVA.BUS"), window, record, BusinessCheck::AsStored))
        return BusinessReadStatus::CannotOpen;
    business() = record;
    return BusinessReadStatus::Ok;
}

int screenRowsForMode(uint8_t screenMode, int terminalRows) {
    switch (screenMode) {
        case 0: case 1: case 2: case 3: case 4: case 9: case 10: return 25;
        case 5: case 6: return 28;
        case 7: case 8: return 43;
        case 12: return 50;
        default: return std::clamp(terminalRows, kMinimumRows, kMaximumRows);
    }
}

void applyBusinessSettings(const records::BusinessRecord& record, bool keepScreenRows) {
    BusinessSettings& settings = businessSettings();
    const int terminalRows = kit::hasBackend() ? kit::backend().terminalRows() : kit::screen().rows();
    if (!keepScreenRows) {
        // A mode taller than the terminal would leave the program waiting for a larger window
        // that may never come, with the mode only undone by editing the file by hand.
        settings.screenRows = screenRowsForMode(record.screenMode, terminalRows);
        settings.screenRowsCut = settings.screenRows > terminalRows && terminalRows >= kMinimumRows;
        if (settings.screenRowsCut) settings.screenRows = std::clamp(terminalRows, kMinimumRows, kMaximumRows);
    }
    // Screen mode 0 is the monochrome text mode; a terminal user asks for it with NO_COLOR.
    const std::optional<std::string> noColour = platform::getEnv("NO_COLOR");
    settings.monochrome = record.screenMode == 0 || (noColour && !noColour->empty());

    kit::DisplayOptions& options = kit::displayOptions();
    options.explodingWindows = record.explodingWindows != 0;
    options.shadows = record.windowShadows != 0;
    options.sound = record.sound != 0;
    options.monochrome = settings.monochrome;

    ui::Colours& colours = ui::colours();
    // A record of another version (an empty or short file reads as one) holds no colours to
    // go by: the start-up colours stay, so that the message about it can be read.
    if (records::hasCurrentVersion(record))
        for (int role = 1; role <= static_cast<int>(records::kColourRoleCount); ++role)
            colours.setRole(role, kit::mapColour(record.colour(role)));
    colours.sound = record.sound != 0;
    colours.keyColour = static_cast<uint8_t>((ui::colour(ui::role::MenuHelp) & 0xF0) | (ui::colour(ui::role::Prompt) & 0x0F));

    kit::help().setColours(ui::helpColours());

    settings.outputDevice = record.outputDevice <= records::kCom3 ? record.outputDevice : uint8_t{records::kPrn};
    settings.defaultSort = record.defaultSort >= 1 && record.defaultSort <= 5 ? record.defaultSort : uint8_t{2};

    if (!keepScreenRows && kit::screen().rows() != settings.screenRows) kit::screen().resize(settings.screenRows, kit::screen().cols());
}

void saveBusinessRecord(int movedWindow) { saveBusinessRecord(business(), movedWindow); }

void saveBusinessRecord(const records::BusinessRecord& record, int movedWindow) {
    records::BusinessRecord copy = record;
    if (records::WindowPosition* position = records::windowPosition(copy, movedWindow); position && ui::dialogsMade()) {
        const ui::Dialog dialog = movedWindow == records::kListWindow   ? ui::Dialog::List
                                  : movedWindow == records::kFormWindow ? ui::Dialog::Form
                                  : movedWindow == records::kMessageWindow ? ui::Dialog::Message
                                                                  : ui::Dialog::Preference;
        const uint16_t word = ui::positionWord(dialog);
        position->topRow = static_cast<uint8_t>(word & 0xFF);
        position->leftColumn = static_cast<uint8_t>(word >> 8);
    }
    const std::string path = dataFilePath("TERVA.BUS");
    const std::string paths[] = {path};
    ui::ResetAttributeHookScope resetHook([paths] { ui::resetAttributes(paths); });
    const records::BusinessBytes bytes = records::encodeBusinessRecord(copy);
    platform::RecordFile file;
    // A file removed while the program ran is made again from the record in memory.
    ui::FileErrorWindow window;
    openOrCreateRecordFile(file, path, kBusinessRecordBytes, platform::kWriteDenyAll, window);
    ui::retry([&] { return file.seek(0); });
    ui::retry([&] { return file.write(bytes); });
    ui::retry([&] { return file.close(); });
    business() = copy;
}

namespace {

// The employee file's check: one record chosen at random among all of them.
bool employeeVersionMatches() {
    const int32_t count = employeeRecordCount();
    if (count <= 0) return true;
    // The range is the count taken modulo 65536, as a 16-bit random range.
    const uint32_t range = static_cast<uint32_t>(count) % 65536u;
    std::mt19937 generator(static_cast<unsigned>(kit::hasBackend() ? kit::backend().nowMs() : 0) ^
                           static_cast<unsigned>(std::random_device{}()));
    const int32_t number = range == 0 ? 0 : static_cast<int32_t>(generator() % range);
    records::EmployeeBytes bytes{};
    platform::RecordFile file;
    ui::retry([&] { return file.open(dataFilePath("TERVA.EMP"), static_cast<int>(records::kEmployeeRecordSize), platform::kReadDenyNone); });
    ui::retry([&] { return file.seek(number); });
    ui::retry([&] { return file.read(bytes); });
    ui::retry([&] { return file.close(); });
    return records::hasCurrentEmployeeVersion(bytes);
}

}  // namespace

int checkFileVersions() {
    if (!employeeVersionMatches()) {
        ui::openDialog(ui::Dialog::Message, "File version error");
        ui::beep();
        ui::flushKeyboard();
        ui::waitForEsc("Incompatible file versions.....Press <Esc>");
        ui::waitForEsc("You must run RECODER...........Press <Esc>");
        ui::closeDialog();
        return kEmployeeVersionExitCode;
    }
    if (!records::hasCurrentVersion(business())) {
        ui::errorBox("Wrong business file version...Press <Esc>");
        return kBusinessVersionExitCode;
    }
    return 0;
}

}  // namespace files
