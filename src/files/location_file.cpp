#include "files/location_file.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/holidays.h"
#include "files/location_dialogs.h"
#include "files/location_windows.h"
#include "files/record_open.h"
#include "files/run_state.h"
#include "platform/record_file.h"
#include "records/location_name.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace files {

namespace {

constexpr int kLocationBytes = static_cast<int>(records::kLocationRecordSize);
constexpr std::string_view kDefaultDatePicture = "MM/DD/YY";

// A file that exists but is too short for one record: bytes that are not a location, which the
// load must not overwrite.
bool hasPartialRecord(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0 && size < records::kLocationRecordSize;
}

// The file holds no byte: nobody wrote into it since it was made.
bool hasNoRecord(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size == 0;
}

void writeRecordZero(platform::RecordFile& file, const records::LocationBytes& bytes) {
    ui::retry([&] { return file.seek(0); });
    ui::retry([&] { return file.write(bytes); });
}
void writeRecordZero(platform::RecordFile& file, const records::LocationRecord& record) {
    writeRecordZero(file, records::encodeLocationRecord(record));
}

// Record 0 written, the file made the location alone (bytes after the record, which made it
// damaged, go), and closed.
void writeWholeAndClose(platform::RecordFile& file, const records::LocationBytes& bytes) {
    writeRecordZero(file, bytes);
    int64_t size = 0;
    ui::retry([&] { return file.byteSize(size); });
    if (size > kLocationBytes) {
        ui::retry([&] { return file.seek(1); });
        ui::retry([&] { return file.truncate(); });
    }
    ui::retry([&] { return file.close(); });
}

void writeLocationBytes(const std::string& path, const records::LocationBytes& bytes) {
    platform::RecordFile file;
    {
        ResetAttributeOf resetHook(path);
        ui::FileErrorWindow window;
        openOrCreateRecordFile(file, path, kLocationBytes, platform::kReadWriteDenyAll, window);
    }
    writeWholeAndClose(file, bytes);
}

// The backup is written whole beside NAME.BAK and then put in its place, so that a program
// stopped on the way leaves the earlier backup, never an empty or half one.
bool writeBackup(const std::string& locationPath, const records::LocationRecord& record) {
    const std::string backupPath = records::backupPathOf(locationPath);
    // A name of this process's own: two stations loading the location at once each write
    // their copy apart.
    const std::string newPath = backupPath + "~" + std::to_string(::getpid());
    // A ReadOnly backup stays as it is, as it did when it was written in place.
    uint8_t attributes = 0;
    if (platform::fileExists(backupPath) && platform::getAttributes(backupPath, attributes) == platform::result::Ok &&
        (attributes & platform::attr::ReadOnly) != 0)
        return false;
    platform::RecordFile backup;
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    bool written = backup.create(newPath, kLocationBytes) == platform::result::Ok &&
                   backup.write(bytes) == platform::result::Ok && backup.flush() == platform::result::Ok;
    written = backup.close() == platform::result::Ok && written;
    if (written && platform::replaceFile(newPath, backupPath) == platform::result::Ok) return true;
    (void)platform::eraseFile(newPath);  // a part-written copy is of no use to anyone
    return false;
}

void resetLines(records::LocationRecord& record) {
    {
        ui::FileErrorWindow fileErrors;
        if (const std::string_view message = holidayLoadMessage(loadHolidays(fileErrors)); !message.empty())
            ui::errorBox(message);
    }
    const records::BusinessRecord& shop = business();
    records::resetScheduleLines(record, [&](int day) {
        return records::isClosedDay(shop, day) || isHoliday(day, record.weekStartDate);
    });
    freeHolidays();
}

void clearLinesIn(records::LocationRecord& record) {
    MessageWindowUnlessShown window("Status");
    ui::writeInWindow("  Clearing schedule......Please wait........", 1, 1, ui::colour(ui::role::Prompt));
    resetLines(record);
}

bool isDirectory(const std::string& path) {
    uint8_t attributes = 0;
    return platform::getAttributes(path, attributes) == platform::result::Ok &&
           (attributes & platform::attr::Directory) != 0;
}

// Why a name cannot be a location file: a directory (also "/", "." and ".." and a name ending
// in '/', which would make odd names such as "/.LOC"), or a directory in it that is not there.
// Empty when it can.
std::string_view locationNameProblem(std::string_view name, const std::string& startupDirectory) {
    std::string typed(name);
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const std::string last = kit::fileName(typed);
    const std::string asTyped = !typed.empty() && typed.front() == '/' ? typed : startupDirectory + typed;
    const std::string completed = records::completeLocationName(name, startupDirectory);
    if (typed.empty() || last.empty() || last == "." || last == ".." || isDirectory(asTyped) || isDirectory(completed))
        return "Location name is a directory...Press <Esc>";
    const std::string directory = kit::fileDirectory(completed);
    if (!directory.empty() && !isDirectory(directory)) return "Location directory not found...Press <Esc>";
    return {};
}

// Another station saved the location since this one read it: its work would be lost unseen.
// The question is wider than the message window, so it has a window of its own.
bool confirmOverwriteOfOtherStation() {
    kit::Window window;
    if (!window.make(ui::dialogSpec(6, 11, 75, 14, "Save location")) || !kit::displayWindow(window)) return false;
    kit::screen().setCursor(window.insideTop(), window.insideLeft());
    ui::beep();
    const bool save = ui::askYesNo("Location was changed at another station. Save anyway? (Y/N)", 'N');
    kit::windows().eraseDownTo(window);
    return save;
}

}  // namespace

