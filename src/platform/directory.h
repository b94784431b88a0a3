// Directory search, file names whatever their letter case, the current directory and the
// environment.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Which file a name leads to (links followed): two names of one file have the same.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of what path leads to; none when nothing is there ("" is the current directory).
std::optional<FileIdentity> fileIdentity(const std::string& path);

struct DirEntry {
    std::string name;      // as stored on disk
    uint8_t attributes;    // platform::attr bits
    int64_t size;
    FileIdentity identity;  // from the same look at the entry as the attributes
};

// Entries of dir ("" is the current directory) matching mask, in directory order. Masks are
// DOS wildcards * and ?, without regard to case: "NAME.*" and "NAME." also match NAME without
// a dot, so "*.*" matches every name, and a run of ? before a dot or the end may match fewer
// characters. Directories, and Hidden (dot) names, are listed only when attributes has
// attr::Directory or attr::Hidden; "." never is, ".." is whenever directories are asked for
// and dir is not the root, whatever the mask. Only plain files and directories are listed.
std::vector<DirEntry> searchDirectory(const std::string& dir, const std::string& mask, uint8_t attributes);
bool matchesMask(const std::string& name, const std::string& mask);

// Entries of dir matching mask that searchDirectory never lists as files: directories, pipes,
// devices, sockets, links that lead nowhere ("." and ".." aside), each with what it is ("a
// directory", "a pipe" ...). For a caller that must name what it could not read instead of
// passing over it.
struct OtherEntry {
    std::string name;
    std::string kind;
};
std::vector<OtherEntry> searchNonFiles(const std::string& dir, const std::string& mask);

// The path of an existing file whose name equals name without regard to case, in dir
// (which ends in '/'); dir + name when there is none, so that a new file gets that name.
// Of several spellings the exact one wins, else the smallest (upper case before lower).
std::string findFileAnyCase(const std::string& dir, const std::string& name);
// The same for a full path: only the last component is matched without regard to case.
std::string resolvePathAnyCase(const std::string& path);

std::string currentDirectory();  // always ends in '/'
std::optional<std::string> getEnv(const std::string& name);

}  // namespace platform
