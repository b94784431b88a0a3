#include "shell/views.h"

#include "kit/keyboard.h"
#include "kit/screen.h"
#include "kit/virtual_screen.h"
#include "kit/window.h"
#include "ui/colours.h"
#include "ui/error_box.h"

namespace shell {

namespace {
constexpr int kShiftPollMs = 40;
constexpr const char* kViewTitle = "View screen";

struct ViewState {
    std::unique_ptr<ViewScreen> views[3];
    kit::Menu* menu = nullptr;
    int keyHelpState = 4;
    kit::SavedRect scheduleArea;
    ViewHooks hooks;
};

ViewState& state() {
    static ViewState s;
    return s;
}

int indexOf(ui::View which) { return static_cast<int>(which); }

// Until a view's issue installs it: an empty view that leaves on Esc, F10 or Alt-X.
class EmptyView : public ViewScreen {
public:
    explicit EmptyView(int page) : page_(page) {}
    void draw() override {}
    void run() override {
        viewEnter(page_);
        for (;;) {
            kit::KeyWord key = kit::readKey();
            if (key == kit::key::CtrlEnter) {
                toggleMacroRecording();
                continue;
            }
            if (key == kit::key::Alt('X')) ui::session().exitRequest = true;
            if (key == kit::key::Esc || key == kit::key::F(10) || key == kit::key::Alt('X')) break;
        }
        viewLeave();
    }
    int page() const override { return page_; }

private:
    int page_;
};

void recolourTitle(int role) {
    kit::screen().changeAttribute(11, 4, viewTitleColumn(), ui::colour(role));
}

void runScheduleEditing() {
    for (;;) {
        viewOf(ui::View::Schedule).run();
        if (!viewHooks().weekSwitch || !viewHooks().weekSwitch()) break;
    }
}

bool noEmployees() {
    if (!viewHooks().employeeCount || viewHooks().employeeCount() > 0) return false;
    ui::errorBox("No employees to manipulate....Press <Esc>");
    return true;
}

bool tagsShown() { return viewHooks().employeesTagged && viewHooks().employeesTagged(); }
void showTags(bool show) {
    if (viewHooks().showTags) viewHooks().showTags(show);
}
}  // namespace

void installView(ui::View which, std::unique_ptr<ViewScreen> view) { state().views[indexOf(which)] = std::move(view); }

ViewScreen& viewOf(ui::View which) {
    auto& slot = state().views[indexOf(which)];
    if (!slot) {
        int page = which == ui::View::Schedule ? 0 : which == ui::View::Job ? kJobPage : kEmployeePageFirst;
        slot = std::make_unique<EmptyView>(page);
    }
    return *slot;
}

void setViewMenu(kit::Menu* menu) { state().menu = menu; }

ViewArea viewArea() {
    const kit::Screen& screen = kit::screen();
    return {5, 2, screen.rows() - 2, screen.cols() - 1};
}

int viewTitleColumn() {
    int width = kit::screen().cols();
    int title = static_cast<int>(std::char_traits<char>::length(kViewTitle));
    return (width - title) / 2 + 1;
}

void showPage(int page) {
    ViewArea area = viewArea();
    kit::virtualScreens().copyToRect(page, 1, 1, area.top, area.left, area.bottom, area.right);
}

void viewEnter(int page) {
    if (kit::Menu* menu = state().menu) {
        kit::MenuItemPlace place = menu->itemPlace(menu->highlighted());
        kit::screen().changeAttribute(place.width, place.row, place.col, ui::colour(5));
    }
    recolourTitle(6);
    state().keyHelpState = kNoVariantYet;
    if (page != 0) {
        kit::virtualScreens().select(0);
        showPage(page);
    }
}

void viewLeave() {
    recolourTitle(5);
    kit::virtualScreens().select(0);
}

kit::KeyWord waitKeyWithHelp(const std::function<void(int variant)>& paint) {
    for (;;) {
        int wanted = keyHelpVariantFor(kit::keyboard().shiftState());
        if (wanted != state().keyHelpState) {
            state().keyHelpState = wanted;
            if (paint) paint(wanted);
        }
        if (std::optional<kit::KeyWord> key = kit::keyboard().readKeyWithin(kShiftPollMs)) return *key;
    }
}

void resetKeyHelpState() { state().keyHelpState = kNoVariantYet; }
int keyHelpState() { return state().keyHelpState; }

void saveScheduleArea() {
    ViewArea area = viewArea();
    try {
        state().scheduleArea = kit::screen().saveRect(area.top, area.left, area.bottom, area.right);
    } catch (const std::bad_alloc&) {
        ui::outOfMemoryStop();
    }
}

void restoreScheduleArea() {
    if (!state().scheduleArea.empty()) kit::screen().restoreRect(state().scheduleArea);
}

bool scheduleAreaSaved() { return !state().scheduleArea.empty(); }

void switchToScheduleView() {
    ui::Session& session = ui::session();
    if (session.currentView != ui::View::Schedule) {
        if (session.currentView == ui::View::Employee && tagsShown()) showTags(false);
        if (!session.scheduleFrameFullRedraw) restoreScheduleArea();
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
    if (noEmployees()) return;
    ui::Session& session = ui::session();
    if (session.currentView != ui::View::Employee) {
        if (session.currentView == ui::View::Schedule) saveScheduleArea();
        session.currentView = ui::View::Employee;
        if (tagsShown()) showTags(true);
    }
    viewOf(ui::View::Employee).run();
}

void switchToJobView() {
    ui::Session& session = ui::session();
    if (session.currentView == ui::View::Employee && tagsShown()) showTags(false);
    if (session.currentView == ui::View::Schedule) saveScheduleArea();
    session.currentView = ui::View::Job;
    viewOf(ui::View::Job).run();
}

void returnToCurrentView() {
    ui::Session& session = ui::session();
    switch (session.currentView) {
    case ui::View::Schedule:
        if (session.redrawPending) {
            viewOf(ui::View::Schedule).draw();
            session.redrawPending = false;
        }
        runScheduleEditing();
        break;
    case ui::View::Job:
        viewOf(ui::View::Job).run();
        break;
    case ui::View::Employee:
        if (!noEmployees()) viewOf(ui::View::Employee).run();
        break;
    }
}

ViewHooks& viewHooks() { return state().hooks; }

void toggleMacroRecording() {
    if (viewHooks().toggleMacroRecording) viewHooks().toggleMacroRecording();
}

void resetViews() {
    ViewState& s = state();
    for (auto& view : s.views) view.reset();
    s.menu = nullptr;
    s.keyHelpState = kNoVariantYet;
    s.scheduleArea = {};
    s.hooks = {};
}

}  // namespace shell
