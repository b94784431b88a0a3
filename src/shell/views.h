// The three views below the menu bar (schedule, employee, job), how they share the "View screen"
// frame, and how the program switches between them.
//
// Seam for the views' own issues: each view is a ViewScreen. The schedule view draws directly
// into the view area (columns 2 to W-1, rows 5 to H-2); the job view draws into off-screen page 1
// and the employee view into pages 2 to 4 (one per layout), where page row 1, column 1 is the
// view area's top-left cell. installView() replaces the placeholder of a view.
#pragma once
#include <functional>
#include <memory>

#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "shell/key_help.h"
#include "ui/state.h"

namespace shell {

class ViewScreen {
public:
    virtual ~ViewScreen() = default;
    // Draws the view's content (the schedule on the screen, the others into their page).
    virtual void draw() = 0;
    // The view's key loop: returns on Esc, F10 or Alt-X (Alt-X sets the exit request first).
    virtual void run() = 0;
    // The off-screen page the view shows (0 for the schedule view, which draws on the screen).
    virtual int page() const = 0;
};

void installView(ui::View which, std::unique_ptr<ViewScreen> view);
ViewScreen& viewOf(ui::View which);

// Off-screen pages.
constexpr int kJobPage = 1;
constexpr int kEmployeePageFirst = 2;  // layouts 1 to 3 on pages 2 to 4

// The menu whose highlighted bar item viewEnter recolours.
void setViewMenu(kit::Menu* menu);

// The view area's corners on the current screen.
struct ViewArea {
    int top, left, bottom, right;
};
ViewArea viewArea();
// Where the "View screen" title starts on row 4.
int viewTitleColumn();

// Marks a view as being edited: the bar shows no selection, the title is highlighted, the
// key-help line is drawn afresh at the next wait; a page other than 0 is copied into the view
// area.
void viewEnter(int page);
void viewLeave();
// Copies a page into the view area.
void showPage(int page);

// Waits for a key, keeping the key-help line in step with the shift state meanwhile: paint is
// called with the variant (0 Alt, 1 Ctrl, 2 neither) whenever the wanted one changes. Answers
// the key read.
kit::KeyWord waitKeyWithHelp(const std::function<void(int variant)>& paint);
// Forces the next waitKeyWithHelp to paint.
void resetKeyHelpState();
int keyHelpState();

// The saved schedule area, kept while another view is current.
void saveScheduleArea();
void restoreScheduleArea();
bool scheduleAreaSaved();

// View switching, as the menu commands 11, 12, 13 and their hot keys do it.
void switchToScheduleView();
void switchToEmployeeView();
void switchToJobView();
// Tab on the menu: back into the current view.
void returnToCurrentView();

// Hooks into the data the views need; the program installs the real ones.
struct ViewHooks {
    std::function<long()> employeeCount;        // records in the employee file
    std::function<bool()> employeesTagged;      // the employee view has tags shown
    std::function<void(bool show)> showTags;    // show or clear the tag display
    std::function<bool()> weekSwitch;           // performs a pending week switch; true: resume editing
    std::function<void()> toggleMacroRecording;  // Ctrl-Enter
};
ViewHooks& viewHooks();

// Ctrl-Enter, read by the main loop and by every view: stops macro recording when it is on,
// else starts it.
void toggleMacroRecording();

// Puts the views' state back to start-up values (tests, a second run in one process).
void resetViews();

}  // namespace shell
