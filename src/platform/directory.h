// Directory search, file names whatever their letter case, the current directory and the
// environment.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirEntry {
    std::string name;      // as stored on disk
    uint8_t attributes;    // platform::attr bits
    int64_t size;
};

// Entries of dir matching mask (DOS wildcards * and ?, without regard to case; "*.*" also
// matches names without a dot), in directory order. Directories are listed only when
// attributes has attr::Directory; "." is never listed, ".." is when it is asked for.
std::vector<DirEntry> searchDirectory(const std::string& dir, const std::string& mask, uint8_t attributes);
bool matchesMask(const std::string& name, const std::string& mask);

// The path of an existing file whose name equals name without regard to case, in dir
// (which ends in '/'); dir + name when there is none, so that a new file gets that name.
std::string findFileAnyCase(const std::string& dir, const std::string& name);
// The same for a full path: only the last component is matched without regard to case.
std::string resolvePathAnyCase(const std::string& path);

std::string currentDirectory();  // always ends in '/'
std::optional<std::string> getEnv(const std::string& name);

}  // namespace platform
