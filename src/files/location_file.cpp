#include "files/location_file.h"

#include <algorithm>
#include <filesystem>

#include "files/business_file.h"
#include "files/holidays.h"
#include "records/location_name.h"
#include "files/record_open.h"
#include "kit/dates.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/text.h"
#include "kit/window.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/pick_file.h"
#include "ui/state.h"

namespace files {

namespace {

constexpr int kLocationBytes = static_cast<int>(records::kLocationRecordSize);
constexpr std::string_view kNoDateText = "00/00/00";
constexpr std::string_view kDefaultDatePicture = "MM/DD/YY";
constexpr int kStartDateLength = 8;
constexpr int kFileNameLength = 254;
constexpr int kFileNameShown = 20;
constexpr int kLocationNameRow = 5;
constexpr int kViewWidth = 78;

// Opens a dialog unless the message window is up already; closes it again only if it opened it.
class MessageWindowUnlessShown {
public:
    explicit MessageWindowUnlessShown(std::string_view title) : opened_(!ui::dialogOnScreen(ui::Dialog::Message)) {
        if (opened_) ui::openDialog(ui::Dialog::Message, title);
    }
    ~MessageWindowUnlessShown() { close(); }
    void close() {
        if (opened_ && ui::dialogOnScreen(ui::Dialog::Message))
            kit::windows().eraseDownTo(ui::dialogWindow(ui::Dialog::Message));
        opened_ = false;
    }
    MessageWindowUnlessShown(const MessageWindowUnlessShown&) = delete;
    MessageWindowUnlessShown& operator=(const MessageWindowUnlessShown&) = delete;

private:
    bool opened_;
};

void closeMessageWindow() {
    if (ui::dialogOnScreen(ui::Dialog::Message)) kit::windows().eraseDownTo(ui::dialogWindow(ui::Dialog::Message));
}

// While a location file is opened for writing, a ReadOnly attribute can be reset from the
// error window.
class ResetAttributeOf {
public:
    explicit ResetAttributeOf(const std::string& path)
        : scope_([paths = std::vector<std::string>{path}] { ui::resetAttributes(paths); }) {}

private:
    ui::ResetAttributeHookScope scope_;
};

// A file that exists but is too short for one record: bytes that are not a location, which the
// load must not overwrite.
bool hasPartialRecord(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0 && size < records::kLocationRecordSize;
}

void writeRecordZero(platform::RecordFile& file, const records::LocationRecord& record) {
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    ui::retry([&] { return file.seek(0); });
    ui::retry([&] { return file.write(bytes); });
}

bool writeBackup(const std::string& locationPath, const records::LocationRecord& record) {
    platform::RecordFile backup;
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    const bool written = backup.create(records::backupPathOf(locationPath), kLocationBytes) == platform::result::Ok &&
                         backup.write(bytes) == platform::result::Ok;
    return backup.close() == platform::result::Ok && written;
}

void resetLines(records::LocationRecord& record) {
    loadHolidays();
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

std::string askText(std::string_view prompt, int row, int col, int length, int shown, std::string text,
                    bool& escaped, kit::KeyWord* lastKey = nullptr) {
    ui::FieldAnswer answer = ui::askEntry({prompt, length, shown, row, col}, text);
    escaped = answer.escaped;
    if (lastKey) *lastKey = answer.lastKey;
    return answer.text;
}

// A date typed in the picture. A picture with a year of fewer than four places gives years
// of the 1900s; such a year is taken instead in the century that puts it nearest to today,
// so that "12/28/26" typed in 2026 is 28 December 2026.
kit::DateNumber readDate(std::string_view text, std::string_view picture) {
    const kit::DateNumber date = kit::dateFromString(text, picture);
    const std::size_t yearPlaces = std::count_if(picture.begin(), picture.end(), [](char ch) { return ch == 'y' || ch == 'Y'; });
    if (date == kit::kNoDate || yearPlaces >= 4) return date;
    const std::optional<kit::CivilDate> parts = kit::partsOfDate(date);
    const std::optional<kit::CivilDate> today = kit::partsOfDate(kit::today());
    if (!parts || !today) return date;
    int year = today->year - today->year % 100 + parts->year % 100;
    if (year > today->year + 50) year -= 100;
    if (year < today->year - 49) year += 100;
    const kit::DateNumber windowed = kit::dateFromParts(year, parts->month, parts->day);
    return windowed == kit::kNoDate ? date : windowed;
}

// The week start date the dialogue takes: asked, or given; nothing when no date was given.
std::optional<kit::DateNumber> askWeekStart(const records::LocationRecord& record, std::string_view startDateText) {
    const std::string picture = datePicture();
    std::string text;
    if (record.weekStartDate != 0) {
        text = askStartDate(false, kit::dateToString(record.weekStartDate, picture));
    } else if (!startDateText.empty()) {
        text = std::string(startDateText);
    } else {
        text = askStartDate(false, kit::dateToString(kit::today(), picture));
    }
    for (;;) {
        if (text == kNoDateText || kit::isNoDateEntry(text, picture)) return std::nullopt;
        const kit::DateNumber date = readDate(text, picture);
        if (date != kit::kNoDate) return date;
        // A date that cannot be read is asked again rather than stored as no date at all.
        ui::errorBox("Invalid date entered!....Press <Esc>");
        text = askStartDate(false, text);
    }
}

// The dialogue on a record: true unless it was left with Esc in the name.
bool defineLocationOf(records::LocationRecord& record, std::string_view startDateText) {
    ui::HelpTopicScope topic(ui::topic::LocationName);
    if (kit::Window* top = kit::topWindow()) top->clearRow(1);
    bool escaped = false;
    std::string name = askText("Description: ", 1, 1, static_cast<int>(records::kLocationNameCapacity), 0,
                               record.locationName, escaped);
    if (!escaped) record.locationName = kit::trimRight(name);
    if (record.locationName.empty()) record.locationName = std::string(records::kNoLocationName);
    if (escaped) return false;
    if (std::optional<kit::DateNumber> date = askWeekStart(record, startDateText)) record.weekStartDate = *date;
    return true;
}

void showNewLocationName() {
    const std::string& name = location().record.locationName;
    ui::writeAt(kit::fitRight(kit::centre(name, kViewWidth), kViewWidth), kLocationNameRow, 2, ui::colour(ui::role::Prompt));
    ui::Session& session = ui::session();
    switch (session.currentView) {
        case ui::View::Job:
            if (locationHooks().showJobViewHeading)
                locationHooks().showJobViewHeading();
            else
                ui::writeAt(kit::fitRight(name, kViewWidth), kLocationNameRow, 2, ui::colour(ui::role::Prompt));
            [[fallthrough]];
        case ui::View::Employee:
            session.scheduleFrameFullRedraw = true;
            session.redrawPending = true;
            break;
        case ui::View::Schedule:
            if (locationHooks().drawSchedule) locationHooks().drawSchedule();
            break;
    }
}

std::optional<std::string> pickWithFilePicker(const std::string& name) {
    ui::PickFileResult picked = ui::pickFile(locationMask(name), platform::attr::AnyFile);
    if (picked.answer != 0 || picked.path.empty()) return std::nullopt;
    return picked.path;
}

bool isDirectory(const std::string& path) {
    uint8_t attributes = 0;
    return platform::getAttributes(path, attributes) == platform::result::Ok &&
           (attributes & platform::attr::Directory) != 0;
}

bool isReadOnlyFile(const std::string& path) {
    uint8_t attributes = 0;
    return platform::fileExists(path) && platform::getAttributes(path, attributes) == platform::result::Ok &&
           (attributes & platform::attr::ReadOnly) != 0;
}

}  // namespace

LoadedLocation& location() {
    static LoadedLocation instance;
    return instance;
}

LocationHooks& locationHooks() {
    static LocationHooks instance;
    return instance;
}

std::string datePicture() {
    const std::string& picture = business().datePicture;
    return picture.empty() ? std::string(kDefaultDatePicture) : picture;
}

void loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText) {
    MessageWindowUnlessShown window("File load");
    ui::writeInWindow("      Loading.... Please wait...        ", 1, 3, ui::colour(ui::role::Prompt));
    const std::string path = records::completeLocationName(name, ui::session().startupDirectory);

    platform::RecordFile file;
    bool created = false;
    {
        // Locked by another station, ReadOnly, a critical error: the handler, then again.
        ResetAttributeOf resetHook(path);
        created = openOrCreateRecordFile(file, path, kLocationBytes, platform::kReadWriteDenyWrite);
    }

    int32_t records = 0;
    if (!created) ui::retry([&] { return file.size(records); });
    records::LocationRecord record;
    bool keepFile = false;  // the file holds bytes that are not a whole location: left alone
    if (records > 0) {
        records::LocationBytes bytes{};
        ui::retry([&] { return file.seek(0); });
        ui::retry([&] { return file.read(bytes); });
        record = records::decodeLocationRecord(bytes);
    } else {
        keepFile = !created && hasPartialRecord(path);
        if (keepFile) ui::errorBox("Location file is incomplete..Press <Esc>");
        record = records::newLocationRecord();
        defineLocationOf(record, startDateText);
        clearLinesIn(record);
        if (!keepFile) writeRecordZero(file, record);
    }
    ui::retry([&] { return file.close(); });

    LoadedLocation& loaded = location();
    loaded.record = record;
    loaded.path = path;
    loaded.loaded = true;
    ui::session().currentView = ui::View::Schedule;

    if (!keepFile && !writeBackup(path, record)) ui::errorBox("Could not make backup file....Press <Esc>");

    if (setCurrentEmployee && locationHooks().drawEmployeeFirstPage) locationHooks().drawEmployeeFirstPage();
    if (locationHooks().resetJobView) locationHooks().resetJobView();
    window.close();
    closeMessageWindow();
    if (locationHooks().drawSchedule) locationHooks().drawSchedule();
}

void saveLocation() {
    LoadedLocation& loaded = location();
    if (!loaded.loaded) return;
    platform::RecordFile file;
    {
        // A file removed since the load is made again rather than losing the changes.
        ResetAttributeOf resetHook(loaded.path);
        openOrCreateRecordFile(file, loaded.path, kLocationBytes, platform::kWriteDenyAll);
    }
    writeRecordZero(file, loaded.record);
    ui::retry([&] { return file.close(); });
}

void defineLocation(bool inOwnWindow, std::string_view startDateText) {
    if (!inOwnWindow) {
        defineLocationOf(location().record, startDateText);
        return;
    }
    ui::HelpTopicScope topic(ui::topic::LocationName);
    ui::openDialog(ui::Dialog::Message, "Define location");
    const bool completed = defineLocationOf(location().record, startDateText);
    closeMessageWindow();
    if (completed) showNewLocationName();
}

std::string askStartDate(bool inOwnWindow, std::string_view initial) {
    if (inOwnWindow) ui::openDialog(ui::Dialog::Message, "Define start date");
    ui::HelpTopicScope topic(ui::topic::LocationName);
    if (kit::Window* top = kit::topWindow()) top->clear();
    bool escaped = false;
    std::string text = askText("Starting date: ", 1, 1, kStartDateLength, 0,
                               std::string(initial.substr(0, kStartDateLength)), escaped);
    if (inOwnWindow) ui::closeDialog();
    return escaped ? std::string(kNoDateText) : text;
}

void clearAllLines() { clearLinesIn(location().record); }

void clearScheduleCommand() {
    clearAllLines();
    if (ui::session().currentView == ui::View::Schedule) {
        if (locationHooks().drawSchedule) locationHooks().drawSchedule();
    } else {
        ui::session().redrawPending = true;
    }
}

void requestWeekSwitch(bool nextWeek) {
    (nextWeek ? location().nextWeekRequest : location().previousWeekRequest) = true;
}

bool weekSwitch() {
    LoadedLocation& loaded = location();
    if (!loaded.nextWeekRequest && !loaded.previousWeekRequest) return false;
    const bool next = loaded.nextWeekRequest;
    loaded.nextWeekRequest = loaded.previousWeekRequest = false;
    const records::WeekSwitchTarget target = records::weekSwitchTarget(loaded.path, next);
    if (target.refusal != records::WeekSwitchRefusal::None) {
        ui::errorBox(records::refusalMessage(target.refusal));
        return true;
    }
    // A week without a start date gives the new one none either: it is asked there.
    const uint16_t current = loaded.record.weekStartDate;
    const kit::DateNumber newStart =
        current == 0 || current == kit::kNoDate ? kit::kNoDate : kit::addDays(current, next ? 7 : -7);

    ui::openDialog(ui::Dialog::Message, "Week switch");
    ui::beep();
    ui::flushKeyboard();
    const int answer = ui::ask("Save (Y/N)....<Esc> to abort", kit::KeySet{27, 'N', 'Y'});
    if (answer == 27) {
        ui::closeDialog();
        return true;
    }
    if (answer == 'Y') saveLocation();

    if (locationHooks().resetScheduleCursor) locationHooks().resetScheduleCursor();
    const std::string dateText = newStart == kit::kNoDate ? std::string() : kit::dateToString(newStart, datePicture());
    loadLocation(target.name, false, dateText);
    return true;
}

std::string locationMask(std::string_view name) {
    if (name.empty()) return "*.LOC";
    if (name.back() == '/') return std::string(name) + "*.LOC";
    return kit::forceExtension(name, "LOC");
}

void loadNewLocation() {
    ui::HelpTopicScope topic(ui::topic::LoadingLocation);
    ui::openDialog(ui::Dialog::Message, "Load new location");
    std::string name;
    for (;;) {
        const ui::FieldAnswer answer = ui::askEntry({"New file name: ", kFileNameLength, kFileNameShown, 1, 1, 5}, name);
        name = answer.text;
        const kit::KeyWord lastKey = answer.lastKey;
        if (answer.escaped) {
            closeMessageWindow();
            return;
        }
        name = kit::trim(name);
        for (char& ch : name)
            if (ch == '\\') ch = '/';
        const std::string asTyped =
            name.find('/') == 0 ? name : ui::session().startupDirectory + name;
        if (!name.empty() && name.back() != '/' && isDirectory(asTyped)) name += '/';
        if (const std::string completed = records::completeLocationName(name, ui::session().startupDirectory);
            !name.empty() && name.back() != '/' && isReadOnlyFile(completed)) {
            ResetAttributeOf resetHook(completed);
            ui::fileErrorHandler(platform::result::AccessDenied);
        }
        const bool wantsPicker = lastKey == kit::key::F(10) || name.empty() ||
                                 name.find_first_of("*?") != std::string::npos || name.back() == '/';
        if (!wantsPicker) break;
        const auto& pick = locationHooks().pickLocation;
        std::optional<std::string> picked = pick ? pick(name) : pickWithFilePicker(name);
        if (picked) {
            name = *picked;
            break;
        }
    }
    if (locationHooks().resetScheduleCursor) locationHooks().resetScheduleCursor();
    loadLocation(name, false, "");
}

}  // namespace files
