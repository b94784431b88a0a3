// The file picker: lists the files of a directory that match a DOS mask (and its
// subdirectories, when asked for) in a pick window, lets the user walk into directories, and
// answers the chosen path. It reads directories itself so that the kit needs nothing else.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/pick_list.h"

namespace kit {

// DOS file attribute bits, as the search attribute passes them.
namespace fileattr {
constexpr uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Volume = 0x08;
constexpr uint8_t Directory = 0x10, Archive = 0x20, All = 0x3F;
}  // namespace fileattr

struct FileEntry {
    std::string name;        // as stored on disk; ".." for the way up
    bool directory = false;
};

// Answers of the file picker.
namespace pickfile {
constexpr int Done = 0;            // a path was chosen, or Esc (empty path)
constexpr int PathNotFound = 1;    // the mask's directory does not exist
constexpr int NoMatchingFiles = 2;
constexpr int AccessDenied = 5;    // the directory cannot be read
constexpr int NoMemory = 8;        // the window could not be shown
}  // namespace pickfile

struct FilePickerSpec {
    // "*.LOC", "dir/*.LOC", "dir/" (all files): DOS wildcards * and ?, without regard to case.
    std::string mask;
    uint8_t attributes = 0;  // fileattr::Directory lists directories (with "..") too;
                             // fileattr::Hidden also lists names that start with a dot
    // Window corners and colours as for a pick list (right = 0: as wide as needed).
    int left = 1, top = 1, right = 0, bottom = 25;
    int columns = 2;
    int entryWidth = 0;      // characters of an entry; 0: the longest entry
    PickColours colours;
    std::string header;      // empty: the directory shown
    // The text shown for an entry; by default its name, with '/' after a directory.
    std::function<std::string(const FileEntry& entry, int index)> formatEntry;
    // Called with the new directory (ending in '/', as the mask gave it: relative stays
    // relative; "" is the current directory) each time the user walks into another one, and
    // once at the start with the mask's directory.
    std::function<void(const std::string& directory)> onDirectoryChange;
};

struct FilePickResult {
    int result = pickfile::Done;
    std::string path;  // directory + name of the chosen file; empty on Esc or failure
};

FilePickResult pickFileFromDirectory(const FilePickerSpec& setup);

// The listing the picker shows: ".." first (unless at the root), then the subdirectories, then
// the matching files, each group in alphabetical order without regard to case. result as
// above (Done when the directory could be read).
struct DirectoryListing {
    int result = pickfile::Done;
    std::vector<FileEntry> entries;
    int files = 0;  // how many entries are files
    int subdirectories = 0;  // directories besides ".."
};
DirectoryListing listDirectory(const std::string& directory, std::string_view nameMask, uint8_t attributes);

// DOS wildcard matching without regard to case: '*' any run, '?' one character; a mask ending
// in ".*" also matches names without a dot ("*.*" matches every name).
bool wildcardMatch(std::string_view name, std::string_view mask);

// Splits a mask into its directory part (ending in '/', or empty) and its name part ("*.*"
// when the mask names only a directory).
void splitMask(std::string_view mask, std::string& directory, std::string& nameMask);

}  // namespace kit
