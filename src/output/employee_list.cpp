/*
 * Walks the key file from its first entry and sends one block of text per key to the output
 * device. employeeBlockLines only turns records into strings and touches no device or file;
 * printEmployeeList reads the records and passes each string to printLine. The shared print state
 * ties the steps together: beginPrint clears its stop flag before the device is opened, and once
 * Esc at a printer error sets the flag, the loop ends and later writes do nothing.
 */
#include "output/employee_list.h"

#include <array>

#include "base/text.h"
#include "files/business_file.h"
#include "files/employee_file.h"
#include "output/printer.h"
#include "timeutil/personal_formats.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"

namespace output {

namespace {
// Each label is 18 characters wide, so that the times of all days start in the same column.
constexpr std::array<std::string_view, 7> kDayLabels = {
    "Monday:           ", "Tuesday:          ", "Wednesday:        ", "Thursday:         ",
    "Friday:           ", "Saturday:         ", "Sunday:           "};

std::string padded(std::string_view text, std::size_t width) { return kit::padRight(text, width); }
}  // namespace

// The address lines form two columns: the left text is padded to 31 characters and the labelled
// value follows. The deleted state comes from the key record, not from the employee record.
std::vector<std::string> employeeBlockLines(const records::EmployeeRecord& e, const records::KeyRecord& key,
                                            uint8_t timeDisplayMode) {
    std::vector<std::string> lines;
    lines.push_back(e.fullName);
    lines.push_back(padded(e.address1, 31) + "Employee code  : " + padded(std::to_string(e.employeeCode), 12) +
                    "Off Days: " + e.daysOff);
    lines.push_back(padded(e.address2, 31) + "Preference code: " + padded(std::to_string(e.preferenceCode), 12) +
                    "D.O.B.  : " + timeutil::formatBirthDate(e.dateOfBirth));
    lines.push_back(padded(e.city + ", " + e.state + " " + e.zipCode, 31) + "Soc. Security #: " +
                    timeutil::formatSocialSecurity(e.socialSecurity));
    lines.push_back(padded("", 31) + "Tax ID         : " + e.taxId);
    lines.push_back(padded("Phone: " + timeutil::formatPhone(e.phone), 31) + "Status         : " +
                    (key.deleted ? "Employee has been DELETED" : "Employee is active"));
    lines.emplace_back();
    lines.emplace_back(kAvailabilityHeading);
    for (int day = 1; day <= records::kEmployeeDays; ++day) {
        bool firstOfDay = true;
        for (int number = 1; number <= records::kBlocksPerDay; ++number) {
            const records::TimeBlock& block = e.block(day, number);
            // Unused blocks are skipped before the label is written, so a day with no used block
            // leaves neither a label nor a blank line.
            if (!block.used) continue;
            std::string line;
            if (firstOfDay) {
                lines.emplace_back();
                // Day 1 takes label 0. The label's 18 characters and 9 spaces make 27, the same
                // indent that the day's further blocks get from spaces alone.
                line = std::string(kDayLabels[static_cast<std::size_t>(day - 1)]) + std::string(9, ' ');
                firstOfDay = false;
            } else {
                line = std::string(27, ' ');
            }
            line += timeutil::displayTime(block.start, timeDisplayMode) + " - " +
                    timeutil::displayTime(block.end, timeDisplayMode);
            lines.push_back(std::move(line));
        }
    }
    lines.emplace_back(78, '-');
    return lines;
}

void printEmployeeList() {
    beginPrint();
    ui::openDialog(ui::Dialog::Message, "Employee print");
    // Closes the dialog on the early return after N as well as at the normal end.
    struct CloseDialog {
        ~CloseDialog() { ui::closeDialog(); }
    } closeAtEnd;
    ui::HelpTopicScope help(ui::topic::None);
    if (!ui::askYesNo("Print employee list? (Y/N)", 'N', 7, ui::role::Prompt)) return;
    // In the message window, so that closing it takes the status with it.
    ui::showStatus("......Printing in progress......", 7);

    PrintState& state = printState();
    ui::AbortHookScope cleanUp(abandonPrint);
    // The answer can be ignored: false comes only with the stop flag set, and then the set-up
    // line, the loop and the form feed write nothing.
    openOutputDevice(PageWidth::Normal);
    printSetupLine();
    {
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles employees(fileErrors);
        employees.open(true, true, platform::kReadDenyNone);
        employees.seekKey(0);
        const uint8_t displayMode = files::business().timeDisplayMode;
        records::KeyRecord key;
        records::EmployeeRecord employee;
        while (!state.stop && !employees.endOfKeyFile()) {
            employees.readKey(key);
            // The key names the record to read, which is what puts the employees in key order.
            employees.readEmployee(employee, true, key.recordNumber);
            for (const std::string& line : employeeBlockLines(employee, key, displayMode)) printLine(line);
        }
        printLine("\f");
        employees.close();
    }
    // Closing can still fail and set the stop flag, so the completed message is decided only after
    // it.
    closeOutputDevice();
    ui::beep();
    if (!state.stop) ui::waitForEsc(kPrintCompletedMessage, 4, ui::role::Prompt);
}

}  // namespace output
