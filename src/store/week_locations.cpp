#include "store/week_locations.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/directory.h"
#include "platform/record_file.h"

namespace checking {

namespace {

bool sameEntry(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, error);
    return !error && same;
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {
// The directory of the loaded file, then the data directory when that is another one.
std::vector<std::string> weekDirectories(const std::string& loadedPath, const std::string& dataDirectory) {
    std::vector<std::string> directories{directoryOf(loadedPath)};
    if (!dataDirectory.empty() && !sameEntry(dataDirectory, directories.front())) directories.push_back(dataDirectory);
    return directories;
}
}  // namespace

std::vector<LocationFileFound> otherLocationFiles(const std::string& loadedPath, const std::string& dataDirectory) {
    const std::vector<std::string> directories = weekDirectories(loadedPath, dataDirectory);
    // The loaded file looked at once, each entry by the look the search took: a week of a
    // hundred locations is not a hundred looks more at each.
    const std::optional<platform::FileIdentity> loaded = platform::fileIdentity(loadedPath);
    std::vector<LocationFileFound> found;
    for (const std::string& directory : directories) {
        for (const platform::DirEntry& entry : platform::searchDirectory(directory, "*.LOC", platform::attr::Archive)) {
            const std::string path = directory + entry.name;
            if (loaded && entry.identity == *loaded) continue;
            // A loaded file not on disk (never saved) leaves out its own name in its directory.
            if (directory == directories.front() && entry.name == fileNameOf(loadedPath)) continue;
            found.push_back({entry.name, path});
        }
    }
    return found;
}

std::vector<LocationNonFile> locationNonFiles(const std::string& loadedPath, const std::string& dataDirectory) {
    std::vector<LocationNonFile> found;
    for (const std::string& directory : weekDirectories(loadedPath, dataDirectory))
        for (const platform::OtherEntry& entry : platform::searchNonFiles(directory, "*.LOC"))
            found.push_back({directory + entry.name, entry.kind});
    return found;
}

}  // namespace checking
