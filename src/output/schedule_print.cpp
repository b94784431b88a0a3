/*
 * Prints the schedule of the loaded location, or of one location after another whose week starts
 * in a chosen seven-day range. After the questions, printSchedule opens the journal and the output
 * device; then each location is sorted, laid out as a page and sent to the device, its job entries
 * going to the journal. The location in work always sits in the shared files::location() record,
 * which a keeper restores at the end. The stop flag of the shared print state ends the loop
 * between locations.
 */
#include "output/schedule_print.h"

#include <filesystem>
#include <optional>

#include "checking/program_employees.h"
#include "checking/error_review.h"
#include "checking/verification.h"
#include "files/data_directories.h"
#include "store/week_locations.h"
#include "rules/sort_orders.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "output/journal.h"
#include "output/printer.h"
#include "rules/schedule_page.h"
#include "platform/directory.h"
#include "timeutil/dates.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace output {

namespace {
constexpr int kEscape = 27;

// Compares the files themselves and not the texts of the paths, so two spellings of one path
// match. A comparison that fails counts as different.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

// Both ends belong to the range: from the 3rd of a month, weeks starting on the 3rd up to the 9th
// pass. Without a start date no week passes; without an end date the range is open upwards.
bool weekStartsIn(const records::LocationRecord& location, timeutil::DateNumber from) {
    if (from == timeutil::kNoDate) return false;
    const timeutil::DateNumber to = timeutil::addDays(from, 6);
    return location.weekStartDate >= from && (to == timeutil::kNoDate ? true : location.weekStartDate <= to);
}

// The file steps go through ui::retry one by one. Decoding waits until the file is closed and
// works on the bytes in memory.
records::LocationRecord readLocationFile(const std::string& path) {
    platform::RecordFile file;
    ui::retry([&] { return file.open(path, static_cast<int>(records::kLocationRecordSize), platform::kReadDenyWrite); });
    records::LocationBytes bytes{};
    ui::retry([&] { return file.seek(0); });
    ui::retry([&] { return file.read(bytes); });
    ui::retry([&] { return file.close(); });
    return records::decodeLocationRecord(bytes);
}

// The locations of mode A one after another: the loaded one first when its week is in the
// range, then the other files whose week is, in directory order.
class WeekLocations {
public:
    WeekLocations(timeutil::DateNumber from, std::vector<LocationFileEntry> files, const records::LocationRecord& loaded,
                  std::string loadedPath)
        : from_(from), files_(std::move(files)), loadedPath_(std::move(loadedPath)), loadedFirst_(weekStartsIn(loaded, from)) {}

    // Loads the next location into target; false when there is none.
    bool next(records::LocationRecord& target, const records::LocationRecord& loaded) {
        // The loaded location is taken from the caller's copy and not read from disk, and the flag
        // is cleared so that it has one turn.
        if (loadedFirst_) {
            loadedFirst_ = false;
            target = loaded;
            return true;
        }
        while (index_ < files_.size()) {
            // The index moves on before the tests, so a skipped file is not looked at again and
            // the next call continues behind it.
            const LocationFileEntry& entry = files_[index_++];
            // This also drops the entries of size -1, whose size could not be read.
            if (entry.size != static_cast<int64_t>(records::kLocationRecordSize)) continue;
            // The loaded file is never read here: its week was already judged from the record in
            // memory, whether it was in the range or not.
            if (!loadedPath_.empty() && sameFile(entry.path, loadedPath_)) continue;
            records::LocationRecord candidate = readLocationFile(entry.path);
            if (!weekStartsIn(candidate, from_)) continue;
            target = std::move(candidate);
            return true;
        }
        return false;
    }

private:
    timeutil::DateNumber from_;
    std::vector<LocationFileEntry> files_;
    std::size_t index_ = 0;
    std::string loadedPath_;
    bool loadedFirst_;
};

// The loaded location comes back as it was, also when an abort unwinds the print.
class LoadedLocationKeeper {
public:
    LoadedLocationKeeper() : saved_(files::location().record) {}
    ~LoadedLocationKeeper() { files::location().record = saved_; }
    // A copy of the keeper would write the record back a second time, at the end of its own life.
    LoadedLocationKeeper(const LoadedLocationKeeper&) = delete;
    LoadedLocationKeeper& operator=(const LoadedLocationKeeper&) = delete;
    const records::LocationRecord& saved() const { return saved_; }

private:
    records::LocationRecord saved_;
};

void writeStatus(std::string_view text, const ui::PromptPlace& place, int role) {
    ui::writeAt(text, place.row, place.col, ui::colour(role));
}

std::optional<std::string> fullNameOf(checking::EmployeeIndex& employees, int16_t code) {
    const records::EmployeeRecord* employee = employees.byCode(code);
    if (!employee) return std::nullopt;
    return employee->fullName;
}

void printPage(const records::LocationRecord& location, const PageSettings& settings, checking::EmployeeIndex& employees,
               JournalWriter& journal) {
    // The page is laid out in full before its first line is printed; employee names are looked up
    // through the callback by code.
    const SchedulePage page =
        schedulePage(location, settings, [&](int16_t code) { return fullNameOf(employees, code); });
    for (const std::string& line : page.heading) printLine(line);
    for (const SchedulePage::JobBlock& job : page.jobs) {
        // Journaled also after the user gave up at a printer error: the page was meant.
        journal.append(job.journal);
        for (const std::string& line : job.lines) printLine(line);
    }
    for (const std::string& line : page.closing) printLine(line);
}
}  // namespace

