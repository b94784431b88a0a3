// The review of a verification's errors: each error of the loaded location shown on its cell
// of the schedule grid, with the cell editor opened there; errors of other locations announced
// by name, the location-wide ones last; TERVA.ERR deleted however the review ends.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "records/work_records.h"
#include "schedule/line_choice.h"
#include "ui/view_screen.h"

namespace checking {

// What the review needs of the schedule view, given to it by the caller.
class ReviewScreen {
public:
    virtual ~ReviewScreen() = default;
    // Makes the schedule view the current one (its frame on the screen).
    virtual void showScheduleView() = 0;
    // Draws the page of schedule lines that starts at firstLine.
    virtual void drawPage(int firstLine) = 0;
    // Runs the cell editor on the line, editing beginning one field after field (field 1 the
    // employee, 2 x d the start time of day d), until the user leaves it; the entry is shown
    // in the colour the cell was given.
    virtual void editCell(int field, int line, uint8_t attribute) = 0;
};

// The program's review screen: the given schedule view drawn, then the grid's own pages and
// cell editor (F9 and the like there through the actions, Alt-W through the chooser, as in the
// grid; without one Alt-W beeps).
class GridReview : public ReviewScreen {
public:
    GridReview(ui::ViewScreen& scheduleView, ui::ProgramActions& actions, std::shared_ptr<schedule::LineChooser> chooser = nullptr)
        : scheduleView_(scheduleView), actions_(actions), chooser_(std::move(chooser)) {}
    void showScheduleView() override;
    void drawPage(int firstLine) override;
    void editCell(int field, int line, uint8_t attribute) override;

private:
    ui::ViewScreen& scheduleView_;
    ui::ProgramActions& actions_;
    std::shared_ptr<schedule::LineChooser> chooser_;
};

// Schedule lines per page on a screen of the given rows: ((H - 6) div 2) - 1.
int scheduleLinesPerPage(int screenRows);
// The first line of the page that shows line.
int pageStartOf(int line, int linesPerPage);

// Where the review colours the faulty cell on the screen: a day error marks the day's start
// time on the line's first row, a whole-line error the employee and job on its second row.
struct CellMark {
    int row, col, count;
};
CellMark cellMarkOf(const records::ErrorRecord& error, int linesPerPage);

// Shows the records of TERVA.ERR on the screen given and deletes the file.
void reviewErrors(ReviewScreen& screen);

}  // namespace checking
