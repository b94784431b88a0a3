#include "schedule/location_dialogs.h"

#include <optional>
#include <string>

#include "base/text.h"
#include "files/data_directories.h"
#include "files/location_file.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "records/location_name.h"
#include "schedule/location_windows.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "timeutil/dates.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace schedule {

using files::datePicture;
using files::hasUnsavedChanges;
using files::LoadedLocation;
using files::location;

namespace {

constexpr std::string_view kNoDateText = "00/00/00";
constexpr int kStartDateLength = 8;
constexpr int kFileNameLength = 254;
constexpr int kFileNameShown = 20;
constexpr int kLocationNameRow = 5;
constexpr int kViewWidth = 78;

std::string askText(std::string_view prompt, int row, int col, int length, int shown, std::string text,
                    bool& escaped, kit::KeyWord* lastKey = nullptr) {
    ui::FieldAnswer answer = ui::askEntry({prompt, length, shown, row, col}, text);
    escaped = answer.escaped;
    if (lastKey) *lastKey = answer.lastKey;
    return answer.text;
}

// A question on the first row of the top window, which it has to itself.
int askAtWindowStart(std::string_view question, const kit::KeySet& keys) {
    if (kit::Window* top = kit::topWindow()) {
        top->clear();
        kit::screen().setCursor(top->insideTop(), top->insideLeft());
    }
    return ui::ask(question, keys);
}

// The week start date the dialogue takes: asked, or given; nothing when no date was given.
// A typed date must be a Monday, as day 1 of the schedule is labelled; a date given by the
// caller (seven days from the week before) is taken as it is.
std::optional<timeutil::DateNumber> askWeekStart(const records::LocationRecord& record, std::string_view startDateText) {
    const std::string picture = datePicture();
    std::string text;
    const bool given = record.weekStartDate == 0 && !startDateText.empty();
    if (record.weekStartDate != 0) {
        text = askStartDate(false, timeutil::dateToString(record.weekStartDate, picture));
    } else if (given) {
        text = std::string(startDateText);
    } else {
        text = askStartDate(false, timeutil::dateToString(timeutil::mondayOnOrBefore(timeutil::today()), picture));
    }
    for (;;) {
        if (text == kNoDateText || timeutil::isNoDateEntry(text, picture)) return std::nullopt;
        const timeutil::DateNumber date = timeutil::dateFromStringNearToday(text, picture);
        if (date == timeutil::kNoDate) {
            // A date that cannot be read is asked again rather than stored as no date at all.
            ui::errorBox("Invalid date entered!....Press <Esc>");
        } else if (given || timeutil::weekdayOf(date) == 1) {
            return date;
        } else {
            const timeutil::DateNumber monday = timeutil::mondayOnOrBefore(date);
            const std::string question = "Not a Monday. Start on " + timeutil::dateToString(monday, picture) + "? (Y/N)";
            ui::beep();
            if (askAtWindowStart(question, kit::KeySet{27, 'N', 'Y'}) == 'Y') return monday;
        }
        text = askStartDate(false, text);
    }
}

void showNewLocationName(LocationViews& views) {
    const std::string& name = location().record.locationName;
    ui::writeAt(kit::fitRight(kit::centre(name, kViewWidth), kViewWidth), kLocationNameRow, 2, ui::colour(ui::role::Prompt));
    ui::Session& session = ui::session();
    switch (session.currentView) {
        case ui::View::Job:
            ui::writeAt(kit::fitRight(name, kViewWidth), kLocationNameRow, 2, ui::colour(ui::role::Prompt));
            [[fallthrough]];
        case ui::View::Employee:
            session.scheduleFrameFullRedraw = true;
            session.redrawPending = true;
            break;
        case ui::View::Schedule:
            views.drawSchedule();
            break;
    }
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

// Before another location replaces the loaded one: its unsaved edits are saved or given up
// as the user says. False when they stay (Esc, or N to overwriting another station's save).
bool keepOrSaveChanges() {
    if (!hasUnsavedChanges()) return true;
    constexpr std::size_t kNameShown = 16;  // the question fits the message window
    const std::string question =
        "Save changes to " + kit::fileName(location().path).substr(0, kNameShown) + "? (Y/N/Esc)";
    ui::beep();
    const int answer = askAtWindowStart(question, kit::KeySet{27, 'N', 'Y'});
    if (answer == 27) return false;
    return answer == 'N' || saveLocation();
}

}  // namespace

DefineOutcome defineLocationOf(records::LocationRecord& record, std::string_view startDateText) {
    ui::HelpTopicScope topic(ui::topic::LocationName);
    if (kit::Window* top = kit::topWindow()) top->clearRow(1);
    bool escaped = false;
    std::string name = askText("Description: ", 1, 1, static_cast<int>(records::kLocationNameCapacity), 0,
                               record.locationName, escaped);
    if (!escaped) record.locationName = kit::trimRight(name);
    if (record.locationName.empty()) record.locationName = std::string(records::kNoLocationName);
    if (escaped) return DefineOutcome::NameEscaped;
    // Esc at the date (or no date given) keeps the week start date and ends the dialogue there.
    const std::optional<timeutil::DateNumber> date = askWeekStart(record, startDateText);
    if (!date) return DefineOutcome::NoDate;
    record.weekStartDate = *date;
    return DefineOutcome::Defined;
}

void defineLocation(bool inOwnWindow, std::string_view startDateText, LocationViews& views) {
    if (!inOwnWindow) {
        defineLocationOf(location().record, startDateText);
        return;
    }
    ui::HelpTopicScope topic(ui::topic::LocationName);
    ui::openDialog(ui::Dialog::Message, "Define location");
    const bool completed = defineLocationOf(location().record, startDateText) == DefineOutcome::Defined;
    closeMessageWindow();
    if (completed) showNewLocationName(views);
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

namespace {
// The question is wider than the message window, so it has a window of its own.
bool askStartFromThisWeek() {
    kit::Window window;
    if (!window.make(ui::dialogSpec(6, 11, 75, 14, "Week switch")) || !kit::displayWindow(window)) return false;
    kit::screen().setCursor(window.insideTop(), window.insideLeft());
    const bool fromThis = ui::askYesNo("New week: start from this week's jobs and lines? (Y/N)", 'Y');
    kit::windows().eraseDownTo(window);
    return fromThis;
}
}  // namespace

bool weekSwitch(LocationViews& views, NewWeekFromThis* fromThis) {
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
    const timeutil::DateNumber newStart =
        current == 0 || current == timeutil::kNoDate ? timeutil::kNoDate : timeutil::addDays(current, next ? 7 : -7);

    ui::openDialog(ui::Dialog::Message, "Week switch");
    ui::beep();
    ui::flushKeyboard();
    int answer = 0;
    {
        ui::HelpTopicScope topic(ui::topic::ScheduleView);  // the topic that explains week switching
        answer = ui::ask("Save (Y/N)....<Esc> to abort", kit::KeySet{27, 'N', 'Y'});
    }
    // Esc, or N to overwriting another station's save: the current week stays, edits and all.
    if (answer == 27 || (answer == 'Y' && !saveLocation())) {
        ui::closeDialog();
        return true;
    }

    const std::string targetPath = records::completeLocationName(target.name, kit::fileDirectory(loaded.path));
    if (next && fromThis && !platform::fileExists(targetPath)) {
        ui::closeDialog();
        if (askStartFromThisWeek()) {
            // Nothing written (Esc at its list): this week stays, edits and all.
            if (const std::optional<std::string> made = fromThis->make()) loadLocation(*made, false, "", views);
            return true;
        }
        ui::openDialog(ui::Dialog::Message, "Week switch");
    }

    const std::string dateText = newStart == timeutil::kNoDate ? std::string() : timeutil::dateToString(newStart, datePicture());
    // Esc at a new week's name leaves the current week loaded; editing resumes either way.
    loadLocation(target.name, false, dateText, views);
    return true;
}

std::string locationMask(std::string_view name) {
    if (name.empty()) return "*.LOC";
    if (name.back() == '/') return std::string(name) + "*.LOC";
    return kit::forceExtension(name, "LOC");
}

void loadNewLocation(LocationViews& views) {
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
            name.find('/') == 0 ? name : files::directories().startupDirectory + name;
        if (!name.empty() && name.back() != '/' && isDirectory(asTyped)) name += '/';
        if (const std::string completed = records::completeLocationName(name, files::directories().startupDirectory);
            !name.empty() && name.back() != '/' && isReadOnlyFile(completed)) {
            ResetAttributeOf resetHook(completed);
            ui::fileErrorHandler(platform::result::AccessDenied);
        }
        const bool wantsPicker = lastKey == kit::key::F(10) || name.empty() ||
                                 name.find_first_of("*?") != std::string::npos || name.back() == '/';
        if (!wantsPicker) break;
        std::optional<std::string> picked = views.pickLocation(name);
        if (picked) {
            name = *picked;
            break;
        }
    }
    if (!keepOrSaveChanges()) {
        closeMessageWindow();
        return;
    }
    loadLocation(name, false, "", views);
}

}  // namespace schedule