std::vector<LocationFileEntry> otherLocationFilesOfWeek() {
    std::vector<LocationFileEntry> found;
    for (const checking::LocationFileFound& file :
         checking::otherLocationFiles(files::location().path, files::directories().dataDirectory)) {
        // With the error code a file that has vanished since the search gives -1 instead of an
        // exception.
        std::error_code error;
        const auto size = std::filesystem::file_size(file.path, error);
        found.push_back({file.path, error ? -1 : static_cast<int64_t>(size)});
    }
    return found;
}

bool VerifiedPrintSteps::verify() { return checking::runVerification(); }

void VerifiedPrintSteps::review() { checking::reviewErrors(review_); }

bool VerifiedPrintSteps::sortLines(records::LocationRecord& location, checking::EmployeeIndex& employees) {
    return employees::sortScheduleLines(location, files::businessSettings().defaultSort,
                                        [&](int16_t code) { return employees.byCode(code); });
}

std::vector<LocationFileEntry> VerifiedPrintSteps::weekLocationFiles() { return otherLocationFilesOfWeek(); }

bool printSchedule(bool verify, PrintSteps& steps) {
    PrintState& state = printState();
    beginPrint();
    // The one place that returns false. Nothing has been opened yet, so there is nothing to undo;
    // the answers N and Esc return true further down.
    if (verify && !steps.verify()) return false;

    // Made before the dialog, the journal and the week's files, the keeper is destroyed after
    // them. Its copy also stands for the loaded location while the shared record holds another
    // one.
    LoadedLocationKeeper keeper;
    ui::openDialog(ui::Dialog::Message, "Print status");
    struct CloseDialog {
        ~CloseDialog() { ui::closeDialog(); }
    } closeAtEnd;
    ui::HelpTopicScope help(ui::topic::SchedulePrinting);
    const int answer = ui::ask("Print schedule(s)? (Y/N/A/Esc)", kit::KeySet{'Y', 'N', 'A', kEscape}, 8, ui::role::Prompt);
    if (answer == 'N' || answer == kEscape) return true;

    records::LocationRecord& current = files::location().record;
    std::optional<WeekLocations> week;
    if (answer == 'A') {
        const std::string picture = files::datePicture();
        ui::DialogEntry entry{"Enter start date to check from: ", 8, 0, 1, 1, 2};
        ui::FieldAnswer date = ui::askEntry(entry, timeutil::dateToString(keeper.saved().weekStartDate, picture));
        // Esc at the date leaves before the journal or the output device is opened.
        if (date.escaped) return true;
        // The later status texts are shorter than the question: none of it may stay behind.
        if (kit::Window* top = kit::topWindow()) top->clear();
        std::vector<LocationFileEntry> candidates = steps.weekLocationFiles();
        week.emplace(timeutil::dateFromStringNearToday(date.text, picture), std::move(candidates), keeper.saved(),
                     files::location().path);
        // The first location is loaded here, the later ones at the foot of the print loop. When
        // there is none, stop keeps the loop from running and the completion message from showing.
        if (!week->next(current, keeper.saved())) state.stop = true;
    }

    JournalWriter journal;
    // The hook holds a reference to the journal, so it is declared after it and goes before it. An
    // abort gives up the print first, then closes the journal.
    ui::AbortHookScope cleanUp([&journal] {
        abandonPrint();
        journal.closeDeletingWhenEmpty();
    });
    journal.open();

    const PageSettings settings = pageSettingsOf(files::business(), files::datePicture());
    openOutputDevice(settings.wide ? PageWidth::Wide : PageWidth::Normal);
    printSetupLine();

    // Loaded once and used for the sorting and the names of every location in the run.
    checking::ProgramEmployeeIndex employees;
    employees.load();
    const ui::PromptPlace place = ui::promptPlace(3);
    while (!state.stop) {
        writeStatus(" Sorting employees in schedule........", place, ui::role::Prompt);
        // A failed sort is reported, and the page is then printed with the lines in the order they
        // have.
        if (!steps.sortLines(current, employees)) ui::waitForEsc("Schedule sorting error......Press <Esc>", 3, ui::role::Message);
        writeStatus("    ......Printing in progress......    ", place, ui::role::Prompt);
        // Looked at after the sort: a schedule whose first line has no job gives no page and no
        // journal entry.
        if (current.line(1).jobNumber != records::kNoJob) printPage(current, settings, employees, journal);
        // After the answer Y there is no week object, so the loop ends after one pass.
        if (!week || !week->next(current, keeper.saved())) break;
    }
    // A stopped print comes through here too, so device and journal are closed in both cases; only
    // the completion message depends on stop.
    closeOutputDevice();
    journal.closeDeletingWhenEmpty();

    ui::beep();
    if (!state.stop) ui::waitForEsc(kPrintCompletedMessage, 4, ui::role::Prompt);
    return true;
}

void printScheduleCommand(bool verify, PrintSteps& steps) {
    if (!printSchedule(verify, steps)) steps.review();
}

}  // namespace output
