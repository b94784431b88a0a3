/*
 * Looks for a crash file that holds newer work than the location just loaded and, on a Y, puts its
 * record in place of the one in memory. offerCrashRestore drives the rest: it takes the write time
 * of the loaded file and of each crash file found, lets crashFileRestores judge the pair, and asks
 * through askToRestore. It changes only the shared files::location() record, so a location must be
 * loaded first.
 */
#include "shell/crash_restore.h"

#include <sys/stat.h>

#include "files/data_directories.h"
#include "store/record_read.h"
#include "platform/file_failure.h"
#include "files/location_file.h"
#include "widgets/window.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/state.h"
#include "shell/exit_report.h"
#include "shell/views.h"

namespace shell {

namespace {

bool writtenAt(const std::string& path, timespec& when) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    when = info.st_mtim;
    return true;
}

bool later(const timespec& a, const timespec& b) {
    // Nanoseconds count only when the seconds are equal; two identical times give false, so a
    // crash file as old as the location file is not offered.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Two lines are needed to say what the file is: a window of its own, as wide as the text.
bool askToRestore(const std::string& crashPath, const std::string& locationFile) {
    kit::Window window;
    if (!window.make(ui::dialogSpec(4, 10, 77, 14, "Crash file")) || !kit::displayWindow(window)) return false;
    // A path over 70 characters keeps its end, where the file name is: "..." and the last 67 make
    // 70 again, so an 80-character path loses its first 13.
    window.write(crashPath.size() <= 70 ? crashPath : "..." + crashPath.substr(crashPath.size() - 67), 1, 2,
                 ui::colour(ui::role::Prompt));
    window.write("holds changes to " + locationFile + " that were never saved.", 2, 2, ui::colour(ui::role::Prompt));
    kit::screen().setCursor(window.insideTop() + 2, window.insideLeft());
    const bool restore = ui::askYesNo("Restore them (not saved until you save)? (Y/N)", 'N', 1);
    kit::windows().eraseDownTo(window);
    return restore;
}

}  // namespace

bool crashFileRestores(const records::LocationRecord& crash, const timespec& crashWritten,
                       const records::LocationRecord& loaded, const timespec& loadedWritten) {
    return later(crashWritten, loadedWritten) && crash.locationName == loaded.locationName &&
           crash.weekStartDate == loaded.weekStartDate &&
           records::encodeLocationRecord(crash) != records::encodeLocationRecord(loaded);
}

void offerCrashRestore() {
    files::LoadedLocation& location = files::location();
    if (!location.loaded) return;
    timespec loadedWritten{};
    if (!writtenAt(location.path, loadedWritten)) return;
    const files::DataDirectories& directories = files::directories();
    // The start-up directory goes first, and the first file that qualifies ends the search
    // whatever the answer, so at most one question is asked.
    for (const std::string& directory : {directories.startupDirectory, directories.dataDirectory}) {
        const std::string path = directory + kCrashFileName;
        timespec crashWritten{};
        records::LocationRecord crash;
        // A crash file that cannot be read is no crash to offer: nothing asks the user about it.
        platform::GiveUpPolicy givingUp;
        // The reader answers true on failure; the time check before it skips a missing file
        // without trying to read it.
        if (!writtenAt(path, crashWritten) ||
            files::readLocationFile(path, givingUp, crash, nullptr, files::LocationCheck::SizeOnly))
            continue;
        if (!crashFileRestores(crash, crashWritten, location.record, loadedWritten)) continue;
        if (askToRestore(path, fileNameOf(location.path))) {
            location.record = crash;  // the file and the copy last saved stay as they were
            viewOf(ui::View::Schedule).draw();
        }
        return;
    }
}

}  // namespace shell
