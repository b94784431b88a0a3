/*
 * Links the start-up, the main loop and the exit to the data files, with the business record, the
 * loaded location and the employee count held in the interim variables. readBusinessRecord has to
 * run before applyBusinessSettings, windowPositions and checkFileVersions, which work on the
 * record it decoded. loadLocation reads or creates a location file and keeps the record and its
 * path in memory. The views reach that record through the functions handed to them in
 * installViews, and the exit hook writes it back to the same path.
 */
#include "shell/bindings.h"

#include <optional>

#include "files/business_record.h"
#include "files/employee_record.h"
#include "kit/colors.h"
#include "kit/screen.h"
#include "kit/text.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "shell/main_menu.h"
#include "shell/main_loop.h"
#include "shell/placeholder_views.h"
#include "shell/program_exit.h"
#include "shell/views.h"
#include "ui/colours.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/state.h"
#include "ui/window_move.h"

namespace shell::bind {

// INTERIM: the data files' own module (business file, employee files, location file) is being
// written next to this; until it lands these few functions keep the program runnable and are
// replaced by calls into it one by one.
namespace interim {
files::BusinessRecord business;
std::optional<files::LocationRecord> location;
std::string locationPath;
long employeeCount = 0;
bool nextWeekRequest = false, previousWeekRequest = false;

std::string dataFile(const char* name) { return platform::findFileAnyCase(ui::session().dataDirectory, name); }

int32_t recordsIn(const std::string& path, int size) {
    platform::RecordFile file;
    int32_t records = 0;
    // The file calls go to ui::retry as functions, so that it can run the same call again after a
    // failure.
    ui::retry([&] { return file.open(path, size, platform::kReadDenyNone); });
    ui::retry([&] { return file.size(records); });
    ui::retry([&] { return file.close(); });
    return records;
}

void createWhenMissing(const char* name, int size) {
    std::string path = dataFile(name);
    if (platform::fileExists(path)) return;
    platform::RecordFile file;
    ui::retry([&] { return file.create(path, size); });
    ui::retry([&] { return file.close(); });
}

// Turns a location name as typed into a path. Backslashes become slashes first, so the one test
// for a slash below tells a name with a directory from a bare one: "sub\plan" is resolved as a
// path of its own, while "plan" is looked for as PLAN.LOC in the start-up directory.
std::string completeName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    std::string withExtension = kit::forceExtension(name, "LOC");
    if (name.find('/') != std::string::npos) return platform::resolvePathAnyCase(withExtension);
    return platform::findFileAnyCase(ui::session().startupDirectory, kit::upperCase(withExtension));
}

// Writes the location back over the file it was loaded from. Without a loaded location there is no
// path either, so it returns before touching a file.
void saveLocation() {
    if (!location) return;
    files::LocationBytes bytes = files::encodeLocationRecord(*location);
    platform::RecordFile file;
    ui::retry([&] { return file.open(locationPath, static_cast<int>(files::kLocationRecordSize), platform::kWriteDenyAll); });
    ui::retry([&] { return file.write(bytes); });
    ui::retry([&] { return file.close(); });
}
}  // namespace interim

bool readBusinessRecord() {
    platform::RecordFile file;
    // Opened without ui::retry: a failure goes back to the caller as false and leaves the record
    // in memory as it was.
    if (file.open(interim::dataFile("TERVA.BUS"), static_cast<int>(files::kBusinessRecordSize), platform::kReadDenyNone) != 0)
        return false;
    files::BusinessBytes bytes{};
    file.read(bytes);  // a short file reads as zeros beyond its end
    interim::business = files::decodeBusinessRecord(bytes);
    file.close();
    return true;
}

void createEmployeeFilesWhenMissing() {
    interim::createWhenMissing("TERVA.EMP", static_cast<int>(files::kEmployeeRecordSize));
    interim::createWhenMissing("TERVA.KEY", static_cast<int>(files::kKeyRecordSize));
    // Counted last, since the file must exist before recordsIn can open it.
    interim::employeeCount = interim::recordsIn(interim::dataFile("TERVA.EMP"), static_cast<int>(files::kEmployeeRecordSize));
}

void loadStartupMacros() {}

