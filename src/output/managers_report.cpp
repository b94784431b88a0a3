/*
 * Turns the journal into a printed or filed report and then removes the journal. The records are
 * read whole, sumJournal reduces them to totals, reportLines formats these, and managersReport
 * writes the lines through its own output channel. The journal is erased only after every write
 * and the close succeeded; Esc at the question or an output error leaves it for another run.
 */
#include "output/managers_report.h"

#include <unordered_map>

#include "base/text.h"
#include "checking/program_employees.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "output/device.h"
#include "output/journal.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace output {

namespace {
constexpr std::size_t kJobTextCapacity = 255;
constexpr const char* kDashes = "   ---------------           ----------------           --------------------";
constexpr int kEscape = 27;
}  // namespace

// Keeps minutes and seconds below 60 after each call. For example, 0:59:50 plus 0:00:15 gives 65
// seconds, which become 5 with one minute carried; the resulting 60 minutes become 0 with one hour
// carried.
void HoursTotal::add(const timeutil::Elapsed& elapsed) {
    hours += elapsed.hours;
    minutes += elapsed.minutes;
    seconds += elapsed.seconds;
    // Seconds first, so that their carry cannot leave 60 minutes behind.
    if (seconds >= 60) {
        minutes += seconds / 60;
        seconds %= 60;
    }
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
}

timeutil::Elapsed dayHours(const records::JournalRecord& record, int day) {
    const int32_t start = timeutil::timeFromString(records::journalStart(record, day), timeutil::kTimePicture);
    const int32_t end = timeutil::timeFromString(records::journalEnd(record, day), timeutil::kTimePicture);
    // One unreadable time is enough to give zero hours, so that sumJournal can add every day
    // without testing it first.
    if (start == timeutil::kInvalidTime || end == timeutil::kInvalidTime) return {};
    return timeutil::timeDifference(start, end);
}

ReportTotals sumJournal(const std::vector<records::JournalRecord>& journal) {
    ReportTotals totals;
    // Maps an employee code to its position in totals.employees. A position stays good when
    // push_back moves the vector's elements, where a pointer or reference would not.
    std::unordered_map<int16_t, std::size_t> entryOf;
    bool first = true;
    for (const records::JournalRecord& record : journal) {
        // The current size is the index that a new entry is about to get. For a code already
        // known, try_emplace ignores it and returns the stored position.
        auto [found, added] = entryOf.try_emplace(record.employeeCode, totals.employees.size());
        if (added) {
            totals.employees.push_back({record.employeeCode, {}});
            ++totals.employeeCount;
        }
        // Taken after the possible push_back and used only within this pass, because the next new
        // employee may move the elements.
        EmployeeTotal& entry = totals.employees[found->second];

        const std::string& description = record.jobDescription;
        if (first) {
            totals.jobText = description.substr(0, kJobTextCapacity);
            totals.jobCount = 1;
            first = false;
        } else if (description.empty() || totals.jobText.find(description) == std::string::npos) {
            ++totals.jobCount;
            totals.jobText = (totals.jobText + description).substr(0, kJobTextCapacity);
        }

        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            const timeutil::Elapsed hours = dayHours(record, day);
            // The same hours go into both totals, so the grand total equals the sum of the
            // employees' totals.
            totals.grandTotal.add(hours);
            entry.total.add(hours);
        }
    }
    return totals;
}

