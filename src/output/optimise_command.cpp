/*
 * Runs the optimiser on the location in memory and puts its result there only after the user
 * agrees. The command gathers staff, holiday and the week's other locations into one input, and
 * the optimiser calls back into progressAndEsc to draw progress and learn whether to stop. The
 * report is then shown in a list whose closing key decides. Until Y is pressed the loaded record
 * is only read, so each return of false leaves it as it was.
 */
#include "output/optimise_command.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "checking/loaded_week.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "planning/optimiser.h"
#include "schedule/location_load.h"
#include "terminal/keyboard.h"
#include "terminal/keys.h"
#include "terminal/macros.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "ui/view_screen.h"
#include "widgets/pick_list.h"
#include "widgets/window.h"

namespace output {

namespace {

constexpr int kProgressEveryMs = 150;

// Does nothing when no window is open.
void clearWindow() {
    if (kit::Window* top = kit::topWindow()) {
        top->clear();
        top->placeCursor(1, 1);
    }
}

// The progress line and the Esc test, at most every kProgressEveryMs.
planning::StopTest progressAndEsc() {
    // The time of the last drawing is held by shared pointer, so copies of the returned function
    // share it and the lambda can update it without being mutable. It starts at the clock's epoch,
    // which normally lets the first call draw at once.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [last](const planning::OptimiseProgress& progress) {
        const auto now = std::chrono::steady_clock::now();
        // False lets the search go on. A call 100 ms after the last drawing ends here, before any
        // screen or keyboard work; one at 150 ms goes through.
        if (now - *last < std::chrono::milliseconds(kProgressEveryMs)) return false;
        *last = now;
        // A negative count stands for no schedule found yet, so there are no figures to show.
        std::string text = progress.coveredSoFar < 0
                               ? "Searching...."
                               : "Best " + std::to_string(progress.coveredSoFar) + " of " + std::to_string(progress.needed) +
                                     ", at most " + std::to_string(progress.coverageBound);
        // Padding to 38 characters wipes what a longer earlier text left on the line.
        ui::writeInWindow(kit::padRight(text + "  Esc stops", 38), 1, 2, ui::colour(ui::role::Prompt));
        // A playing macro's keys are meant for the questions after the run.
        if (kit::macros().playing()) return false;
        const std::optional<kit::KeyWord> key = kit::keyboard().readKeyWithin(0);
        // The low byte holds the character code, 27 for Esc. Any other key has been read by now
        // and is dropped.
        return key && (*key & 0xFF) == 27;
    };
}

std::vector<std::string> reportLines(const planning::OptimiseReport& report, const std::string& fileName) {
    std::vector<std::string> lines{"Optimised schedule of " + fileName, ""};
    if (report.stoppedByCaller) lines.insert(lines.end(), {"Stopped at Esc with the best schedule so far.", ""});
    std::string text = planning::reportText(report);
    // Splits the text at its line feeds and keeps empty lines inside it: "a\n\nb\n" gives "a", ""
    // and "b", with no extra line for the final line feed. A last line without one is taken to the
    // end of the text.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    lines.push_back("");
    lines.push_back("Fairness: the least sum of the differences, more or fewer hours");
    lines.push_back("alike, between each employee's week hours and their share of the");
    lines.push_back("week's work in proportion to the hours they are available.");
    lines.push_back("");
    lines.push_back("Y puts the new lines in the schedule and saves it; N leaves it.");
    return lines;
}

}  // namespace

bool optimiseScheduleCommand() {
    ui::HelpTopicScope topic(ui::topic::OptimisingSchedule);
    ui::openDialog(ui::Dialog::Message, "Optimise schedule");
    if (!ui::askYesNo("Optimise the schedule? (Y/N)", 'Y')) {
        ui::closeDialog();
        return false;
    }
    clearWindow();
    ui::writeInWindow("Optimising....Please wait", 1, 2, ui::colour(ui::role::Prompt));
    planning::OptimiseResult result;
    std::string fileName;
    {
        // The week's data is needed only for the run. The file name and the result are declared
        // outside this block because the report and the replacement use them later.
        checking::LoadedWeek read;
        fileName = read.loadedFileName();
        std::vector<planning::StaffMember> staff;
        for (const records::EmployeeRecord& employee : read.employees()) staff.push_back({employee.employeeCode, employee});
        std::vector<records::LocationRecord> fixed;
        for (const checking::WeekLocation& other : read.others().ofTheWeek) fixed.push_back(other.record);
        const records::LocationRecord& loaded = files::location().record;
        const planning::OptimiseInput input{files::business(),
                                            staff,
                                            read.holiday(),
                                            std::span<const records::LocationRecord>(&loaded, 1),
                                            fixed,
                                            2000,
                                            progressAndEsc()};
        result = planning::optimiseWeek(input);
    }
    // Keys typed during the run are dropped, so that a leftover one cannot answer the list that
    // follows.
    ui::flushKeyboard();
    ui::closeDialog();

    const std::vector<std::string> lines = reportLines(result.report, fileName);
    kit::PickListSpec setup = ui::listOverView(70, " Optimise schedule ", " Y: replace the lines  N: leave the week ");
    // Both cases of each letter end the list, and the key that ended it is what tells Y from N.
    setup.exitKeys = {kit::charKey('Y'), kit::charKey('y'), kit::charKey('N'), kit::charKey('n')};
    kit::PickResult picked;
    {
        const ui::KeyHelpLineHidden hidden;
        picked = kit::pickList(
            [&](int index) { return kit::padRight(lines[static_cast<std::size_t>(index)], static_cast<std::size_t>(setup.itemWidth)); },
            static_cast<int>(lines.size()), setup);
    }
    // Leaving the list in any way other than Y counts as N.
    const bool replace = picked.outcome == kit::PickOutcome::Chosen && (picked.key == kit::charKey('Y') || picked.key == kit::charKey('y'));
    if (!replace) return false;
    files::LoadedLocation& loaded = files::location();
    // The record is replaced before the save because saveLocation takes no argument and works on
    // the loaded location. One location went into the optimiser, so the first of the result is its
    // new week.
    loaded.record = result.locations.front();
    // N to the other station's save keeps the new week in memory, as any edit that was not saved.
    schedule::saveLocation();
    // True reports that the week in memory changed, whatever became of the save, since the caller
    // has to redraw it either way.
    return true;
}

}  // namespace output
