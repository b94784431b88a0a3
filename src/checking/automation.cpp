/*
 * Runs automatic scheduling on the loaded location, either through a dialogue or from a request.
 * Both ways create the work file, load the employees, optionally add other locations' bookings,
 * take a mark and run the first pass. When that pass fails, a part-time pass may follow after the
 * scheduler is cut back to the mark. The Scheduler and the code that writes the work file share
 * one SummaryStore, and the file object itself belongs to the run state. The work file is closed
 * and erased at the end.
 */
#include "checking/automation.h"

#include "files/data_directories.h"
#include "rules/automation_rules.h"
#include "checking/program_employees.h"
#include "checking/run_state.h"
#include "checking/verification.h"
#include "store/week_locations.h"
#include "checking/work_files.h"
#include "files/business_file.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "files/record_open.h"
#include "schedule/holiday_list.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace checking {

namespace {

constexpr const char* kSummaryFileName = "TERVA.TMP";
constexpr int kStartDateLength = 8;

// Reached through the run state because the abort hooks capture nothing and still have to find the
// same file that the command opened.
platform::RecordFile& summaryFile() { return runState().summaryFile; }

void clearWindow() {
    if (kit::Window* top = kit::topWindow()) {
        top->clear();
        top->placeCursor(1, 1);
    }
}

// The holidays object is named so that it lives until the function returns and thus spans the
// whole pass. The summaries are written whether or not the pass succeeded.
bool runPass(Scheduler& scheduler, SummaryStore& store, bool partTime) {
    schedule::HolidaysLoaded holidays;  // for the pass
    const bool done = scheduler.fillPass(partTime);
    writeSummaries(summaryFile(), store);
    return done;
}

// Without a start date nothing is read and the work file is not written either.
void readOtherLocations(Scheduler& scheduler, SummaryStore& store, timeutil::DateNumber from) {
    if (from == timeutil::kNoDate) return;
    // The window is seven days with both ends included: a start on day 100 accepts weeks that
    // begin on days 100 to 106.
    const timeutil::DateNumber last = timeutil::addDays(from, 6);
    records::LocationBookings other;  // one for all, each read sets every field
    for (const LocationFileFound& found : otherLocationFiles(files::location().path, files::directories().dataDirectory)) {
        // Read only: the other copy of the program that saves a location at this moment holds
        // it deny all, and the open waits in the handler's locked window.
        if (!readOtherLocationBookings(found.path, other)) continue;  // no whole location record
        if (other.weekStartDate < from || other.weekStartDate > last) continue;
        scheduler.addOtherLocation(other);
    }
    // Written once, after the last location has been added, so the file holds the combined
    // summaries.
    writeSummaries(summaryFile(), store);
}

void addOtherLocations(Scheduler& scheduler, SummaryStore& store) {
    const std::string picture = files::datePicture();
    clearWindow();
    // The field is offered with the loaded schedule's own week start. Escape returns before
    // anything is read, and scheduling then goes on without the other locations.
    const ui::FieldAnswer date = ui::askEntry({"Enter start date to check from: ", kStartDateLength, 0, 1, 1},
                                              timeutil::dateToString(files::location().record.weekStartDate, picture));
    if (date.escaped) return;
    const timeutil::DateNumber from = timeutil::dateFromStringNearToday(date.text, picture);
    clearWindow();
    ui::writeInWindow("Reading other locations..Please wait", 1, 5, ui::colour(ui::role::Prompt));
    readOtherLocations(scheduler, store, from);
}

}  // namespace

