// Directory search with DOS masks, names whatever their case, current directory, environment.
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <memory>

#include "platform/posix_file.h"
#include "platform/record_file.h"

namespace platform {

namespace {

// Changes only ASCII letters and ignores the locale, so accented letters in a name match only in
// the same case.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// True when mask[from..] is a run of '?' up to a '.' or the end: DOS lets such a run
// match fewer characters, as it pads short names with blanks ("A??.LOC" finds "A.LOC").
bool optionalQuestionRun(const std::string& mask, size_t from) {
    size_t i = from;
    while (i < mask.size() && mask[i] == '?') ++i;
    return i == mask.size() || mask[i] == '.';
}

bool globMatches(const std::string& name, const std::string& mask) {
    // row[j]: mask[0..j) matches the part of the name read so far.
    const size_t m = mask.size();
    std::vector<char> row(m + 1, 0), next(m + 1, 0);
    // Marks the positions reachable without reading a character. One pass from left to right is
    // enough, because a mark set at j + 1 is looked at next.
    auto closeOverEmpty = [&](std::vector<char>& r) {
        for (size_t j = 0; j < m; ++j) {
            if (!r[j]) continue;
            if (mask[j] == '*' || (mask[j] == '?' && optionalQuestionRun(mask, j))) r[j + 1] = 1;
        }
    };
    row[0] = 1;
    // Needed before the first character too, so that a leading star can match nothing.
    closeOverEmpty(row);
    for (char c : name) {
        std::fill(next.begin(), next.end(), 0);
        for (size_t j = 0; j < m; ++j) {
            if (!row[j]) continue;
            if (mask[j] == '*') next[j] = 1;  // '*' takes c and may go on
            else if (mask[j] == '?' || upper(mask[j]) == upper(c)) next[j + 1] = 1;
        }
        closeOverEmpty(next);
        row.swap(next);
    }
    // Only the end of the mask counts, so a name that matches just a part of it fails.
    return row[m];
}

// Empty stays empty: adding a slash would turn the current directory into the root.
std::string withSlash(const std::string& dir) {
    if (dir.empty()) return "";
    return dir.back() == '/' ? dir : dir + "/";
}

// Compares device and inode instead of the text, so another path that leads to the root is
// recognized as well. A failed stat answers false.
bool isFileSystemRoot(const std::string& dir) {
    struct stat here {}, root {};
    if (stat(dir.empty() ? "." : dir.c_str(), &here) != 0 || stat("/", &root) != 0) return false;
    return here.st_dev == root.st_dev && here.st_ino == root.st_ino;
}

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// Lets the handle close the directory on every way out of a search; unique_ptr does not call it
// for a null pointer.
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle openDirectory(const std::string& dir) { return DirHandle(opendir(dir.empty() ? "." : dir.c_str())); }

}  // namespace

bool matchesMask(const std::string& name, const std::string& mask) {
    if (mask.empty() || name.empty()) return false;
    // A name without a dot has an empty extension: "NAME.*" and "NAME." find it, and "*.*"
    // finds every name.
    if (name.find('.') == std::string::npos) {
        // For a name without a dot the mask loses its ".*": README against "README.*" is compared
        // with "README", and "*.*" becomes "*".
        if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0)
            return globMatches(name, mask.substr(0, mask.size() - 2));
        if (mask.back() == '.') return globMatches(name, mask.substr(0, mask.size() - 1));
    }
    return globMatches(name, mask);
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat status {};
    if (stat(path.empty() ? "." : path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::vector<DirEntry> searchDirectory(const std::string& dir, const std::string& mask, uint8_t attributes) {
    std::vector<DirEntry> found;
    // Asking for labels alone finds nothing; together with other bits the search goes on.
    if ((attributes & attr::VolumeLabel) && !(attributes & ~attr::VolumeLabel)) return found;  // no labels here
    DirHandle handle = openDirectory(dir);
    // A directory that cannot be opened gives the same empty list as one without matches.
    if (!handle) return found;
    const std::string prefix = withSlash(dir);
    const bool wantDirectories = attributes & attr::Directory;
    // At the root ".." would lead back to the root itself.
    const bool listParent = wantDirectories && !isFileSystemRoot(dir);
    // Hidden and system entries, and directories, come only when asked for, as in DOS.
    const uint8_t filtered = attr::Hidden | attr::System | attr::Directory;
    while (dirent* entry = readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name == ".") continue;
        if (name == ".." && !listParent) continue;
        if (!matchesMask(name, mask) && name != "..") continue;
        struct stat status {};
        // The names from readdir are relative to dir, hence the prefix. stat follows links, so
        // type, size and identity are those of the target.
        if (stat((prefix.empty() ? name : prefix + name).c_str(), &status) != 0) continue;  // a broken link
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;  // no devices, pipes, sockets
        const uint8_t entryAttributes = attributesOf(name, status);
        // An entry is dropped if it has any filtered bit the caller did not ask for: a hidden
        // directory needs both Hidden and Directory.
        if ((entryAttributes & filtered) & ~attributes) continue;
        found.push_back(DirEntry{name, entryAttributes, S_ISDIR(status.st_mode) ? 0 : int64_t(status.st_size),
                                 identityOf(status)});
    }
    return found;
}

std::vector<OtherEntry> searchNonFiles(const std::string& dir, const std::string& mask) {
    std::vector<OtherEntry> found;
    DirHandle handle = openDirectory(dir);
    if (!handle) return found;
    const std::string prefix = withSlash(dir);
    while (dirent* entry = readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !matchesMask(name, mask)) continue;
        struct stat status {};
        const std::string path = prefix.empty() ? name : prefix + name;
        std::string kind;
        // This test comes first because status is filled in only when stat succeeds. A regular
        // file leaves kind empty and is not listed.
        if (stat(path.c_str(), &status) != 0) kind = "a link that leads nowhere";
        else if (S_ISDIR(status.st_mode)) kind = "a directory";
        else if (S_ISFIFO(status.st_mode)) kind = "a pipe";
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) kind = "a device";
        else if (!S_ISREG(status.st_mode)) kind = "not a plain file";
        if (!kind.empty()) found.push_back({name, kind});
    }
    return found;
}

