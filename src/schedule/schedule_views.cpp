/*
 * Wraps the schedule grid and the job view as ui::ViewScreen objects that the shell can draw and
 * run alike; each holds a reference to the caller's ProgramActions, which must outlive the view,
 * while cursor positions stay in the shared grid and job states.
 */
#include "schedule/schedule_views.h"

#include "schedule/job_view.h"
#include "schedule/schedule_grid.h"
#include "ui/state.h"

namespace schedule {

namespace {
class ScheduleView : public ui::ViewScreen {
public:
    ScheduleView(ui::ProgramActions& actions, std::shared_ptr<LineChooser> chooser)
        : actions_(actions), chooser_(std::move(chooser)) {}
    void draw() override {
        // Set before scheduleRedraw, so that the frame is drawn anew along with the lines.
        ui::session().scheduleFrameFullRedraw = true;
        scheduleRedraw();
    }
    void run() override {
        GridState& grid = gridState();
        // Clears the shared chooser pointer however run() ends, by return or by exception, so that
        // the grid state keeps no pointer to a chooser that may be gone with its view.
        struct ChooserScope {
            GridState& grid;
            ~ChooserScope() { grid.chooser = nullptr; }
        } scope{grid};
        grid.chooser = chooser_.get();
        scheduleEdit(grid.cursor.field, grid.cursor.line, actions_);
    }
    int page() const override { return 0; }

private:
    ui::ProgramActions& actions_;
    std::shared_ptr<LineChooser> chooser_;
};

class JobView : public ui::ViewScreen {
public:
    explicit JobView(ui::ProgramActions& actions) : actions_(actions) {}
    void draw() override { jobViewDraw(jobViewState().cursor.top); }
    void run() override { jobView(actions_); }
    int page() const override { return ui::kJobPage; }

private:
    ui::ProgramActions& actions_;
};
}  // namespace

std::unique_ptr<ui::ViewScreen> makeScheduleView(ui::ProgramActions& actions, std::shared_ptr<LineChooser> chooser) {
    return std::make_unique<ScheduleView>(actions, std::move(chooser));
}
std::unique_ptr<ui::ViewScreen> makeJobView(ui::ProgramActions& actions) { return std::make_unique<JobView>(actions); }

}  // namespace schedule