LoadedLocation& location() { return runState().location; }

std::string datePicture() {
    const std::string& picture = business().datePicture;
    return picture.empty() ? std::string(kDefaultDatePicture) : picture;
}

bool loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText, LocationViews& views) {
    if (std::string_view problem = locationNameProblem(name, files::directories().startupDirectory); !problem.empty()) {
        // Nothing is made or loaded: the location in memory stays as it was.
        ui::errorBox(problem);
        return false;
    }
    MessageWindowUnlessShown window("File load");
    ui::writeInWindow("      Loading.... Please wait...        ", 1, 3, ui::colour(ui::role::Prompt));
    const std::string path = records::completeLocationName(name, files::directories().startupDirectory);

    platform::RecordFile file;
    bool created = false;
    {
        // Locked by another station, ReadOnly, a critical error: the handler, then again.
        ResetAttributeOf resetHook(path);
        ui::FileErrorWindow window;
        created = openOrCreateRecordFile(file, path, kLocationBytes, platform::kReadWriteDenyWrite, window);
    }

    int32_t records = 0;
    if (!created) ui::retry([&] { return file.size(records); });
    records::LocationRecord record;
    bool keepFile = false;  // the file holds bytes that are not a whole location: left alone
    records::LocationBytes onDisk{};
    bool damaged = false;  // bytes the program never writes: loaded as far as they go, backup kept
    if (records > 0) {
        ui::retry([&] { return file.seek(0); });
        ui::retry([&] { return file.read(onDisk); });
        record = records::decodeLocationRecord(onDisk);
        // A location is one record: bytes after it are no part of it, whatever put them there.
        int64_t bytes = 0;
        ui::retry([&] { return file.byteSize(bytes); });
        damaged = bytes != kLocationBytes || records::inspectLocationBytes(onDisk).any();
    } else {
        keepFile = !created && hasPartialRecord(path);
        if (keepFile) ui::errorBox("Location file is incomplete..Press <Esc>");
        record = records::newLocationRecord();
        if (defineLocationOf(record, startDateText) == DefineOutcome::NameEscaped && location().loaded) {
            // Esc at the name gives up the new location: no nameless file is left behind, and
            // the one loaded stays.
            ui::retry([&] { return file.close(); });
            if (created && hasNoRecord(path)) ui::retry([&] { return platform::eraseFile(path); });
            window.close();
            closeMessageWindow();
            return false;
        }
        clearLinesIn(record);
        if (!keepFile) {
            writeRecordZero(file, record);
            onDisk = records::encodeLocationRecord(record);
        }
    }
    ui::retry([&] { return file.close(); });

    LoadedLocation& loaded = location();
    loaded.record = record;
    loaded.path = path;
    loaded.loaded = true;
    loaded.lastSeen = keepFile ? std::nullopt : std::optional<records::LocationBytes>(onDisk);
    loaded.asLoadedOrSaved = records::encodeLocationRecord(record);
    loaded.undo.clear();  // the steps were those of the location that was loaded before
    ui::session().currentView = ui::View::Schedule;

    if (damaged) ui::errorBox("Location file is damaged..Press <Esc>");
    // Loaded as it is (day 1 labelled Monday); Change location name sets a Monday start.
    if (records::weekStartIsNotMonday(record)) ui::errorBox("Week start is not a Monday....Press <Esc>");
    if (!keepFile && !damaged && !writeBackup(path, record)) ui::errorBox("Could not make backup file....Press <Esc>");

    if (setCurrentEmployee) views.drawEmployeeFirstPage();
    views.resetJobView();
    views.resetScheduleCursor();
    window.close();
    closeMessageWindow();
    views.drawSchedule();
    return true;
}

