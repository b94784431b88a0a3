// The three views below the menu bar (schedule, employee, job) and how the program switches
// between them. Each view is a ui::ViewScreen (ui/view_screen.h), installed at start-up.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "schedule/location_load.h"
#include "ui/state.h"
#include "ui/view_screen.h"

namespace shell {

void installView(ui::View which, std::unique_ptr<ui::ViewScreen> view);
// The program's three views, each given the program's actions.
void installProgramViews();
ui::ViewScreen& viewOf(ui::View which);

// What the views call of the program: the command shell, the title window, the employee list.
class ShellActions : public ui::ProgramActions {
public:
    void commandShell() override;
    void titleWindow() override;
    void printEmployeeList() override;
};
// The one the installed views and the review's editor are given.
ShellActions& shellActions();

// The views as loading, renaming and picking a location use them.
class ProgramLocationViews : public schedule::LocationViews {
public:
    void drawSchedule() override;
    void resetScheduleCursor() override;
    void resetJobView() override;
    void drawEmployeeFirstPage() override;
    std::optional<std::string> pickLocation(const std::string& name) override;
};

// View switching, as the menu commands 11, 12, 13 and their hot keys do it.
void switchToScheduleView();
void switchToEmployeeView();
void switchToJobView();
// Tab on the menu: back into the current view.
void returnToCurrentView();
// The loaded location's lines changed (cleared, scheduled, optimised): the schedule drawn again
// now when it is the current view, else marked for a redraw when it is shown again.
void showScheduleChange();
// After a menu command: the schedule view, when it is the one shown under the menu, drawn
// again now if the command changed what it shows (a deleted or edited employee's name).
void redrawScheduleWhenPending();

}  // namespace shell
