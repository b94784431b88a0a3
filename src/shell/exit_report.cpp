/*
 * Builds the closing texts of the program and saves the location record as the crash file. The
 * caller builds the head from the exit code, tries writeCrashFile, and passes its outcome to
 * buildReportTail, which words the result. Texts collect in a caller's ReportBuffer, and the
 * fallback directory is the one piece of shared state, to be set before an ending needs it.
 * Nothing on the path from a signal handler allocates.
 */
#include "shell/exit_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shell {

namespace {
// Writes the low 16 bits as four digits, leading zeros included; higher bits are masked away.
void appendHex4(ReportBuffer& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    char four[5] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                    digits[value & 15], 0};
    out.append(four);
}
}  // namespace

// Text that does not fit is dropped without a sign, and no terminating zero is written: readers go
// by length.
void ReportBuffer::append(const char* s) {
    while (*s && length < sizeof text) text[length++] = *s++;
}

void ReportBuffer::appendDecimal(long value) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long from overflowing.
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        // Digits come out last first: -45 is collected as 5, 4, - and turned round below. The loop
        // runs once even for 0, so that it gives "0".
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && n < 22);
    if (negative) digits[n++] = '-';
    char forward[24];
    for (int i = 0; i < n; ++i) forward[i] = digits[n - 1 - i];
    forward[n] = 0;
    append(forward);
}

// High half first: 0x0001A2B3 becomes 0001:A2B3.
void ReportBuffer::appendAddress(uint32_t address) {
    appendHex4(*this, address >> 16);
    append(":");
    appendHex4(*this, address & 0xFFFF);
}

bool writesCrashReport(int code) {
    return code != exit_code::Normal && code != exit_code::StartedFromOwnShell && code != exit_code::NoBusinessFile;
}

void buildReportHead(ReportBuffer& out, int code, uint32_t address) {
    if (code == exit_code::StartedFromOwnShell) {
        out.append(kOwnShellMessage);
        return;
    }
    if (code == exit_code::NoBusinessFile) {
        out.append(kNoBusinessFileMessage);
        return;
    }
    if (!writesCrashReport(code)) return;
    out.append("Error code is ");
    out.appendDecimal(code);
    out.append(" at address ");
    out.appendAddress(address);
    out.append("\n");
    out.append("Please include the above information if you wish assistance.\n");
}

namespace {
// An empty text means there is no fallback.
char fallbackDirectory[1024] = {};

bool writeAllTo(int fd, const uint8_t* data, size_t left) {
    while (left > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Writes TERVA.CRS in directory ("" the current one) through a new file of this process.
bool writeCrashFileIn(const char* directory, std::span<const uint8_t> record) {
    ReportBuffer target, temporary;
    target.append(directory);
    target.append(kCrashFileName);
    temporary.append(directory);
    temporary.append(".TERVA.CRS.");
    temporary.appendDecimal(static_cast<long>(::getpid()));
    // append cuts silently, so a full buffer may hold a shortened path that names another file.
    // Refusing it also leaves room for the zero.
    if (target.length >= sizeof target.text || temporary.length >= sizeof temporary.text) return false;
    target.text[target.length] = 0;
    temporary.text[temporary.length] = 0;
    // A leftover of an earlier ending of a process with the same number goes first.
    ::unlink(temporary.text);
    // O_EXCL makes the open fail if the name has come back since the unlink, so nothing that
    // exists is written to.
    int fd = ::open(temporary.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a system crash could leave the new name on an
    // incomplete file in place of the earlier one.
    bool ok = writeAllTo(fd, record.data(), record.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temporary.text, target.text) == 0) return true;
    ::unlink(temporary.text);
    return false;
}
}  // namespace

void setCrashFallbackDirectory(const std::string& directory) {
    // A path of 1023 characters or more turns the fallback off; a shortened one would point to
    // some other directory.
    size_t n = directory.size() < sizeof fallbackDirectory - 1 ? directory.size() : 0;
    std::memcpy(fallbackDirectory, directory.data(), n);
    fallbackDirectory[n] = 0;
}

void buildReportTail(ReportBuffer& out, CrashSave outcome) {
    // The first two outcomes return at once, because the closing line about the manual makes sense
    // only when a file was saved.
    switch (outcome) {
        case CrashSave::Failed:
            out.append("Warning: Could not save crash information!\n");
            return;
        case CrashSave::NothingToSave:
            out.append("No location was loaded: no crash information saved, TERVA.CRS left as it was\n");
            return;
        case CrashSave::Saved:
            out.append("Crash information saved in TERVA.CRS\n");
            break;
        case CrashSave::SavedInDataDirectory:
            out.append("Crash information saved in ");
            out.append(fallbackDirectory);
            out.append("TERVA.CRS (the current directory took none)\n");
            break;
    }
    out.append("Consult your manual for information on this file\n");
}

CrashSave writeCrashFile(std::span<const uint8_t> locationRecord) {
    if (locationRecord.empty()) return CrashSave::NothingToSave;
    if (writeCrashFileIn("", locationRecord)) return CrashSave::Saved;
    if (fallbackDirectory[0] != 0 && writeCrashFileIn(fallbackDirectory, locationRecord))
        return CrashSave::SavedInDataDirectory;
    return CrashSave::Failed;
}

}  // namespace shell