std::string findFileAnyCase(const std::string& dir, const std::string& name) {
    const std::string prefix = withSlash(dir);
    struct stat status {};
    // lstat does not follow links, so a link of the exact name counts as found even if its target
    // is gone. An exact hit also saves reading the directory.
    if (lstat((prefix + name).c_str(), &status) == 0) return prefix + name;
    // Several spellings of one name: take the smallest, which prefers the upper-case one.
    std::string best;
    if (DirHandle handle = openDirectory(dir)) {
        while (dirent* entry = readdir(handle.get())) {
            const std::string candidate = entry->d_name;
            // Capitals sort before small letters in ASCII: of "Store.loc" and "STORE.LOC" the
            // second wins, whatever order the directory gives them in.
            if (equalNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
        }
    }
    return prefix + (best.empty() ? name : best);
}

std::string resolvePathAnyCase(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return findFileAnyCase("", path);
    // A path ending in a slash has no last component to look for and comes back unchanged.
    if (slash + 1 == path.size()) return path;
    return findFileAnyCase(path.substr(0, slash + 1), path.substr(slash + 1));
}

std::string currentDirectory() {
    std::string buffer(256, '\0');
    // The buffer doubles from 256 bytes while getcwd reports it too small. Any other error, or a
    // buffer already past 1048576 bytes, gives "./", which still ends in a slash and can be used
    // as a prefix.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "./";  // removed or unreachable
        buffer.resize(buffer.size() * 2);
    }
    // Cuts at the terminator getcwd wrote; the rest of the buffer is filler.
    buffer.resize(buffer.find('\0'));
    return withSlash(buffer);
}

// A variable set to nothing gives an empty string, an unset one gives none. The value is copied
// because a later change to the environment may invalidate getenv's pointer.
std::optional<std::string> getEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace platform
