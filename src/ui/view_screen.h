// The seam every view implements, and what views share: the "View screen" frame's area, entering
// and leaving a view, the key-help wait, and the saved schedule area.
//
// The schedule view draws directly into the view area (columns 2 to W-1, rows 5 to H-2); the
// job view draws into off-screen page 1 and the employee view into pages 2 to 4 (one per
// layout), where page row 1, column 1 is the view area's top-left cell. The shell installs the
// views and switches between them (shell/views.h); a view knows the shell only as the
// ProgramActions it is given when it is made.
#pragma once
#include <functional>

#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/key_help.h"
#include "widgets/menu.h"
#include "widgets/pick_list.h"

namespace ui {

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
// A framed list window over the whole height of the view area, width columns wide (frame
// included, at most the screen's) and centred, in the colour roles of lists.
kit::PickListSpec listOverView(int width, std::string header, std::string footer);
// The key-help line blanked; answers what it showed (empty when that could not be saved).
kit::SavedRect hideKeyHelpLine();
// Puts it back, unless the screen was set up afresh meanwhile (new business data) and drew
// its own last row.
void showKeyHelpLineAgain(const kit::SavedRect& saved);
// While it lives, the key-help line is blank (a list window over the view takes none of the
// view's keys); it is put back as it was.
class KeyHelpLineHidden {
public:
    KeyHelpLineHidden();
    ~KeyHelpLineHidden();
    KeyHelpLineHidden(const KeyHelpLineHidden&) = delete;
    KeyHelpLineHidden& operator=(const KeyHelpLineHidden&) = delete;

private:
    kit::SavedRect saved_;
};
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

// What the views and their editors call that the program above them provides; each view is
// given it when it is made, an editor when it is called.
class ProgramActions {
public:
    virtual ~ProgramActions() = default;
    // F9: the command shell. The screen, the help topic and the macros are as before when it
    // returns.
    virtual void commandShell() = 0;
    // Alt-F10: the title window.
    virtual void titleWindow() = 0;
    // Alt-P in the employee view: the employee list printed.
    virtual void printEmployeeList() = 0;
};

// Ctrl-Enter in a view is ui::toggleMacroRecording() (ui/macro_commands.h).

// What the views share across a run (the view menu, the key-help state, the saved schedule
// area); a new run starts from a fresh one.
struct ViewScreenState {
    kit::Menu* menu = nullptr;
    int keyHelpState = kNoVariantYet;
    kit::SavedRect scheduleArea;
};
ViewScreenState& viewScreenState();

}  // namespace ui
