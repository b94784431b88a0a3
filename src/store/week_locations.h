// The other locations of the week: the location files a verification, an automatic schedule,
// the printing of schedules or an export looks at besides the loaded one.
#pragma once
#include <string>
#include <vector>

namespace checking {

struct LocationFileFound {
    std::string name;  // as stored on disk, without directory
    std::string path;  // directory + name: the file is opened where it was found
};

// Every "*.LOC" (any letter case) in the directory of the loaded file, then in the data
// directory when that is another directory, each in directory order, leaving out the loaded
// file itself (only that file: a file of the same name elsewhere is another location).
// loadedPath is the loaded file as it was opened (a bare name is in the current directory);
// an empty dataDirectory is the start-up directory, taken to be the loaded file's.
std::vector<LocationFileFound> otherLocationFiles(const std::string& loadedPath, const std::string& dataDirectory);

// The names matching "*.LOC" in the same directories that are no files to read (a directory,
// a pipe, a device ...), with what each is: a caller reading every location of the week names
// them instead of passing over a whole location unseen.
struct LocationNonFile {
    std::string path;
    std::string kind;  // "a directory", "a pipe" ...
};
std::vector<LocationNonFile> locationNonFiles(const std::string& loadedPath, const std::string& dataDirectory);

// The directory part of a path, ending in '/'; "" for a bare name.
std::string directoryOf(const std::string& path);
// The file-name part of a path.
std::string fileNameOf(const std::string& path);

}  // namespace checking
