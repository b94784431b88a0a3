#include "shell/exit_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shell {

namespace {
void appendHex4(ReportBuffer& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    char four[5] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                    digits[value & 15], 0};
    out.append(four);
}
}  // namespace

void ReportBuffer::append(const char* s) {
    while (*s && length < sizeof text) text[length++] = *s++;
}

void ReportBuffer::appendDecimal(long value) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && n < 22);
    if (negative) digits[n++] = '-';
    char forward[24];
    for (int i = 0; i < n; ++i) forward[i] = digits[n - 1 - i];
    forward[n] = 0;
    append(forward);
}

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

void buildReportTail(ReportBuffer& out, bool crashSaved) {
    if (!crashSaved) {
        out.append("Warning: Could not save crash information!\n");
        return;
    }
    out.append("Crash information saved in TERVA.CRS\n");
    out.append("Consult your manual for information on this file\n");
}

bool writeCrashFile(std::span<const uint8_t> locationRecord) {
    int fd = ::open(kCrashFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const uint8_t* data = locationRecord.data();
    size_t left = locationRecord.size();
    bool ok = true;
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace shell