void applyBusinessSettings() {
    const files::BusinessRecord& b = interim::business;
    kit::displayOptions().explodingWindows = b.explodingWindows != 0;
    kit::displayOptions().shadows = b.windowShadows != 0;
    kit::displayOptions().sound = b.sound != 0;
    for (int role = 1; role <= 16; ++role) ui::colours().setRole(role, kit::mapColour(b.colour(role)));
    ui::colours().sound = b.sound != 0;
    // The key colour joins the background of role 8 (high four bits) to the foreground of role 2
    // (low four bits): 0x70 and 0x1E give 0x7E. It comes after the loop so that it is made from
    // the new colours.
    ui::colours().keyColour = static_cast<uint8_t>((ui::colour(8) & 0xF0) | (ui::colour(2) & 0x0F));
}

bool setUpHelp() { return true; }

ui::WindowPositions windowPositions() {
    // Packs a position into 16 bits, the row in the low byte and the column in the high one: row
    // 5, column 10 gives 0x0A05.
    auto word = [](files::WindowPosition p) { return static_cast<uint16_t>(p.topRow | (p.leftColumn << 8)); };
    const files::BusinessRecord& b = interim::business;
    return {word(b.preferenceWindowPosition), word(b.formWindowPosition), word(b.listWindowPosition),
            word(b.messageWindowPosition)};
}

int checkFileVersions() {
    if (files::hasCurrentVersion(interim::business)) return 0;
    ui::errorBox("Wrong business file version...Press <Esc>");
    return 467;
}

void compareEmployeeFileSizes() {}

void loadLocation(const std::string& name, bool) {
    ui::openDialog(ui::Dialog::Message, "File load");
    std::string path = interim::completeName(name);
    platform::RecordFile file;
    // Starts as a new record, so that an existing file with no records in it still yields a usable
    // location; the same record is written out when the file is missing.
    files::LocationRecord record = files::newLocationRecord();
    if (platform::fileExists(path)) {
        ui::retry([&] { return file.open(path, static_cast<int>(files::kLocationRecordSize), platform::kReadWriteDenyWrite); });
        int32_t records = 0;
        ui::retry([&] { return file.size(records); });
        if (records > 0) {
            files::LocationBytes bytes{};
            ui::retry([&] { return file.read(bytes); });
            record = files::decodeLocationRecord(bytes);
        }
        ui::retry([&] { return file.close(); });
    } else {
        files::LocationBytes bytes = files::encodeLocationRecord(record);
        ui::retry([&] { return file.create(path, static_cast<int>(files::kLocationRecordSize)); });
        ui::retry([&] { return file.write(bytes); });
        ui::retry([&] { return file.close(); });
    }
    // The record and its path are set together, and before the draw below, because the schedule
    // view fetches the location through installViews' function.
    interim::location = record;
    interim::locationPath = path;
    ui::closeDialog();
    ui::session().currentView = ui::View::Schedule;
    viewOf(ui::View::Schedule).draw();
}

void installPositionSaver() {
    ui::setPositionSaver([](int) {});
}

void installResetAttributeHook() {}

void registerCommands() {
    commands().add(command::ChangeLocationName, [] {});
}

void installViews() {
    PlaceholderData data;
    // Looked up at each call, so the views see a location loaded after they were installed. The
    // pointer is null while none is loaded and must not be kept across resetSubsystems.
    data.location = []() -> const files::LocationRecord* { return interim::location ? &*interim::location : nullptr; };
    data.timeDisplayMode = [] { return interim::business.timeDisplayMode; };
    data.requestWeekSwitch = [](bool next) { (next ? interim::nextWeekRequest : interim::previousWeekRequest) = true; };
    data.employeeCount = [] { return interim::employeeCount; };
    installView(ui::View::Schedule, makeScheduleViewPlaceholder(data));
    installView(ui::View::Employee, makeEmployeeViewPlaceholder(data));
    installView(ui::View::Job, makeJobViewPlaceholder(data));
    viewHooks().employeeCount = [] { return interim::employeeCount; };
}

void installExitHooks() {
    programExitHooks().saveLocation = [] { interim::saveLocation(); };
}

files::LocationBytes encodedLocation() {
    if (!interim::location) return files::LocationBytes{};
    return files::encodeLocationRecord(*interim::location);
}

// Drops the location without writing it, so a location that is to be kept must be saved first;
// saveLocation does nothing afterwards.
void resetSubsystems() {
    interim::location.reset();
    interim::locationPath.clear();
    interim::business = {};
    interim::employeeCount = 0;
}

}  // namespace shell::bind
