/*
 * Fills the command table the menu works through: each command code gets a small function that
 * calls the module doing the work and then has the screen redrawn where needed. Commands that
 * change the location as a whole copy its record first, do the work, and hand the copy to
 * rememberForUndo under the name of the step. The window positions are supplied here as well,
 * together with the store that saves a moved window. registerCommands keeps a reference to the
 * menu in one entry, so the menu must outlive the use of the table.
 */
#include "shell/commands.h"

#include "checking/automation.h"
#include "checking/error_review.h"
#include "checking/verification.h"
#include "employees/employee_view.h"
#include "external/run_external.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "output/employee_list.h"
#include "output/managers_report.h"
#include "output/optimise_command.h"
#include "output/program_information.h"
#include "output/schedule_print.h"
#include "output/week_hours_view.h"
#include "schedule/location_dialogs.h"
#include "schedule/location_load.h"
#include "schedule/location_management.h"
#include "shell/business_form.h"
#include "shell/line_candidates.h"
#include "shell/main_loop.h"
#include "shell/main_menu.h"
#include "cli/version.h"
#include "shell/views.h"
#include "shell/week_copy_command.h"
#include "ui/business_display.h"
#include "ui/file_error_handler.h"
#include "ui/help.h"
#include "ui/macro_commands.h"
#include "ui/screen_setup.h"
#include "ui/state.h"

