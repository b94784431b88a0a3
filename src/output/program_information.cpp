/*
 * Fills a dialog with figures on the loaded location, the system's memory and the employee file,
 * then waits for a key. The two job counts come from the location record already in memory; the
 * employee count opens the employee files just for that call and closes them again. The values are
 * read and written once, before the key loop, so moving the window does not count anything again.
 */
#include "output/program_information.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <sstream>

#include "base/text.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "output/journal.h"
#include "platform/record_file.h"
#include "terminal/keyboard.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "ui/window_move.h"

namespace output {

int definedJobCount(const records::LocationRecord& location) {
    // Jobs are numbered from 1, so the answer is the number before the first job that is off. With
    // times on jobs 1 to 4 and job 5 off it is 4, even if job 6 has a start time; with job 1 off
    // it is 0.
    for (int job = 1; job <= records::kJobCount; ++job)
        if (location.jobs[static_cast<std::size_t>(job)].startTime == timeutil::kOff) return job - 1;
    return records::kJobCount;
}

int scheduledJobCount(const records::LocationRecord& location) {
    int count = 0;
    for (const records::ScheduleLine& line : location.lines) {
        if (line.jobNumber == records::kNoJob) continue;
        // One start time is enough to count the line. The break leaves the day loop, so a line
        // with five working days adds 1 and not 5.
        for (const timeutil::TimeText& start : line.startTimes)
            if (start != timeutil::kOff) {
                ++count;
                break;
            }
    }
    return count;
}

int64_t freeMemoryKilobytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        int64_t kilobytes = 0;
        // The name is compared after both fields have been read, so a line without a number in
        // second place is passed over.
        if (fields >> name >> kilobytes && name == "MemAvailable:") return kilobytes;
    }
    // Reached when the file cannot be read or has no such line. The RAM is counted in units of
    // mem_unit bytes: 262144 units of 4096 bytes make 1073741824 bytes, or 1048576 kilobytes. The
    // cast comes first so that the product is formed in 64 bits.
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<int64_t>(info.freeram) * info.mem_unit / 1024;
}

namespace {
int32_t employeeFileRecords() {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles employees(fileErrors);
    employees.open(true, false, platform::kReadDenyNone);
    int32_t count = employees.employeeRecords();
    employees.close();
    return count;
}
}  // namespace

void showProgramInformation(std::string_view titleLine1, std::string_view titleLine2) {
    ui::HelpTopicScope help(ui::topic::None);
    ui::openDialog(ui::Dialog::Information, "Program information");
    // The destructor closes the dialog on every way out of the function, an exception included.
    struct CloseDialog {
        ~CloseDialog() {
            ui::closeDialog();
            ui::flushKeyboard();
        }
    } closeAtEnd;
    kit::Window& window = ui::dialogWindow(ui::Dialog::Information);
    const int insideWidth = window.insideWidth();

    ui::writeInWindow(kit::centre(titleLine1, static_cast<std::size_t>(insideWidth)), 1, 1, ui::colour(ui::role::Prompt));
    ui::writeInWindow(kit::centre(titleLine2, static_cast<std::size_t>(insideWidth)), 2, 1, ui::colour(ui::role::Prompt));
    ui::writeInWindow("Current directory is: ", 5, 2, ui::colour(ui::role::MenuItem));
    static constexpr std::string_view kLabels[] = {
        "Current amount of memory available: ", "Current location filename         : ",
        "Total # of employees in database  : ", "Current # of jobs in this location: ",
        "Current # of scheduled jobs       : ", "Managers journal status           : "};
    // The labels are 36 characters wide from column 2 on, which is why the values in rows 7 to 12
    // start at column 38.
    for (int i = 0; i < 6; ++i) ui::writeInWindow(kLabels[i], 7 + i, 2, ui::colour(ui::role::Prompt));

    // Long values are cut at the frame.
    auto value = [&](std::string text, int row, int col, uint8_t attr) {
        // Columns count from 1 and the value's own column is usable: with 60 columns inside, a
        // value at column 38 has room for 23 characters.
        const int room = insideWidth - col + 1;
        if (room > 0 && static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
        ui::writeInWindow(text, row, col, attr);
    };
    const records::LocationRecord& location = files::location().record;
    value(files::directories().startupDirectory, 5, 24, ui::colour(ui::role::Text));
    // The system counts in gigabytes where the mask was made for kilobytes below 640: the
    // number is written whole.
    value(std::to_string(freeMemoryKilobytes()) + " Kbytes", 7, 38, ui::colour(ui::role::Text));
    value(kit::fileName(files::location().path), 8, 38, ui::colour(ui::role::Text));
    value(kit::formatNumberMask(employeeFileRecords(), "####"), 9, 38, ui::colour(ui::role::Text));
    value(kit::formatNumberMask(definedJobCount(location), "####"), 10, 38, ui::colour(ui::role::Text));
    value(kit::formatNumberMask(scheduledJobCount(location), "####"), 11, 38, ui::colour(ui::role::Text));
    if (platform::fileExists(journalPath())) value("Available", 12, 38, ui::colour(ui::role::Text));
    else value("Not available", 12, 38, ui::colour(ui::role::Message));

    ui::flushKeyboard();
    for (;;) {
        // The prompt is written anew on each pass, in the row the window gives after a move.
        const kit::Window& shown = ui::dialogWindow(ui::Dialog::Information);
        ui::writeAt("Press any key when finished", shown.insideBottom(), 25, ui::colour(ui::role::MenuHelp));
        kit::KeyWord key = kit::readKey();
        if (key == kit::key::Alt('M')) {
            ui::moveWindow();
            continue;
        }
        if (key == kit::key::Alt('X')) ui::requestExit();
        return;
    }
}

}  // namespace output
