// Location files other than the loaded one: the location picker, whose entries show each
// file's recorded location name, and the "Import a location" and "Delete a location"
// commands. "Load new location" uses the same picker (the program gives it as schedule::LocationViews).
//
// The picker and the import open other locations read only, deny none (64), so they work while
// another copy of the program holds a location.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "widgets/file_picker.h"

namespace schedule {

// The directory the picker shows (ending in '/', or empty for the current directory), kept
// from one pick to the next.
std::string& pickerDirectory();

// The location name stored in a location file: the 31 bytes at offset 1117, read with record
// size 1. Nothing when the file cannot be opened; a file too short for the name gives what it
// holds of it, a length byte past 30 is read as 30.
struct StoredName {
    bool opened = false;
    bool locked = false;  // not opened because another open holds it
    std::string name;
};
StoredName readStoredLocationName(const std::string& path);

// The text of one picker entry: a directory with '/', a file ending in .LOC (any case) as its
// name upper-cased and padded to 8, ": " and the stored location name (or
// ": NETWORK HAS FILE LOCKED", ": Can not access file"); any other file as it is.
std::string locationEntryText(const std::string& directory, const kit::FileEntry& entry);

// The location picker from a name (empty, a directory ending in '/', or a file name, which
// gets the extension LOC): the chosen path, or nothing.
std::optional<std::string> pickLocation(const std::string& name);

// Whether two location paths name the same file name and extension (without regard to case
// or directory): the loaded location cannot be deleted or imported under any directory.
bool sameLocationName(std::string_view chosen, std::string_view loaded);

// Command 30: picks a file, refuses the loaded location, asks, deletes the file and its backup.
void deleteLocation();
// Command 29: picks a file, refuses the loaded location, asks, and copies the file's record
// over the loaded location (which keeps its own path). True when it was replaced.
bool importLocation();

}  // namespace schedule
