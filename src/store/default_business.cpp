/*
 * Supplies the files a data directory needs before its first use, and finds that directory from
 * the environment. The business record is built in memory, encoded, and written by a routine that
 * only creates files. The directory is joined to file names by plain concatenation, so it must end
 * in a slash wherever it is passed.
 */
#include "store/default_business.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/directory.h"
#include "platform/record_file.h"
#include "timeutil/times.h"

namespace shell {

records::BusinessRecord defaultBusinessRecord() {
    records::BusinessRecord record;
    record.businessName = "My Business";
    record.businessStart = timeutil::formatTime(800);
    record.businessEnd = timeutil::formatTime(2200);
    record.closedDays = "";
    record.explodingWindows = 0;
    record.windowShadows = 1;
    record.sound = 1;
    // Light text on blue windows, a cyan menu bar, white on red for errors.
    record.colourTable = {0x17, 0x1E, 0x70, 0x30, 0x30, 0x1F, 0x34, 0x30,
                          0x4F, 0x1B, 0x70, 0x1F, 0x1E, 0x3F, 0x13, 0x1F};
    record.widePrint = 0;
    record.printerSetup = "";
    record.screenMode = records::kKeepScreenMode;
    record.messageWindowPosition = {10, 18};
    record.listWindowPosition = {4, 22};
    record.formWindowPosition = {8, 14};
    record.preferenceWindowPosition = {6, 22};
    record.defaultSort = 2;
    record.datePicture = "MM/DD/YY";
    record.swapDrive = ' ';
    record.preferenceDescriptions = {"Any employee",  "Trained",        "Experienced", "Senior",
                                     "Key holder",    "Shift leader",   "Supervisor",  "Assistant manager",
                                     "Manager",       "Owner"};
    record.outputDevice = records::kPrn;
    record.exactPreferenceMatch = 0;
    record.timeDisplayMode = timeutil::kShowAsStored;
    record.versionTag = {'2', '0', '0'};
    return record;
}

bool writeWholeFile(const std::string& path, const void* data, size_t size) {
    // Only ever a new file: an existing name, or a link planted under it, is left alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok = true;
    // A write may take fewer bytes than asked: if 300 of 512 go through, the pointer moves on by
    // 300 and the next round asks for 212.
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        // Interrupted by a signal before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    // The close stands first in the test because the other order would skip it after a failed
    // write and leak the descriptor.
    return ::close(fd) == 0 && ok;
}

std::string dataDirectoryFromEnvironment() {
    std::optional<std::string> terva = platform::getEnv("TERVA");
    // An empty variable counts as unset; otherwise /data becomes /data/, and /data/ stays as it
    // is.
    if (!terva || terva->empty()) return platform::currentDirectory();
    std::string directory = *terva;
    if (directory.back() != '/') directory += '/';
    return directory;
}

// The two files are handled independently, so a directory that has its business file can still
// gain the holiday file. A failure on the business file returns before the holiday file is looked
// at.
InitResult initBusinessFile(const std::string& dataDirectory) {
    InitResult result{true, ""};
    const std::string existing = platform::findFileAnyCase(dataDirectory, "TERVA.BUS");
    if (platform::fileExists(existing)) {
        result.message = existing + " is already there; nothing was changed.\n";
    } else {
        const records::BusinessBytes bytes = records::encodeBusinessRecord(defaultBusinessRecord());
        const std::string path = dataDirectory + "TERVA.BUS";
        if (!writeWholeFile(path, bytes.data(), bytes.size())) return {false, "Could not write " + path + ".\n"};
        result.message = "Wrote a default business file " + path + ".\n";
    }
    // An empty holiday file reads as no holidays; without one every load says it cannot open it.
    if (!platform::fileExists(platform::findFileAnyCase(dataDirectory, "TERVA.HOL"))) {
        const std::string path = dataDirectory + "TERVA.HOL";
        // With size 0 the write loop never runs, so the null pointer is not read. On failure the
        // message keeps what was said about the business file.
        if (!writeWholeFile(path, nullptr, 0)) return {false, result.message + "Could not write " + path + ".\n"};
        result.message += "Wrote an empty holiday file " + path + ".\n";
    }
    return result;
}

}  // namespace shell
