// Macro files: the signature 87h 10h 00h 04h, then per used slot the key, the count N, N keys,
// the end marker FFFFh, a name length byte and the name. All words little-endian.
//
// A file that turns out short or broken, or whose entries do not fit, leaves the table as it
// was before the read. A file is written to a new file beside
// it that then replaces it, so a full disk cannot destroy the macros already saved.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "terminal/macros.h"

namespace kit {

namespace {

constexpr std::array<uint8_t, 4> kSignature = {0x87, 0x10, 0x00, 0x04};
constexpr uint16_t kEndMarker = 0xFFFF;

constexpr int kShortRead = 30;
constexpr int kShortWrite = 29;
constexpr int kDefinitionFailed = 254;
constexpr int kWrongSignature = 255;

// The DOS result code of a failed open or create.
int ioResult(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return 5;
        case ENOSPC:
        case EDQUOT: return 101;
        default: return 31;  // general failure
    }
}

// An existing file is found whatever the letter case of its name: the exact path first, then
// a name in the same directory that differs only in case. Empty when there is none.
std::string findExisting(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return path;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return {};
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
    if (!listing) return {};
    while (dirent* entry = ::readdir(listing.get())) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0)
            return slash == std::string::npos ? std::string(entry->d_name) : path.substr(0, slash + 1) + entry->d_name;
    }
    return {};
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Reads exactly count bytes; false when the file ends or fails first.
bool readExactly(FILE* file, uint8_t* into, size_t count) { return std::fread(into, 1, count, file) == count; }

bool readWord(FILE* file, uint16_t& value) {
    uint8_t bytes[2];
    if (!readExactly(file, bytes, 2)) return false;
    value = getU16(bytes, 0);
    return true;
}

// Reads and defines the entries after the signature, one by one. 0; kShortRead for an entry
// cut short or one that breaks the format (more than 1000 keys, no end marker);
// kDefinitionFailed when an entry cannot be stored.
int readEntries(FILE* file, MacroEngine& engine) {
    std::vector<KeyWord> keys;
    std::vector<uint8_t> keyData;
    for (;;) {
        uint8_t keyBytes[2];
        size_t got = std::fread(keyBytes, 1, 2, file);
        if (got == 0 && std::feof(file)) return 0;
        if (got != 2) return kShortRead;
        KeyWord key = getU16(keyBytes, 0);
        uint16_t count = 0;
        if (!readWord(file, count) || count > kMaxMacroKeys) return kShortRead;
        keyData.assign(2u * count, 0);
        if (!readExactly(file, keyData.data(), keyData.size())) return kShortRead;
        keys.clear();
        for (size_t i = 0; i < count; ++i) keys.push_back(getU16(keyData, 2 * i));
        uint16_t marker = 0;
        if (!readWord(file, marker) || marker != kEndMarker) return kShortRead;
        uint8_t nameLength = 0;
        if (!readExactly(file, &nameLength, 1)) return kShortRead;
        std::array<uint8_t, 255> nameBytes{};
        if (!readExactly(file, nameBytes.data(), nameLength)) return kShortRead;
        std::string name(nameBytes.begin(), nameBytes.begin() + std::min<size_t>(nameLength, kMaxMacroName));
        // FFFFh marks a free slot and cannot be a macro's key.
        if (key == 0xFFFF || engine.define(key, keys, name) != 0) return kDefinitionFailed;
    }
}

void appendWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes bytes to path directly (the fallback when no new file can be made beside it).
int writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return ioResult(errno);
    bool written = writeAll(fd, bytes);
    bool closed = ::close(fd) == 0;
    return written && closed ? 0 : kShortWrite;
}

}  // namespace

int MacroEngine::readFile(const std::string& path, bool merge) {
    std::string existing = findExisting(path);
    // Opened without blocking and refused unless a plain file: a pipe named like the macro
    // file would otherwise hold start-up before anything is drawn.
    int fd = ::open(existing.empty() ? path.c_str() : existing.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ioResult(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ioResult(EISDIR);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    File file(::fdopen(fd, "rb"), std::fclose);
    if (!file) {
        ::close(fd);
        return ioResult(errno);
    }

    std::array<uint8_t, 4> signature{};
    if (!readExactly(file.get(), signature.data(), signature.size())) return kShortRead;
    if (signature != kSignature) return kWrongSignature;

    std::array<Macro, kMacroSlots> before = slots_;
    if (!merge) removeAll();
    int answer = readEntries(file.get(), *this);
    if (answer != 0) slots_ = before;
    return answer;
}

int MacroEngine::writeFile(const std::string& path) const {
    std::vector<uint8_t> bytes(kSignature.begin(), kSignature.end());
    for (const Macro& macro : slots_) {
        if (!macro.used()) continue;
        size_t count = std::min<size_t>(macro.keys.size(), kMaxMacroKeys);
        size_t nameLength = std::min<size_t>(macro.name.size(), kMaxMacroName);
        appendWord(bytes, macro.key);
        appendWord(bytes, static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i) appendWord(bytes, macro.keys[i]);
        appendWord(bytes, kEndMarker);
        bytes.push_back(static_cast<uint8_t>(nameLength));
        bytes.insert(bytes.end(), macro.name.begin(), macro.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
    }

    // Replace the file of that name (whatever its letter case). A symbolic link there is
    // replaced itself, never written through: in a shared directory it may lead to a file of
    // another user. A directory is refused.
    std::string target = findExisting(path);
    bool exists = !target.empty();
    if (!exists) target = path;
    struct stat st {};
    bool keepMode = false;  // a new file, or one in place of a link, gets 0666 less the umask
    if (exists) {
        if (::lstat(target.c_str(), &st) != 0) return ioResult(errno);
        if (!S_ISLNK(st.st_mode)) {
            keepMode = true;
            if (S_ISDIR(st.st_mode)) return ioResult(EISDIR);
            // No write bit at all is the ReadOnly attribute; it holds also for root.
            if ((st.st_mode & 0222) == 0) return ioResult(EACCES);
            // A device is written as it is (opened without blocking, so a pipe cannot hold it).
            if (!S_ISREG(st.st_mode)) return writeInPlace(target, bytes);
        }
    }

    // A new file beside the target; created 0666 so the umask decides, as for any new file.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".new" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        int error = errno;
        if (exists) return writeInPlace(target, bytes);
        return ioResult(error);
    }
    if (keepMode) ::fchmod(fd, st.st_mode & 07777);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return kShortWrite;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return ioResult(error);
    }
    return 0;
}

}  // namespace kit