std::vector<std::string> reportLines(const ReportTotals& totals, timeutil::DateNumber today, const std::string& datePicture,
                                     const EmployeeNameLookup& nameOf) {
    std::vector<std::string> lines;
    lines.push_back("                   Managers  report created on:  " + timeutil::dateToString(today, datePicture));
    lines.emplace_back();
    lines.emplace_back();
    lines.emplace_back("   Total # of jobs           Total # of hours           Total # of employees");
    lines.emplace_back(kDashes);
    // Only hours and minutes are printed; the seconds left over stay in the totals. The runs of
    // spaces put the figures under their headings.
    lines.push_back(std::string(8, ' ') + kit::formatNumberMask(totals.jobCount, "###") + std::string(21, ' ') +
                    kit::formatNumberMask(totals.grandTotal.hours, "######") + ":" +
                    kit::formatNumberMask(totals.grandTotal.minutes, "@@") + std::string(20, ' ') +
                    kit::formatNumberMask(totals.employeeCount, "####"));
    lines.emplace_back();
    lines.emplace_back();
    lines.emplace_back("     Employee                Total # of hours             Employee code");
    lines.emplace_back(kDashes);
    int number = 0;
    for (const EmployeeTotal& entry : totals.employees) {
        ++number;
        // An empty nameOf is allowed and is not called, since calling an empty std::function
        // throws. With no name found, the line still appears, under kUnknownEmployee and with the
        // employee's code.
        std::optional<std::string> name = nameOf ? nameOf(entry.code) : std::nullopt;
        lines.push_back(kit::formatNumberMask(number, "##)") + " " +
                        kit::padRight(name ? *name : std::string(kUnknownEmployee), 30) +
                        kit::formatNumberMask(entry.total.hours, "####") + ":" +
                        kit::formatNumberMask(entry.total.minutes, "@@") + std::string(21, ' ') +
                        kit::formatNumberMask(entry.code, "####"));
    }
    lines.emplace_back("\f");
    return lines;
}

void managersReport() {
    ui::HelpTopicScope help(ui::topic::ManagersReport);
    ui::openDialog(ui::Dialog::Message, "Managers report");
    // Closes the message window on each way out, including the returns for no journal and for Esc.
    struct CloseDialog {
        ~CloseDialog() { ui::closeDialog(); }
    } closeAtEnd;

    JournalReader journal;
    if (!journal.open()) {
        ui::waitForEsc("No manager info available...Press <Esc>", 3, ui::role::Message);
        return;
    }
    ui::writeInWindow("Analyzing data.......Please wait", 1, 5, ui::colour(ui::role::Prompt));
    const ReportTotals totals = sumJournal(journal.readAll());

    const int answer = ui::ask("Output to printer or file?  (P/F/Esc)", kit::KeySet{'P', 'F', kEscape}, 4, ui::role::Prompt);
    // Nothing has been written at this point, and the journal is kept.
    if (answer == kEscape) return;
    ui::writeInWindow("Output is in progress.....Please Wait ", 1, 4, ui::colour(ui::role::Prompt));

    Destination destination;
    if (answer == 'P') {
        // P follows the output device of the business settings, while F goes to REPORT whatever
        // that setting is.
        destination = destinationOf(files::businessSettings().outputDevice, PageWidth::Normal);
    } else {
        destination.kind = Destination::Kind::File;
        destination.path = files::dataFilePath("REPORT");
        destination.replace = true;
    }
    std::vector<std::string> lines;
    {
        // The index is needed only while the lines are built. The lambda hands back a copy of the
        // name, so nothing in lines refers to the index once this block ends.
        checking::ProgramEmployeeIndex employees;
        employees.load();
        lines = reportLines(totals, timeutil::today(), files::datePicture(), [&](int16_t code) -> std::optional<std::string> {
            const records::EmployeeRecord* employee = employees.byCode(code);
            if (!employee) return std::nullopt;
            return employee->fullName;
        });
    }

    OutputChannel channel;
    // Once set, outputError stays set: it skips the set-up text and ends the loop at the first
    // failed line. The set-up text is sent only for P, so it never gets into the report file.
    bool outputError = channel.open(destination) != platform::result::Ok;
    if (!outputError && answer == 'P') outputError = channel.writeSetup(files::business().printerSetup, false) != 0;
    for (std::size_t i = 0; i < lines.size() && !outputError; ++i)
        outputError = channel.writeLine(lines[i]) != platform::result::Ok;
    // Closing is part of the output: a failure that shows only here must also keep the journal
    // from being deleted.
    if (channel.close() != platform::result::Ok) outputError = true;
    // The reader's hold on the file has to end before deleteJournal can erase it.
    journal.close();

    if (outputError) {
        ui::waitForEsc("Output error occurred......Press <Esc>", 2, ui::role::Message);
    } else {
        ui::waitForEsc("Output has completed ......Press <Esc>", 2, ui::role::Prompt);
        deleteJournal();
    }
}

}  // namespace output
