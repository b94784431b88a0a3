#include "schedule/location_load.h"

#include <vector>

#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "records/location_name.h"
#include "schedule/holiday_list.h"
#include "schedule/location_dialogs.h"
#include "schedule/location_windows.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace schedule {

namespace {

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

bool loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText, LocationViews& views) {
    const std::string& startupDirectory = files::directories().startupDirectory;
    if (std::string_view problem = files::locationNameProblem(name, startupDirectory); !problem.empty()) {
        // Nothing is made or loaded: the location in memory stays as it was.
        ui::errorBox(problem);
        return false;
    }
    MessageWindowUnlessShown window("File load");
    ui::writeInWindow("      Loading.... Please wait...        ", 1, 3, ui::colour(ui::role::Prompt));

    ui::FileErrorWindow fileErrors;
    files::LocationLoad load(records::completeLocationName(name, startupDirectory), fileErrors);
    if (load.found() != files::LocationLoad::Found::Record) {
        if (load.found() == files::LocationLoad::Found::Incomplete) ui::errorBox("Location file is incomplete..Press <Esc>");
        if (defineLocationOf(load.record(), startDateText) == DefineOutcome::NameEscaped && files::location().loaded) {
            // Esc at the name gives up the new location: no nameless file is left behind, and
            // the one loaded stays.
            load.abandon();
            window.close();
            closeMessageWindow();
            return false;
        }
        clearLinesIn(load.record());
    }
    const files::LocationLoad::Notes notes = load.finish();
    ui::session().currentView = ui::View::Schedule;

    if (notes.damaged) ui::errorBox("Location file is damaged..Press <Esc>");
    // Loaded as it is (day 1 labelled Monday); Change location name sets a Monday start.
    if (notes.notMonday) ui::errorBox("Week start is not a Monday....Press <Esc>");
    if (notes.backupDue && !files::writeLocationBackup(load.path(), files::location().record))
        ui::errorBox("Could not make backup file....Press <Esc>");

    if (setCurrentEmployee) views.drawEmployeeFirstPage();
    views.resetJobView();
    views.resetScheduleCursor();
    window.close();
    closeMessageWindow();
    views.drawSchedule();
    return true;
}

bool saveLocation() {
    ui::FileErrorWindow fileErrors;
    return files::saveLocation(fileErrors, confirmOverwriteOfOtherStation);
}

void clearLinesIn(records::LocationRecord& record) {
    MessageWindowUnlessShown window("Status");
    ui::writeInWindow("  Clearing schedule......Please wait........", 1, 1, ui::colour(ui::role::Prompt));
    HolidaysLoaded holidays;
    const records::BusinessRecord& shop = files::business();
    records::resetScheduleLines(record, [&](int day) {
        return records::isClosedDay(shop, day) || files::isHoliday(day, record.weekStartDate);
    });
}

void clearAllLines() { clearLinesIn(files::location().record); }

std::optional<std::string> undoLastStep() {
    ui::FileErrorWindow fileErrors;
    std::vector<std::string> changedSince;
    std::optional<std::string> step = files::undoLastStep(fileErrors, changedSince);
    if (!changedSince.empty()) ui::errorBox(changedSince.front() + " changed meanwhile, kept...Press <Esc>");
    return step;
}

}  // namespace schedule
