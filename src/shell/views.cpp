/*
 * Keeps the three views in the run state and moves control between them. A switch first tidies the
 * screen for the view being left, then records the new current view and calls its run(). Session
 * flags carry a change made while another view is shown: showScheduleChange() sets redrawPending,
 * and the schedule is drawn once it is the current view again. The views must be installed before
 * a switch, since viewOf() throws on an empty slot.
 */
#include "shell/views.h"

#include <stdexcept>

#include "employees/employee_view.h"
#include "external/run_external.h"
#include "files/employee_file.h"
#include "schedule/location_dialogs.h"
#include "terminal/screen.h"
#include "schedule/job_view.h"
#include "schedule/location_management.h"
#include "schedule/schedule_grid.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"
#include "output/employee_list.h"
#include "schedule/schedule_views.h"
#include "shell/line_candidates.h"
#include "shell/run_state.h"
#include "shell/title_window.h"
#include "shell/week_copy_command.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"

namespace shell {

namespace {

// The installed views live in shell::runState(); what the views share in ui::viewScreenState().
RunState& state() { return runState(); }

// The enum's value is the index into RunState::views, so the values have to stay within 0 to 2.
int indexOf(ui::View which) { return static_cast<int>(which); }

// Runs the schedule view again after each successful week switch; when weekSwitch() returns false,
// control goes back to the caller. A new NextWeekFromThis goes with each switch, so that the next
// week can be made from the loaded one.
void runScheduleEditing() {
    for (;;) {
        viewOf(ui::View::Schedule).run();
        ProgramLocationViews views;
        NextWeekFromThis fromThis;
        if (!schedule::weekSwitch(views, &fromThis)) break;
    }
}

// True means the user has already been told, and the caller must not run the employee view.
bool noEmployees() {
    if (files::employeeRecordCount() > 0) return false;
    ui::errorBox("No employees to manipulate....Press <Esc>");
    return true;
}

bool tagsShown() { return employees::viewState().tagMode; }
void showTags(bool show) {
    if (show) employees::redrawTagMarks();
    else employees::clearTagMarks();
}
}  // namespace

void installView(ui::View which, std::unique_ptr<ui::ViewScreen> view) { state().views[indexOf(which)] = std::move(view); }

void installProgramViews() {
    ShellActions& actions = shellActions();
    installView(ui::View::Schedule, schedule::makeScheduleView(actions, makeLineCandidates()));
    installView(ui::View::Employee, employees::makeEmployeeView(actions));
    installView(ui::View::Job, schedule::makeJobView(actions));
}

ui::ViewScreen& viewOf(ui::View which) {
    auto& slot = state().views[indexOf(which)];
    // Start-up installs every view before the first key is read.
    if (!slot) throw std::logic_error("a view was used before it was installed");
    return *slot;
}

void ShellActions::commandShell() { external::runExternal(""); }
void ShellActions::titleWindow() { showTitleWindow(); }
void ShellActions::printEmployeeList() { output::printEmployeeList(); }

ShellActions& shellActions() { return state().actions; }

void ProgramLocationViews::drawSchedule() { viewOf(ui::View::Schedule).draw(); }
// The schedule:: here and in the two functions of the same kind below is needed: without it the
// member would call itself without end.
void ProgramLocationViews::resetScheduleCursor() { schedule::resetScheduleCursor(); }
void ProgramLocationViews::resetJobView() { schedule::resetJobView(); }
void ProgramLocationViews::drawEmployeeFirstPage() { employees::drawFirstPage(); }
std::optional<std::string> ProgramLocationViews::pickLocation(const std::string& name) {
    return schedule::pickLocation(name);
}

void switchToScheduleView() {
    ui::Session& session = ui::session();
    if (session.currentView != ui::View::Schedule) {
        if (session.currentView == ui::View::Employee && tagsShown()) showTags(false);
        // The saved area is put back unless the whole frame is to be drawn anyway. A pending
        // change is then drawn over it, and both flags are cleared so that one draw settles them.
        if (!session.scheduleFrameFullRedraw) ui::restoreScheduleArea();
        if (session.redrawPending || session.scheduleFrameFullRedraw) {
            viewOf(ui::View::Schedule).draw();
            session.redrawPending = false;
            session.scheduleFrameFullRedraw = false;
        }
        kit::virtualScreens().select(0);
    }
    session.currentView = ui::View::Schedule;
    runScheduleEditing();
}

void switchToEmployeeView() {
    // Tested before anything changes, so a refusal leaves the current view and the saved schedule
    // area as they were.
    if (noEmployees()) return;
    ui::Session& session = ui::session();
    if (session.currentView != ui::View::Employee) {
        // Only the schedule's own screen is saved. Coming from the job view, a save here would
        // replace the stored schedule area with what the job view shows.
        if (session.currentView == ui::View::Schedule) ui::saveScheduleArea();
        session.currentView = ui::View::Employee;
        if (tagsShown()) showTags(true);
    }
    viewOf(ui::View::Employee).run();
}

void switchToJobView() {
    ui::Session& session = ui::session();
    if (session.currentView == ui::View::Employee && tagsShown()) showTags(false);
    if (session.currentView == ui::View::Schedule) ui::saveScheduleArea();
    session.currentView = ui::View::Job;
    viewOf(ui::View::Job).run();
}

void showScheduleChange() {
    ui::Session& session = ui::session();
    if (session.currentView == ui::View::Schedule) viewOf(ui::View::Schedule).draw();
    else session.redrawPending = true;
}

void redrawScheduleWhenPending() {
    ui::Session& session = ui::session();
    if (session.currentView != ui::View::Schedule || !session.redrawPending) return;
    viewOf(ui::View::Schedule).draw();
    session.redrawPending = false;
}

void returnToCurrentView() {
    ui::Session& session = ui::session();
    switch (session.currentView) {
    case ui::View::Schedule:
        redrawScheduleWhenPending();
        runScheduleEditing();
        break;
    case ui::View::Job:
        viewOf(ui::View::Job).run();
        break;
    case ui::View::Employee:
        // The count is tested again because the records may have gone since the view was entered;
        // with none left this returns without running it.
        if (!noEmployees()) viewOf(ui::View::Employee).run();
        break;
    }
}


}  // namespace shell
