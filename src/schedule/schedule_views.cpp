/*
 * Wraps the schedule grid and the job view as view objects for the shell; neither class holds
 * state, so both draw and run from the shared cursor that the grid and job modules keep.
 */
#include "schedule/schedule_views.h"

#include "schedule/job_view.h"
#include "schedule/schedule_grid.h"
#include "ui/state.h"

namespace schedule {

namespace {
class ScheduleView : public ui::ViewScreen {
public:
    void draw() override {
        // Set before the redraw, so that the frame is drawn along with the lines.
        ui::session().scheduleFrameFullRedraw = true;
        scheduleRedraw();
    }
    void run() override {
        const GridCursor& cursor = gridState().cursor;
        scheduleEdit(cursor.field, cursor.line);
    }
    int page() const override { return 0; }
};

class JobView : public ui::ViewScreen {
public:
    void draw() override { jobViewDraw(jobViewState().cursor.top); }
    void run() override { jobView(); }
    int page() const override { return ui::kJobPage; }
};
}  // namespace

std::unique_ptr<ui::ViewScreen> makeScheduleView() { return std::make_unique<ScheduleView>(); }
std::unique_ptr<ui::ViewScreen> makeJobView() { return std::make_unique<JobView>(); }

}  // namespace schedule