namespace shell {

namespace {
// After the loaded location changed whole (an import): the grid with its frame at once when it
// is the current view, else before it is shown again.
void redrawScheduleWhenShown() {
    ui::Session& session = ui::session();
    if (session.currentView == ui::View::Schedule) {
        viewOf(ui::View::Schedule).draw();
    } else {
        session.redrawPending = true;
        session.scheduleFrameFullRedraw = true;
    }
}
}  // namespace

namespace {
// A moved dialog's position is written to the business record at once.
class BusinessRecordPositions final : public ui::PositionStore {
public:
    void saveMovedWindow(int movedWindowNumber) override {
        // The position is put into a copy, and the copy goes through saveBusinessRecord, so the
        // record in memory is not altered ahead of the file.
        records::BusinessRecord record = files::business();
        ui::placeMovedWindow(record, movedWindowNumber);
        ui::FileErrorWindow fileErrors;
        files::saveBusinessRecord(record, fileErrors);
    }
};
// Must live as long as the program, since windowPositions hands out its address.
BusinessRecordPositions businessRecordPositions;  // holds nothing: only where the calls go
}  // namespace

ui::WindowPositions windowPositions() {
    // The row goes into the low byte and the column into the high one: row 3, column 20 gives
    // 0x1403.
    auto word = [](records::WindowPosition p) { return static_cast<uint16_t>(p.topRow | (p.leftColumn << 8)); };
    const records::BusinessRecord& b = files::business();
    return {word(b.preferenceWindowPosition), word(b.formWindowPosition), word(b.listWindowPosition),
            word(b.messageWindowPosition), &businessRecordPositions};
}

namespace {
// After the business data was changed: the screen is set up again in the new colours and size,
// the menu and the current view drawn again.
void redrawAfterSettings(kit::Menu& menu) {
    // Comes first because it clears the view area and brings in the new colours; a menu or view
    // drawn before it would be lost or keep the old ones.
    ui::setUpScreen(windowPositions());
    menu.setColours(mainMenuColours());
    menu.draw();
    // The screen set-up cleared the view area: the current view is drawn again at once.
    ui::Session& session = ui::session();
    ui::ViewScreen& view = viewOf(session.currentView);
    view.draw();
    // With another view in front, its page is shown and the grid is only marked: it still stands
    // in the old colours and needs its frame and lines redrawn before it is seen again.
    if (session.currentView != ui::View::Schedule) {
        ui::showPage(view.page());
        session.redrawPending = true;
        session.scheduleFrameFullRedraw = true;
    }
}
}  // namespace

void registerCommands(kit::Menu& menu) {
    CommandTable& table = commands();
    table.add(command::LoadNewLocation, [] {
        ProgramLocationViews views;
        schedule::loadNewLocation(views);
    });
    table.add(command::AddEmployee, [] { employees::addEmployeesCommand(false); });
    table.add(command::AddEmployees, [] { employees::addEmployeesCommand(true); });
    table.add(command::EditEmployee, [] { employees::editEmployeeCommand(); });
    table.add(command::DeleteEmployee, [] { employees::deleteEmployeeCommand(); });
    table.add(command::PackEmployeeFile, [] { employees::packEmployeesCommand(); });
    // The five sort commands must have consecutive codes: order 3 is registered as SortFirstName +
    // 2. The order is captured by value, as the loop variable is gone when the command runs.
    for (int order = 1; order <= 5; ++order)
        table.add(command::SortFirstName + order - 1, [order] { employees::sortEmployeesCommand(order); });
    table.add(command::ClearSchedule, [] {
        // A copy, not a reference: clearAllLines changes the loaded record itself, and undo needs
        // the state before that.
        const records::LocationRecord before = files::location().record;
        schedule::clearAllLines();
        files::rememberForUndo("Clear schedule", before);
        showScheduleChange();
    });
    table.add(command::ChangeBusinessData, [&menu] {
        // The form returns false when the user left it, and then the screen is still right as it
        // is.
        if (shell::changeBusinessData()) redrawAfterSettings(menu);
    });
    table.add(command::ChangeLocationName, [] {
        ProgramLocationViews views;
        schedule::defineLocation(true, "", views);
    });
    table.add(command::HelpIndex, [] { ui::helpIndex(); });
    table.add(command::ImportLocation, [] {
        const records::LocationRecord before = files::location().record;
        // An import that did not take place returns before rememberForUndo, so it leaves no undo
        // step that would change nothing.
        if (!schedule::importLocation()) return;
        files::rememberForUndo("Import a location", before);
        redrawScheduleWhenShown();
    });
    table.add(command::DeleteLocation, [] { schedule::deleteLocation(); });
    table.add(command::DosShell, [] { external::runExternal(""); });
    table.add(command::HolidayMaintenance, [] { external::runExternal(external::kHolidayProgram); });
    table.add(command::VerifySchedule, [] {
        checking::GridReview review(viewOf(ui::View::Schedule), shellActions(), makeLineCandidates());
        checking::verifyScheduleCommand(review);
    });
    // Shared by the two print commands, which differ only in the verify flag. Their entries
    // capture it by value, since this local is gone once registerCommands returns.
    auto print = [](bool verify) {
        // Declared before steps, which is built on it, and so destroyed after it.
        checking::GridReview review(viewOf(ui::View::Schedule), shellActions(), makeLineCandidates());
        output::VerifiedPrintSteps steps(review);
        output::printScheduleCommand(verify, steps);
    };
    table.add(command::PrintSchedule, [print] { print(true); });
    table.add(command::NoVerifyPrint, [print] { print(false); });
    table.add(command::PrintEmployeeFile, [] { output::printEmployeeList(); });
    table.add(command::WeekHours, [] { output::weekHoursCommand(); });
    table.add(command::OptimiseSchedule, [] {
        const records::LocationRecord before = files::location().record;
        const bool changed = output::optimiseScheduleCommand();
        // The earlier state is handed over whatever the command reports; only the redraw depends
        // on the result. Automating the schedule below works the same way.
        files::rememberForUndo("Optimise schedule", before);
        if (changed) showScheduleChange();
    });
    table.add(command::CopyWeekForward, [] { copyWeekForwardCommand(); });
    table.add(command::ManagersReport, [] { output::managersReport(); });
    table.add(command::ProgramInformation, [] {
        output::showProgramInformation(std::string(kProgramName) + " version " + kVersion,
                                       std::string("Released ") + kReleaseDate);
    });
    table.add(command::AutomateSchedule, [] {
        const records::LocationRecord before = files::location().record;
        const bool ran = checking::runAutomation();
        files::rememberForUndo("Automate schedule", before);
        if (ran) showScheduleChange();
    });
    // Last is included. Each macro command's entry carries its own code, so runMacroCommand can
    // tell them apart.
    for (int code = ui::macro_command::First; code <= ui::macro_command::Last; ++code)
        table.add(code, [code] { ui::runMacroCommand(code); });
}

}  // namespace shell
