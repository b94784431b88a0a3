#include "schedule/line_choice.h"

#include <algorithm>

#include "kit/pick_list.h"
#include "kit/screen.h"
#include "kit/text.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/view_screen.h"

namespace schedule {

namespace {
constexpr int kWindowWidth = 70;  // frame included: a row of code, name, hours and reason
constexpr const char* kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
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
    const ui::ViewArea area = ui::viewArea();
    const int cols = kit::screen().cols();
    kit::PickListSpec setup;
    setup.left = std::max(1, (cols - kWindowWidth) / 2 + 1);
    setup.right = std::min(cols, setup.left + kWindowWidth - 1);
    setup.top = area.top;
    setup.bottom = area.bottom;
    setup.itemWidth = setup.right - setup.left - 1;
    setup.frame = kit::FrameKind::Single;
    setup.colours = kit::PickColours{ui::colour(ui::role::Text),      ui::colour(ui::role::Frame),
                                     ui::colour(ui::role::Prompt),    ui::colour(ui::role::Highlight),
                                     ui::colour(ui::role::MenuHelp),  ui::colour(ui::role::Prompt)};
    setup.header = " Who can work line " + std::to_string(line) +
                   (day >= 1 && day <= 7 ? std::string(" on ") + kDayNames[day - 1] : std::string()) + " ";
    setup.footer = " Enter: put on the line  Esc: leave it ";
    setup.isMarked = [&](int index) { return choices.rows[static_cast<std::size_t>(index)].able; };
    const kit::PickResult picked = kit::pickList(
        [&](int index) { return kit::padRight(choices.rows[static_cast<std::size_t>(index)].text, static_cast<std::size_t>(setup.itemWidth)); },
        static_cast<int>(choices.rows.size()), setup);
    if (picked.outcome == kit::PickOutcome::NoMemory) ui::beep();
    if (picked.outcome != kit::PickOutcome::Chosen) return -1;
    return choices.rows[static_cast<std::size_t>(picked.index)].code;
}

}  // namespace schedule
