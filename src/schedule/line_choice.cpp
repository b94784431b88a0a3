/*
 * Turns a schedule line and day into an employee code: the chooser supplies the rows, a pick list
 * over the view shows them, and the picked row's code goes back to the caller. A problem text or
 * an empty list ends in an error box before the list opens. The schedule itself is not changed
 * here.
 */
#include "schedule/line_choice.h"

#include <algorithm>

#include "base/text.h"
#include "terminal/screen.h"
#include "timeutil/days.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/view_screen.h"
#include "widgets/pick_list.h"

namespace schedule {

namespace {
constexpr int kWindowWidth = 70;  // frame included: a row of code, name, hours and reason
}  // namespace

int chooseForLine(LineChooser& chooser, int line, int day) {
    const LineChoices choices = chooser.choicesFor(line, day);
    if (!choices.problem.empty()) {
        ui::errorBox(choices.problem);
        return -1;
    }
    if (choices.rows.empty()) {
        ui::errorBox("No employees defined...........Press <Esc>");
        return -1;
    }
    kit::PickListSpec setup = ui::listOverView(
        kWindowWidth,
        " Who can work line " + std::to_string(line) +
            (day >= 1 && day <= 7 ? " on " + std::string(timeutil::dayName(day)) : std::string()) + " ",
        " Enter: put on the line  Esc: leave it ");
    // Both row callbacks index choices.rows by reference, so choices has to live until pickList
    // returns.
    setup.isMarked = [&](int index) { return choices.rows[static_cast<std::size_t>(index)].able; };
    const ui::KeyHelpLineHidden hidden;
    const kit::PickResult picked = kit::pickList(
        [&](int index) { return kit::padRight(choices.rows[static_cast<std::size_t>(index)].text, static_cast<std::size_t>(setup.itemWidth)); },
        static_cast<int>(choices.rows.size()), setup);
    // Running out of memory beeps, then gives -1 just as Esc does.
    if (picked.outcome == kit::PickOutcome::NoMemory) ui::beep();
    if (picked.outcome != kit::PickOutcome::Chosen) return -1;
    return choices.rows[static_cast<std::size_t>(picked.index)].code;
}

}  // namespace schedule
