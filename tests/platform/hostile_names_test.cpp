// What another user of a shared directory can plant under a data file's name: a symbolic link
// is never written through, a pipe, device or directory is refused at once (never opened
// blocking), and each refusal says why and where, apart from the file's ReadOnly attribute.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/record_file.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

class HostileNames : public PlatformTest {};

// Runs check in a child process as the user nobody when this process is root (else as this
// user); its answer, 0 for success.
template <typename Check>
int asUnprivilegedUser(Check check) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

const std::vector<uint8_t> kPrecious = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

TEST_F(HostileNames, ALinkIsNeverWrittenThroughNorItsMissingTargetMade) {
    writeBytes("precious", kPrecious);
    ASSERT_EQ(symlink(path("precious").c_str(), path("STORE.BAK").c_str()), 0);
    ASSERT_EQ(symlink(path("not-there").c_str(), path("TERVA.TMP").c_str()), 0);
    struct Case {
        const char* name;
        bool create;
        uint8_t mode;
    };
    for (Case c : {Case{"STORE.BAK", true, kCompatibility}, Case{"TERVA.TMP", true, kReadWriteDenyAll},
                   Case{"STORE.BAK", false, kWriteDenyAll}, Case{"STORE.BAK", false, kReadWriteDenyWrite}}) {
        SCOPED_TRACE(std::string(c.name) + (c.create ? " create" : " open"));
        RecordFile file;
        Result r = c.create ? file.create(path(c.name), 4, c.mode) : file.open(path(c.name), 4, c.mode);
        EXPECT_EQ(r, result::AccessDenied);
        EXPECT_EQ(lastDenial().kind, Denial::SymbolicLink);
        EXPECT_EQ(lastDenial().path, path(c.name));
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(readBytes("precious"), kPrecious);
    EXPECT_FALSE(std::filesystem::exists(path("not-there")));
    // Reading through a link stays possible: a data set may be linked in on purpose.
    RecordFile reader;
    EXPECT_EQ(reader.open(path("STORE.BAK"), 7, kReadDenyNone), result::Ok);
}

TEST_F(HostileNames, PipesDevicesAndDirectoriesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("TERVA.BUS").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(path("STORE.LOC").c_str(), 0777), 0);
    struct Case {
        std::string path;
        bool create;
        uint8_t mode;
        Denial denial;
    };
    const auto started = std::chrono::steady_clock::now();
    for (const Case& c : {Case{path("TERVA.BUS"), false, kReadDenyNone, Denial::NotRegularFile},
                          Case{path("TERVA.BUS"), false, kWriteDenyAll, Denial::NotRegularFile},
                          Case{path("TERVA.BUS"), true, kCompatibility, Denial::NotRegularFile},
                          Case{"/dev/null", false, kReadDenyNone, Denial::NotRegularFile},
                          Case{path("STORE.LOC"), false, kReadWriteDenyWrite, Denial::Directory},
                          Case{path("STORE.LOC"), false, kReadDenyNone, Denial::Directory},
                          Case{path("STORE.LOC"), true, kWriteDenyAll, Denial::Directory}}) {
        SCOPED_TRACE(c.path + (c.create ? " create" : " open"));
        RecordFile file;
        Result r = c.create ? file.create(c.path, 4, c.mode) : file.open(c.path, 4, c.mode);
        EXPECT_EQ(r, result::AccessDenied);
        EXPECT_EQ(lastDenial().kind, c.denial);
        EXPECT_EQ(lastDenial().path, c.path);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(HostileNames, PermissionDenialsNameTheFileOrTheDirectoryAndAReadOnlyFileStaysItsOwnCase) {
    writeBytes("TERVA.EMP", {1, 2, 3, 4});
    chmod(path("TERVA.EMP").c_str(), 0444);
    RecordFile file;
    EXPECT_EQ(file.open(path("TERVA.EMP"), 4, kReadWriteDenyWrite), result::AccessDenied);
    EXPECT_EQ(lastDenial().kind, Denial::ReadOnlyFile);
    // The next call clears it.
    EXPECT_EQ(file.open(path("TERVA.EMP"), 4, kReadDenyNone), result::Ok);
    EXPECT_EQ(lastDenial().kind, Denial::None);
    file.close();

    // Root is granted every permission: it checks as the unprivileged user "nobody" instead.
    chmod(dir_.c_str(), 0777);
    ASSERT_EQ(mkdir(path("locked").c_str(), 0555), 0);
    writeBytes("secret", {1, 2, 3, 4});
    chmod(path("secret").c_str(), 0222);  // writable but not readable: not the ReadOnly attribute
    EXPECT_EQ(asUnprivilegedUser([&] {
        RecordFile other;
        if (other.create(path("locked/STORE.BAK"), 4) != result::AccessDenied) return 1;
        if (lastDenial().kind != Denial::DirectoryPermission || lastDenial().path != path("locked")) return 2;
        if (other.open(path("secret"), 4, kReadDenyNone) != result::AccessDenied) return 3;
        if (lastDenial().kind != Denial::FilePermission || lastDenial().path != path("secret")) return 4;
        return 0;
    }), 0);
}

TEST_F(HostileNames, ANewFileGetsTheUmasksPermissions) {
    const mode_t previous = umask(027);
    RecordFile file;
    EXPECT_EQ(file.create(path("TERVA.KEY"), 4), result::Ok);
    umask(previous);
    EXPECT_EQ(permissions("TERVA.KEY"), 0640u);
}

}  // namespace