AutomateOutcome automateWithoutDialogue(const AutomateRequest& request) {
    AutomateOutcome outcome;
    platform::RecordFile& file = summaryFile();
    // The file object outlives a single command, so it is closed before the work file is created
    // through it again.
    file.close();
    // Closes the work file if the program is aborted while this function runs; the hook lasts as
    // long as this object.
    ui::AbortHookScope hook([] { summaryFile().close(); });
    // On failure both flags are still false, which a caller cannot tell from a first pass that
    // failed.
    if (!createWorkFile(file, kSummaryFileName, records::kBookingSummarySize)) return outcome;
    ProgramEmployeeIndex employees;
    employees.load();
    SummaryStore store;
    Scheduler scheduler(files::business(), employees, [](int day, uint16_t week) { return files::isHoliday(day, week); },
                        files::location().record, store);
    if (request.useOtherLocations) readOtherLocations(scheduler, store, request.from);
    // The mark is taken after the other locations are in, so cutting back to it drops what the
    // first pass added but keeps their bookings.
    scheduler.takeMark();
    outcome.firstPass = runPass(scheduler, store, false);
    // partTimePass stays false when the pass is not run as well as when it fails; firstPass tells
    // the two successes apart.
    if (!outcome.firstPass && request.partTime) {
        scheduler.cutBackToMark();
        outcome.partTimePass = runPass(scheduler, store, true);
    }
    closeAndErase(file, kSummaryFileName);
    return outcome;
}

bool runAutomation() {
    ui::HelpTopicScope topic(ui::topic::AutomaticScheduling);
    ui::openDialog(ui::Dialog::Message, "Automatic scheduling");
    if (!ui::askYesNo("Schedule automatically? (Y/N)", 'Y')) {
        ui::closeDialog();
        return false;
    }
    platform::RecordFile& file = summaryFile();
    file.close();
    ui::AbortHookScope hook([] { summaryFile().close(); });
    if (!createWorkFile(file, kSummaryFileName, records::kBookingSummarySize)) {
        clearWindow();
        ui::waitForEsc("Error creating temp file...Press <Esc>", 0, ui::role::Message);
        ui::closeDialog();
        return false;
    }
    ProgramEmployeeIndex employees;
    SummaryStore store;
    Scheduler scheduler(files::business(), employees, [](int day, uint16_t week) { return files::isHoliday(day, week); },
                        files::location().record, store);

    clearWindow();
    const bool useOthers = ui::askYesNo("Use other location info.? (Y/N) ", 'Y');
    // Loaded before the other locations are read and before any pass, the same order as in
    // automateWithoutDialogue.
    employees.load();
    if (useOthers) addOtherLocations(scheduler, store);
    // Taken even when no other location was added, since the part-time pass below cuts back to it.
    scheduler.takeMark();
    clearWindow();
    ui::writeInWindow("Scheduling proceeding....Please wait", 1, 5, ui::colour(ui::role::Prompt));

    bool done = runPass(scheduler, store, false);
    // Drops keys typed during the pass, which would otherwise answer the prompts that follow.
    ui::flushKeyboard();
    if (!done) {
        clearWindow();
        ui::waitForEsc("Could not automate scheduling...Press <Esc>", 0, ui::role::Message);
        clearWindow();
        const int answer = ui::ask("  Attempt to part time schedule? (Y/N/Esc) ", kit::KeySet{'Y', 'N', 27}, 0,
                                   ui::role::Prompt);
        // N and Esc (27) both skip the part-time pass and leave done false, so no completion
        // message appears.
        if (answer == 'Y') {
            clearWindow();
            ui::writeInWindow("  Scheduling proceeding......Please wait", 1, 3, ui::colour(ui::role::Prompt));
            // The part-time pass starts from the summaries as they were read.
            scheduler.cutBackToMark();
            done = runPass(scheduler, store, true);
            if (!done) {
                clearWindow();
                ui::waitForEsc("Could not automate scheduling...Press <Esc>", 0, ui::role::Message);
            }
        }
    }
    // The file has to be closed before it is erased below, and a failing close goes through the
    // retry loop.
    ui::retry([&] { return file.close(); });
    if (done) {
        clearWindow();
        ui::waitForEsc("   Scheduling completed........Press <Esc>", 0, ui::role::Prompt);
    }
    ui::closeDialog();
    // A file that is already gone counts as erased. Another failure is reported but does not
    // change the result.
    const platform::Result erased = platform::eraseFile(kSummaryFileName);
    if (erased != platform::result::Ok && erased != platform::result::FileNotFound)
        ui::errorBox("Error erasing temp file.....Press <Esc>");
    // Also returned when the passes failed, because they may have altered the schedule before
    // giving up.
    return true;
}

}  // namespace checking