bool hasUnsavedChanges() {
    const LoadedLocation& loaded = location();
    return loaded.loaded && records::encodeLocationRecord(loaded.record) != loaded.asLoadedOrSaved;
}

bool saveLocation() {
    LoadedLocation& loaded = location();
    if (!loaded.loaded) return true;
    platform::RecordFile file;
    bool created = false;
    {
        // A file removed since the load is made again rather than losing the changes. Read
        // and write, others denied: the comparison below and the write see the same bytes.
        ResetAttributeOf resetHook(loaded.path);
        ui::FileErrorWindow window;
        created = openOrCreateRecordFile(file, loaded.path, kLocationBytes, platform::kReadWriteDenyAll, window);
    }
    int32_t records = 0;
    if (!created) ui::retry([&] { return file.size(records); });
    if (records > 0 && loaded.lastSeen) {
        records::LocationBytes onDisk{};
        ui::retry([&] { return file.seek(0); });
        ui::retry([&] { return file.read(onDisk); });
        if (onDisk != *loaded.lastSeen && !confirmOverwriteOfOtherStation()) {
            ui::retry([&] { return file.close(); });
            return false;
        }
    }
    writeWholeAndClose(file, records::encodeLocationRecord(loaded.record));
    loaded.lastSeen = records::encodeLocationRecord(loaded.record);
    loaded.asLoadedOrSaved = *loaded.lastSeen;
    loaded.undo.clear();  // what is saved is no longer taken back
    return true;
}

void writeLocationFile(const std::string& path, const records::LocationRecord& record) {
    writeLocationBytes(path, records::encodeLocationRecord(record));
}

std::optional<records::LocationBytes> readLocationBytes(const std::string& path) {
    platform::RecordFile file;
    if (file.open(path, kLocationBytes, platform::kReadDenyNone) != platform::result::Ok) return std::nullopt;
    records::LocationBytes bytes{};
    const bool read = file.read(bytes) == platform::result::Ok;
    ui::retry([&] { return file.close(); });
    if (!read) return std::nullopt;
    return bytes;
}

void rememberForUndo(std::string_view what, const records::LocationRecord& before) {
    LoadedLocation& loaded = location();
    if (!loaded.loaded || loaded.record == before) return;
    loaded.undo.push({std::string(what), before, {}});
}

void rememberWrittenWeeks(std::string_view what, std::vector<WrittenWeekFile> written) {
    LoadedLocation& loaded = location();
    if (!loaded.loaded || written.empty()) return;
    loaded.undo.push({std::string(what), loaded.record, std::move(written)});
}

std::optional<std::string> undoLastStep() {
    LoadedLocation& loaded = location();
    std::optional<UndoStep> step = loaded.undo.take();
    if (!step) return std::nullopt;
    loaded.record = step->before;
    std::vector<std::string> changedSince;
    for (auto file = step->files.rbegin(); file != step->files.rend(); ++file) {
        const std::optional<records::LocationBytes> now = readLocationBytes(file->path);
        if (!now || *now != file->written) {
            changedSince.push_back(kit::fileName(file->path));  // another station's work stays
            continue;
        }
        if (file->before)
            writeLocationBytes(file->path, *file->before);
        else
            ui::retry([&] { return platform::eraseFile(file->path); });
    }
    if (!changedSince.empty()) ui::errorBox(changedSince.front() + " changed meanwhile, kept...Press <Esc>");
    return step->what;
}

void clearAllLines() { clearLinesIn(location().record); }

void requestWeekSwitch(bool nextWeek) {
    (nextWeek ? location().nextWeekRequest : location().previousWeekRequest) = true;
}

}  // namespace files
