// Disks that refuse writes: a full one (a small tmpfs, mounted where the tests run as root) and
// data and location directories the user may not write in (checked as the user nobody when the
// tests run as root). Every refusal ends in the file error handler's own text or a message,
// and no file that was there is lost or cut.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_harness.h"
#include "records/location_record.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace fs = std::filesystem;
namespace key = kit::key;

namespace {

// The program started on STORE (a function, so that no field of the arguments is left unnamed).
shell::ProgramArgs storeArgs() {
    shell::ProgramArgs args;
    args.location = "STORE";
    return args;
}

// A small tmpfs filled up to its last block, unmounted at the end.
class FullDisk {
public:
    explicit FullDisk(const fs::path& where) : where_(where) {
        fs::create_directories(where_);
        mounted_ = geteuid() == 0 && mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=256k,mode=0777") == 0;
    }
    ~FullDisk() {
        if (mounted_) umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Takes every free block, so that the next write needing one fails with ENOSPC.
    void fill() {
        FILE* filler = std::fopen((where_ / "filler").c_str(), "wb");
        if (!filler) return;
        std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        for (size_t size : {1024u, 256u, 64u, 16u, 1u})
            for (int i = 0; i < 64; ++i) {
                FILE* last = std::fopen((where_ / ("filler" + std::to_string(size) + "-" + std::to_string(i))).c_str(), "wb");
                if (!last) break;
                std::vector<char> piece(size, 'y');
                const bool full = std::fwrite(piece.data(), 1, size, last) != size || std::fflush(last) != 0;
                std::fclose(last);
                if (full) break;
            }
    }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST(Disks, AFullDiskEndsInTheDiskFullTextAndLeavesEveryFileThatWasThere) {
    TempDirectory dir;
    FullDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): the full-disk case is not run";
    const fs::path data = dir / "disk";
    writeDefaultBusinessFile(data);
    writeLocationFile(data, "STORE", "Full disk store");
    writeBytes(data / "TERVA.HOL", {});
    writeBytes(data / "STORE.BAK", readBytes(data / "STORE.LOC"));
    fs::current_path(data);
    ProgramRun warmUp;  // makes the employee files while there is room
    warmUp.start(storeArgs());
    ASSERT_TRUE(warmUp.waitFor("Full disk store")) << warmUp.dump();
    quitWithoutSaving(warmUp);
    EXPECT_EQ(warmUp.finish().exitCode, 0);
    const std::vector<uint8_t> location = readBytes(data / "STORE.LOC"), business = readBytes(data / "TERVA.BUS");
    writeBytes(data / "STORE.BAK", std::vector<uint8_t>(8216, 0x42));  // an older backup
    disk.fill();

    ProgramRun run;
    run.start(storeArgs());
    // The backup needs a new block: it is not made, and the older one stays.
    ASSERT_TRUE(run.waitFor("Could not make backup file....Press <Esc>")) << run.dump();
    run.type(key::Esc);
    ASSERT_TRUE(run.waitFor("Full disk store")) << run.dump();
    // A new location has no room: the handler's disk-full text, and abort to the menu.
    ASSERT_TRUE(typeUntil(run, kit::charKey('L'), "New file name: ")) << run.dump();
    run.idle();
    run.screen().typeText("NEWLOC");
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Description: ")) << run.dump();
    run.idle();
    run.screen().typeText("No room");
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Starting date: ")) << run.dump();
    run.idle();
    run.type(key::Enter);
    ASSERT_TRUE(run.waitFor("Disk write error, disk is full")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("<A> to abort to main menu"));
    run.idle();
    run.type(kit::charKey('A'));
    ASSERT_TRUE(run.waitFor(" Quit ")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(data / "STORE.LOC"), location);
    EXPECT_EQ(readBytes(data / "TERVA.BUS"), business);
    EXPECT_EQ(readBytes(data / "STORE.BAK"), std::vector<uint8_t>(8216, 0x42));
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("STORE.BAK~"), std::string::npos) << "a work copy left behind";
    fs::current_path(dir.path());
}

// Runs check in a child process as the user nobody when this process is root (as this user
// otherwise); the child's exit status, 0 for success. The child writes what it saw to report.
template <typename Check>
int asUnprivilegedUser(const fs::path& report, Check check) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        std::string seen;
        const int code = check(seen);
        writeBytes(report, std::vector<uint8_t>(seen.begin(), seen.end()));
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

std::string textOf(const fs::path& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Disks, AReadOnlyLocationDirectoryKeepsItsFilesAndSaysWhereWritingIsDenied) {
    TempDirectory dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path data = dir / "data", here = dir / "locations";
    fs::create_directories(data);
    fs::create_directories(here);
    writeDefaultBusinessFile(data);
    writeBytes(data / "TERVA.HOL", {});
    writeBytes(data / "TERVA.EMP", {});
    writeBytes(data / "TERVA.KEY", {});
    writeLocationFile(here, "STORE", "Read-only store");
    for (const fs::path& file : {data / "TERVA.BUS", data / "TERVA.HOL", data / "TERVA.EMP", data / "TERVA.KEY", here / "STORE.LOC"})
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(data, fs::perms::all);
    fs::permissions(here, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);  // nobody may not write here
    const std::vector<uint8_t> before = readBytes(here / "STORE.LOC");
    const fs::path report = dir / "report.txt";
    const int result = asUnprivilegedUser(report, [&](std::string& seen) {
        fs::current_path(here);
        setenv("TERVA", data.c_str(), 1);
        ProgramRun run;
        run.start(storeArgs());
        if (!run.waitFor("Could not make backup file....Press <Esc>")) return seen = run.dump(), 1;
        run.type(key::Esc);
        if (!run.waitFor("Read-only store")) return seen = run.dump(), 2;
        // A new location cannot be made here: the handler says what is denied and where.
        if (!typeUntil(run, kit::charKey('L'), "New file name: ")) return seen = run.dump(), 3;
        run.idle();
        run.screen().typeText("NEWLOC");
        run.type(key::Enter);
        if (!run.waitFor("No permission to write in directory")) return seen = run.dump(), 4;
        seen = run.dump();
        run.idle();
        run.type(kit::charKey('A'));
        if (!run.waitFor(" Quit ")) return seen = run.dump(), 5;
        quitWithoutSaving(run);
        return run.finish().exitCode == 0 ? 0 : 6;
    });
    unsetenv("TERVA");
    EXPECT_EQ(result, 0) << textOf(report);
    EXPECT_NE(textOf(report).find(here.string().substr(here.string().size() - 10)), std::string::npos) << textOf(report);
    EXPECT_EQ(readBytes(here / "STORE.LOC"), before);
    EXPECT_FALSE(fs::exists(here / "NEWLOC.LOC"));
    EXPECT_FALSE(fs::exists(here / "STORE.BAK"));
}

TEST(Disks, AReadOnlyDataDirectoryWithoutItsEmployeeFilesSaysWhereWritingIsDenied) {
    TempDirectory dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path data = dir / "data";
    fs::create_directories(data);
    writeDefaultBusinessFile(data);
    writeLocationFile(dir.path(), "STORE", "Store");
    fs::permissions(data / "TERVA.BUS", fs::perms::all);
    fs::permissions(data, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const fs::path report = dir / "report.txt";
    const int result = asUnprivilegedUser(report, [&](std::string& seen) {
        fs::current_path(dir.path());
        setenv("TERVA", data.c_str(), 1);
        ProgramRun run;
        run.start(storeArgs());
        if (!run.waitFor("No permission to write in directory")) return seen = run.dump(), 1;
        seen = run.dump();
        run.idle();
        run.type(key::Esc);
        return run.finish().exitCode == 5 ? 0 : 2;
    });
    unsetenv("TERVA");
    EXPECT_EQ(result, 0) << textOf(report);
    EXPECT_NE(textOf(report).find("/data"), std::string::npos) << textOf(report);
    EXPECT_FALSE(fs::exists(data / "TERVA.EMP"));
}

}  // namespace
