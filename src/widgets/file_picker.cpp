/*
 * Turns a DOS-style mask into a chosen path by listing a directory and letting the user walk on
 * from there. pickFileFromDirectory splits the mask once and keeps its name part throughout; each
 * round shows the listing and either returns the picked file or builds the next directory with
 * walk. Directory strings are empty for the current directory or end in '/', so a name can be
 * appended directly, and walk relies on this. A new listing replaces the old one only when it
 * could be read and has entries.
 */
#include "widgets/file_picker.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "base/cp437.h"

namespace kit {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Compares lower-cased characters, then length, then the exact names. The last step orders names
// that differ only in case, such as README and readme, so the result does not depend on the order
// readdir gives.
bool lessWithoutCase(const FileEntry& a, const FileEntry& b) {
    const bool dotsA = a.name == "..", dotsB = b.name == "..";
    if (dotsA != dotsB) return dotsA;
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i)
        if (lower(a.name[i]) != lower(b.name[i])) return lower(a.name[i]) < lower(b.name[i]);
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRoot(const std::string& directory) {
    // Resolved first because a relative path such as "../../" can also lead to the root. A path
    // that cannot be resolved counts as not the root.
    char resolved[PATH_MAX];
    if (!realpath(directory.empty() ? "." : directory.c_str(), resolved)) return false;
    return std::string_view(resolved) == "/";
}

int resultFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return pickfile::PathNotFound;
        case EACCES:
        case EPERM: return pickfile::AccessDenied;
        case ENOMEM: return pickfile::NoMemory;
        default: return 255;
    }
}

// The directory one step from directory: into name, or up for "..". Relative paths stay
// relative, so the answer reads as the user typed it.
std::string walk(std::string directory, const std::string& name) {
    if (name != "..") return directory + name + "/";
    for (;;) {
        // The current directory has no name to strip, so up from it is "../"; above "/" there is
        // nothing, so the answer stays "/".
        if (directory.empty() || directory == "./") return "../";
        if (directory == "/") return directory;
        const size_t end = directory.size() - 1;  // the trailing '/'
        const size_t start = directory.rfind('/', end - 1);
        // For "a/b/", end is 3, start is 1, last is "b" and parent is "a/", which is the answer.
        // For "a/" the parent is empty, the current directory.
        const std::string last = directory.substr(start == std::string::npos ? 0 : start + 1,
                                                  end - (start == std::string::npos ? 0 : start + 1));
        const std::string parent = start == std::string::npos ? std::string() : directory.substr(0, start + 1);
        // A ".." cannot be stripped, as that would lead down again: up from "../" is "../../".
        if (last == "..") return directory + "../";
        // A "." or empty part, as in "a/./", names the same directory as its parent, so it is
        // dropped and the step up is tried again on the rest.
        if (last == "." || last.empty()) {
            directory = parent.empty() && start != std::string::npos ? "/" : parent;
            continue;
        }
        return parent;
    }
}

// How a directory is shown to the user: as given, or the current directory's full name.
std::string shownDirectory(const std::string& directory) {
    std::string shown = directory;
    if (shown.empty()) {
        char cwd[PATH_MAX];
        shown = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
        if (shown.back() != '/') shown.push_back('/');
    }
    // Converted before it is measured, so that the limit counts screen characters and the cut
    // cannot split a UTF-8 sequence.
    shown = utf8ToCp437(shown);
    // A deep path keeps its end, which says where the user is.
    constexpr size_t kLongest = 40;
    // Three dots and the last 37 characters make exactly 40.
    if (shown.size() > kLongest) shown = "..." + shown.substr(shown.size() - (kLongest - 3));
    return shown;
}

}  // namespace

bool wildcardMatch(std::string_view name, std::string_view mask) {
    // For README, "*.*" becomes "*" and matches; a name with a dot keeps the whole mask.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        mask.remove_suffix(2);
    // Greedy matching with one remembered star, which is enough for '*' and '?' alone.
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            // The last star takes one more character and matching resumes behind it. For "aab" and
            // "*ab" the star first takes nothing, fails at the second 'a', then takes one 'a', and
            // "ab" matches. Earlier stars need no retry, as the later one can absorb whatever they
            // could.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void splitMask(std::string_view mask, std::string& directory, std::string& nameMask) {
    std::string text(mask);
    // Done first, so that "dir\*.LOC" splits into "dir/" and "*.LOC".
    std::replace(text.begin(), text.end(), '\\', '/');
    const size_t slash = text.rfind('/');
    directory = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    nameMask = slash == std::string::npos ? text : text.substr(slash + 1);
    if (nameMask.empty()) nameMask = "*.*";
}

