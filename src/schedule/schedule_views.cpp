#include "schedule/schedule_views.h"

#include "schedule/job_view.h"
#include "schedule/schedule_grid.h"
#include "ui/state.h"

namespace schedule {

namespace {
class ScheduleView : public ui::ViewScreen {
public:
    explicit ScheduleView(std::shared_ptr<LineChooser> chooser) : chooser_(std::move(chooser)) {}
    void draw() override {
        ui::session().scheduleFrameFullRedraw = true;
        scheduleRedraw();
    }
    void run() override {
        GridState& grid = gridState();
        struct ChooserScope {
            GridState& grid;
            ~ChooserScope() { grid.chooser = nullptr; }
        } scope{grid};
        grid.chooser = chooser_.get();
        scheduleEdit(grid.cursor.field, grid.cursor.line);
    }
    int page() const override { return 0; }

private:
    std::shared_ptr<LineChooser> chooser_;
};

class JobView : public ui::ViewScreen {
public:
    void draw() override { jobViewDraw(jobViewState().cursor.top); }
    void run() override { jobView(); }
    int page() const override { return ui::kJobPage; }
};
}  // namespace

std::unique_ptr<ui::ViewScreen> makeScheduleView(std::shared_ptr<LineChooser> chooser) {
    return std::make_unique<ScheduleView>(std::move(chooser));
}
std::unique_ptr<ui::ViewScreen> makeJobView() { return std::make_unique<JobView>(); }

}  // namespace schedule
