/*
 * Builds the table of the week's hours as text lines and shows them in a list window, from which P
 * sends them to the output device. weekHoursCommand makes the lines once and passes the same ones
 * on, so the print shows what the window showed. Printing begins after the list has returned its
 * result.
 */
#include "output/week_hours_view.h"

#include <algorithm>

#include "base/text.h"
#include "checking/loaded_week.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "output/printer.h"
#include "planning/week_hours_rules.h"
#include "terminal/screen.h"
#include "timeutil/dates.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "ui/view_screen.h"
#include "widgets/pick_list.h"

namespace output {

namespace {

void printWeekHours(const std::vector<std::string>& lines) {
    beginPrint();
    ui::openDialog(ui::Dialog::Message, "Week hours print");
    struct CloseDialog {
        ~CloseDialog() { ui::closeDialog(); }
    } closeAtEnd;
    ui::showStatus("......Printing in progress......", 7);
    PrintState& state = printState();
    // Set before the device is opened, so that an abort during the opening is covered as well.
    ui::AbortHookScope cleanUp(abandonPrint);
    openOutputDevice(PageWidth::Normal);
    printSetupLine();
    for (const std::string& line : lines) printLine(line);
    // The form feed goes out after the last table line and ends the page.
    printLine("\f");
    closeOutputDevice();
    ui::beep();
    if (!state.stop) ui::waitForEsc(kPrintCompletedMessage, 4, ui::role::Prompt);
}

}  // namespace

std::vector<std::string> loadedWeekHoursLines() {
    checking::LoadedWeek read;
    const files::LoadedLocation& loaded = files::location();
    // The loaded location goes in first, so the count in the title is at least 1: alone it reads
    // "at 1 location", with two others "at 3 locations".
    std::vector<checking::WeekLocation> week{{read.loadedFileName(), loaded.record}};
    week.insert(week.end(), read.others().ofTheWeek.begin(), read.others().ofTheWeek.end());
    std::string title = "Hours of the week";
    // A start date of 0 means there is none, and the title then leaves the date out.
    if (loaded.record.weekStartDate != 0)
        title += " of " + timeutil::dateToString(loaded.record.weekStartDate, files::datePicture());
    title += " at " + std::to_string(week.size()) + (week.size() == 1 ? " location" : " locations");
    std::vector<std::string> lines{title, ""};
    for (std::string& line : planning::weekHoursLines(planning::weekHours(files::business(), week, read.employees(), read.holiday())))
        lines.push_back(std::move(line));
    return lines;
}

void weekHoursCommand() {
    const std::vector<std::string> lines = loadedWeekHoursLines();
    kit::PickListSpec setup = ui::listOverView(80, " Week hours ", " P: print  Esc: close ");
    setup.exitKeys = {kit::charKey('P'), kit::charKey('p')};
    ui::HelpTopicScope help(ui::topic::ChangeViewMenu);  // the menu's help describes the window
    kit::PickResult picked;
    {
        const ui::KeyHelpLineHidden hidden;  // back before the print shows its own dialogue
        picked = kit::pickList(
            [&](int index) {
                return kit::padRight(lines[static_cast<std::size_t>(index)], static_cast<std::size_t>(setup.itemWidth));
            },
            static_cast<int>(lines.size()), setup);
    }
    // The key is tested besides the outcome, so a choice made with another key closes the window
    // without printing.
    if (picked.outcome == kit::PickOutcome::Chosen && (picked.key == kit::charKey('P') || picked.key == kit::charKey('p')))
        printWeekHours(lines);
}

}  // namespace output
