/*
 * Copies the loaded week into the location files of the weeks after it. The work goes in three
 * steps: a plan is made from the location in memory, the plan is listed and confirmed, and only
 * then are files written. The menu command asks for the number of weeks and reports the count
 * written, while NextWeekFromThis::make() takes the same path for a single week and returns the
 * new file's path. Both need a loaded location, which the command checks itself.
 */
#include "shell/week_copy_command.h"

#include <cstdlib>

#include "base/text.h"
#include "checking/loaded_week.h"
#include "checking/verification.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/location_file.h"
#include "platform/record_file.h"
#include "cli/planning_modes.h"
#include "timeutil/dates.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "ui/view_screen.h"
#include "widgets/pick_list.h"

namespace shell {

namespace {

constexpr int kMostWeeks = 10;  // NAME0 to NAME9 after the first week

// "How many weeks: " until 1 to 10 is typed; 0 after Esc.
int askWeekCount() {
    std::string text = "1";
    for (;;) {
        const ui::FieldAnswer answer = ui::askEntry({"Weeks to copy forward (1-10): ", 2, 0, 1, 2}, text);
        if (answer.escaped) return 0;
        char* end = nullptr;
        const long weeks = std::strtol(answer.text.c_str(), &end, 10);
        // The whole text has to be a number: "3x" stops at the x and is refused, as are an empty
        // entry, 0 and 11. The refused text is offered again for correction. As 1 is the lowest
        // answer, 0 is free to mean Esc.
        if (!answer.text.empty() && *end == '\0' && weeks >= 1 && weeks <= kMostWeeks) return static_cast<int>(weeks);
        ui::errorBox("  Type 1 to 10 weeks.......Press <Esc>");
        text = answer.text;
    }
}

}  // namespace

planning::WeekCopyPlan planLoadedWeekCopies(int weeks) {
    // Declared ahead of source, which is filled from it, so that it lives until the planning is
    // done.
    checking::LoadedWeek read;  // the employees and the holidays, as the verification reads them
    const files::LoadedLocation& loaded = files::location();
    const checking::WeekVerificationInputs source{files::business(), loaded.record, loaded.path,
                                                  read.loadedFileName(), files::directories().dataDirectory,
                                                  read.lookup(), read.holiday(), checking::readOtherLocation};
    return planning::planWeekCopies(source, weeks, [](const std::string& path) { return platform::fileExists(path); });
}

int writePlannedWeeks(const std::vector<const planning::PlannedWeek*>& weeks) {
    ui::FileErrorWindow fileErrors;
    std::vector<files::WrittenWeekFile> written;
    for (const planning::PlannedWeek* week : weeks) {
        // The old bytes have to be read before the write below, or the remembered "before" would
        // already be the new week.
        files::WrittenWeekFile file{week->path, files::readLocationBytes(week->path, fileErrors),
                                    records::encodeLocationRecord(week->record)};
        files::writeLocationFile(week->path, week->record, fileErrors);
        written.push_back(std::move(file));
    }
    // Counted before the move, after which the vector's size can no longer be relied on. The weeks
    // are remembered together, as one step.
    const int count = static_cast<int>(written.size());
    files::rememberWrittenWeeks("Copy week forward", std::move(written));
    return count;
}

// Returns the number of weeks written, or -1 when the user backed out. With three weeks planned,
// the second one existing and answered N, the result is 2; if each week exists and is declined it
// is 0, not -1.
int listAndWriteWeeks(const planning::WeekCopyPlan& plan) {
    const std::vector<std::string> lines = weekCopyLines(plan, files::datePicture());
    kit::PickListSpec setup = ui::listOverView(80, " Copy week forward ", " W: write the weeks  Esc: write nothing ");
    setup.exitKeys = {kit::charKey('W'), kit::charKey('w')};
    kit::PickResult picked;
    {
        // Lives only in this block, so the key-help line is no longer hidden when the questions
        // below are asked.
        const ui::KeyHelpLineHidden hidden;
        picked = kit::pickList(
            [&](int index) {
                return kit::padRight(lines[static_cast<std::size_t>(index)], static_cast<std::size_t>(setup.itemWidth));
            },
            static_cast<int>(lines.size()), setup);
    }
    // An outcome of Chosen is not enough, as the list can also be left with another key; only W
    // writes.
    if (picked.outcome != kit::PickOutcome::Chosen || (picked.key != kit::charKey('W') && picked.key != kit::charKey('w')))
        return -1;

    // Every question first: Esc at any of them leaves every file as it is.
    std::vector<const planning::PlannedWeek*> chosen;
    for (const planning::PlannedWeek& week : plan.weeks) {
        if (week.exists) {
            ui::openDialog(ui::Dialog::Message, "Confirmation");
            const int answer = ui::ask("Replace " + week.fileName + "? (Y/N/Esc)", kit::KeySet{'Y', 'N', 27});
            ui::closeDialog();
            if (answer == 27) return -1;
            if (answer != 'Y') continue;
        }
        // Points into plan.weeks, so the caller's plan must stay alive and unchanged until the
        // files are written.
        chosen.push_back(&week);
    }
    return writePlannedWeeks(chosen);
}

void copyWeekForwardCommand() {
    if (!files::location().loaded) return;
    ui::HelpTopicScope topic(ui::topic::ScheduleView);  // its help describes the copy
    ui::openDialog(ui::Dialog::Message, "Copy week forward");
    const int weeks = askWeekCount();
    ui::closeDialog();
    if (weeks == 0) return;

    const planning::WeekCopyPlan plan = planLoadedWeekCopies(weeks);
    if (plan.weeks.empty()) {
        ui::errorBox(plan.refusal.empty() ? std::string("Cannot add any more weeks.....Press <Esc>") : plan.refusal);
        return;
    }
    const int written = listAndWriteWeeks(plan);
    // Backing out ends without a message, but a count of 0 is still reported.
    if (written < 0) return;
    ui::openDialog(ui::Dialog::Message, "Status");
    ui::waitForEsc("  Weeks written: " + std::to_string(written) + "...........Press <Esc>", 2, ui::role::Prompt);
    ui::closeDialog();
}

std::optional<std::string> NextWeekFromThis::make() {
    const planning::WeekCopyPlan plan = planLoadedWeekCopies(1);
    // Anything but 1 means there is no new file to go to: -1 after Esc, 0 when replacing an
    // existing week was declined.
    if (plan.weeks.empty() || listAndWriteWeeks(plan) != 1) return std::nullopt;
    return plan.weeks.front().path;
}

}  // namespace shell