DirectoryListing listDirectory(const std::string& directory, std::string_view nameMask, uint8_t attributes) {
    DirectoryListing listing;
    const std::string path = directory.empty() ? "." : directory;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
    if (!dir) {
        listing.result = resultFromErrno(errno);
        return listing;
    }
    const bool wantDirectories = attributes & fileattr::Directory;
    const bool wantHidden = attributes & fileattr::Hidden;
    std::vector<FileEntry> directories, files;
    std::string prefix = path;
    if (prefix.back() != '/') prefix.push_back('/');
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name[0] == '.' && !wantHidden) continue;
        struct stat info {};
        if (stat((prefix + name).c_str(), &info) != 0) continue;  // a dangling link, or gone meanwhile
        // Subdirectories are taken whatever their name, since the mask applies to files only.
        // Devices, sockets and the like are skipped.
        if (S_ISDIR(info.st_mode)) {
            if (wantDirectories) directories.push_back({name, true});
        } else if (S_ISREG(info.st_mode) && wildcardMatch(name, nameMask)) {
            files.push_back({name, false});
        }
    }
    std::sort(directories.begin(), directories.end(), lessWithoutCase);
    std::sort(files.begin(), files.end(), lessWithoutCase);
    listing.subdirectories = static_cast<int>(directories.size());
    listing.files = static_cast<int>(files.size());
    // Put in after sorting and left out of both counts, so a caller can still tell that a
    // directory has nothing else to offer.
    if (wantDirectories && !isRoot(path)) listing.entries.push_back({"..", true});
    listing.entries.insert(listing.entries.end(), directories.begin(), directories.end());
    listing.entries.insert(listing.entries.end(), files.begin(), files.end());
    return listing;
}

FilePickResult pickFileFromDirectory(const FilePickerSpec& setup) {
    std::string directory, nameMask;
    splitMask(setup.mask, directory, nameMask);
    // A mask that names a directory without wildcards lists that directory.
    if (!hasWildcard(nameMask) && isDirectory(directory + nameMask)) {
        // The mask "data" becomes "data/" with "*.*" when data is a directory.
        directory += nameMask + "/";
        nameMask = "*.*";
    }
    DirectoryListing listing = listDirectory(directory, nameMask, setup.attributes);
    if (listing.result != pickfile::Done) return {listing.result, {}};
    // Tested at the start only: a directory walked into later may show nothing but "..", so the
    // user can get out again.
    if (listing.files == 0 && listing.subdirectories == 0) return {pickfile::NoMatchingFiles, {}};
    if (setup.onDirectoryChange) setup.onDirectoryChange(directory);

    int start = 0;
    for (;;) {
        const std::vector<FileEntry>& entries = listing.entries;
        PickListSpec pick;
        pick.left = setup.left;
        pick.top = setup.top;
        pick.right = setup.right;
        pick.bottom = setup.bottom;
        pick.columns = setup.columns;
        pick.itemWidth = setup.entryWidth;
        pick.colours = setup.colours;
        const std::string shown = shownDirectory(directory);
        pick.header = setup.header.empty() ? " " + shown + " " : setup.header;
        if (!setup.header.empty()) pick.footer = " " + shown + " ";
        pick.startIndex = start;
        pick.isMarked = [&entries](int index) { return entries[static_cast<size_t>(index)].directory; };
        auto text = [&](int index) {
            const FileEntry& entry = entries[static_cast<size_t>(index)];
            if (setup.formatEntry) return setup.formatEntry(entry, index);
            return utf8ToCp437(entry.directory ? entry.name + "/" : entry.name);
        };
        const PickResult picked = pickList(text, static_cast<int>(entries.size()), pick);
        if (picked.outcome == PickOutcome::NoMemory) return {pickfile::NoMemory, {}};
        if (picked.outcome != PickOutcome::Chosen) return {pickfile::Done, {}};
        const FileEntry chosen = entries[static_cast<size_t>(picked.index)];
        if (!chosen.directory) return {pickfile::Done, directory + chosen.name};

        const std::string next = walk(directory, chosen.name);
        DirectoryListing nextListing = listDirectory(next, nameMask, setup.attributes);
        // An empty listing is refused like an unreadable one, because a window without entries
        // would offer no way back.
        if (nextListing.result != pickfile::Done || nextListing.entries.empty()) {
            // The directory cannot be read: stay where we are.
            if (displayOptions().sound && hasBackend()) backend().tone(945, 170);
            // The bar returns to the entry that failed instead of the first one.
            start = picked.index;
            continue;
        }
        directory = next;
        listing = std::move(nextListing);
        start = 0;
        if (setup.onDirectoryChange) setup.onDirectoryChange(directory);
    }
}

}  // namespace kit
