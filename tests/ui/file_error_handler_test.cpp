/*
 * Checks what happens when a file operation fails: which window appears, what each key does and
 * how the program leaves. An operation is a callable returning a Result; ui::retry calls it, shows
 * the error window on a nonzero result, and then calls it again, throws AbortToMainMenu or ends
 * the program, depending on the key. Tests queue the keys first, with kSnapshot ahead of the
 * deciding key so that the open window can be examined afterwards. Abort availability, the hooks
 * and the recorded operation address are shared state that tests set or clear before a failure.
 * The first tests use made-up results, the later ones real files, locks and permissions.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/run_state.h"
#include "platform/record_file.h"
#include "ui/file_error_handler.h"
#include "ui/program_end.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using kit::key::Enter;
using kit::key::Esc;
using platform::Result;

// The inside of the "Critical file error" window (columns 10-67, rows 8-20) starts at column
// 11, row 9: window row n, column c is screen row 8 + n, column 10 + c.
std::string windowText(const kit::Screen& s, int row, int col, int count) { return s.rowText(8 + row, 10 + col, count); }
// Reads the 44 columns from 23 on and cuts trailing blanks. On a blank row find_last_not_of
// returns npos, and npos + 1 wraps to 0, so the result is an empty string; the tables below use ""
// for such rows.
std::string windowLine(const kit::Screen& s, int row) {
    std::string text = s.rowText(8 + row, 23, 44);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class FileErrorHandlerTest : public UiFixture {
protected:
    // An operation that fails with result once, then succeeds; counts its calls.
    int calls = 0;
    // The lambda counts in the fixture's calls member, so set calls to 0 before each use. With a
    // leftover count the first call would already succeed and no window would appear.
    ui::FileOperation failingOnce(Result result) {
        return [this, result] { return ++calls == 1 ? result : Result{0}; };
    }
    // Returns the exit code when the operation ends the program and -1 when retry returns
    // normally. An AbortToMainMenu is not caught here and passes on to the test.
    int endCode(const ui::FileOperation& op) {
        try {
            ui::retry(op);
        } catch (const ProgramEnded& e) {
            return e.code;
        }
        return -1;
    }
};

// A nonzero high byte is the code by itself, so 0x0A05 gives 10 and its low byte is ignored.
// Otherwise 100 is added to the low byte in eight bits: 5 gives 105, while 160 gives 260 - 256 =
// 4.
TEST(CaseCodeTest, HighByteElseLowBytePlus100WrappingModulo256) {
    struct Case {
        Result r;
        int code;
    };
    for (Case c : {Case{0x0D00, 13}, Case{0x0200, 2}, Case{5, 105}, Case{2, 102}, Case{100, 200}, Case{101, 201},
                   Case{160, 4}, Case{156, 0}, Case{0x0A05, 10}, Case{0xFFFF, 255}})
        EXPECT_EQ(ui::caseCode(c.r), c.code) << c.r;
}

// A zero result returns true without opening a window or recording an address, so no keys are
// queued here.
TEST_F(FileErrorHandlerTest, ZeroIsDoneAtOnce) {
    EXPECT_TRUE(ui::fileErrorHandler(0));
    EXPECT_EQ(ui::fileOperationAddress(), 0u);
    EXPECT_EQ(kit::topWindow(), nullptr);
}

// The window's lines for each group, with and without the abort choice. The key that ends the
// program is Esc in every group; the exit code is the result as it arrived (32 when locked).
struct GroupCase {
    Result r;
    const char* error;
    // Window rows 6 and 7; an empty second string means that row stays blank.
    std::array<const char*, 2> solution;
    std::array<const char*, 3> keysWithAbort;
    // Window rows 9 to 11. Without abort its row is blanked and the lines below it keep their
    // place, so Esc does not move up.
    std::array<const char*, 3> keysWithoutAbort;
    int exitCode;
};

// The ReadOnly entry has the same key lines in both columns, because that window does not offer
// abort even when it is available.
const GroupCase kGroupCases[] = {
    {0x0D00, "Disk in default drive is write-protected",
     {"Change disks in default drive to attempt an", "Error correction"},
     {"<Enter> when ready", "<A> to abort to the main menu", "<Esc> to exit program"},
     {"<Enter> when ready", "", "<Esc> to exit program"}, 0x0D00},
    {0x0200, "Drive not ready error", {"Change disks in default drive to attempt an", "Error correction"},
     {"<Enter> when ready", "<A> to abort to the main menu", "<Esc> to exit program"},
     {"<Enter> when ready", "", "<Esc> to exit program"}, 0x0200},
    {160, "CRC error on default drive", {"Error is probably not recoverable", ""},
     {"<R> to retry", "<A> to abort to main menu", "<Esc> to exit program"},
     {"<R> to retry", "", "<Esc> to exit program"}, 160},
    {101, "Disk write error, disk is full", {"Error is probably not recoverable", ""},
     {"<R> to retry", "<A> to abort to main menu", "<Esc> to exit program"},
     {"<R> to retry", "", "<Esc> to exit program"}, 101},
    {100, "Disk read error on default drive", {"Error is probably not recoverable", ""},
     {"<R> to retry", "<A> to abort to main menu", "<Esc> to exit program"},
     {"<R> to retry", "", "<Esc> to exit program"}, 100},
    {0xFFFF, "Network has locked file", {"Wait a few seconds and then retry", ""},
     {"<R> to retry", "<A> to abort to main menu", "<Esc> to exit program"},
     {"<R> to retry", "", "<Esc> to exit program"}, 32},
    {2, "Unknown operating system error occurred", {"Error cannot be corrected", ""},
     {"<A> to abort to main menu", "<Esc> to exit program", ""}, {"", "<Esc> to exit program", ""}, 2},
    {5, "Data file is ReadOnly", {"Clear ReadOnly attribute on file", "See manual for more information"},
     {"", "<Esc> to exit program", ""}, {"", "<Esc> to exit program", ""}, 5},
};

TEST_F(FileErrorHandlerTest, WindowTextsPerGroupAndBlankAbortLinesWhenAbortIsNotAvailable) {
    // With a reset hook installed the first key line of the ReadOnly window would not be blank,
    // and the last table entry would not match.
    ui::ResetAttributeHookScope none(nullptr);  // the ReadOnly row without "<R> to reset attributes"
    for (const GroupCase& c : kGroupCases) {
        for (bool abortAvailable : {true, false}) {
            SCOPED_TRACE(std::string(c.error) + (abortAvailable ? " with abort" : " without abort"));
            ui::session().abortAvailable = abortAvailable;
            // Any topic other than the window's own would do: the handler switches to topic 32
            // while it waits and must put 7 back, even though it is left by an exception.
            ui::setCurrentHelpTopic(7);
            calls = 0;
            type({kSnapshot, Esc});
            EXPECT_EQ(endCode(failingOnce(c.r)), c.exitCode);
            const kit::Screen& s = lastSnapshot();
            EXPECT_NE(s.rowText(8, 10, 58).find("Critical file error"), std::string::npos);
            EXPECT_EQ(windowText(s, 2, 3, 10), "Error   : ");
            EXPECT_EQ(windowText(s, 4, 3, 10), "Location: ");
            EXPECT_EQ(windowText(s, 6, 3, 10), "Solution: ");
            EXPECT_EQ(windowText(s, 9, 3, 10), "Press   : ");
            EXPECT_EQ(windowLine(s, 2), c.error);
            EXPECT_EQ(s.get(10, 23).attr, ui::colour(9));
            // Ending the program keeps the recorded address, so it can still be compared with the
            // line the window showed.
            EXPECT_EQ(windowLine(s, 4), ui::formatAddress(ui::fileOperationAddress()));
            EXPECT_EQ(s.get(12, 23).attr, ui::colour(2));
            EXPECT_EQ(windowLine(s, 6), c.solution[0]);
            EXPECT_EQ(windowLine(s, 7), c.solution[1]);
            // The rows are compared by position, so a line that slips into the blank abort row
            // fails the test.
            const auto& keys = abortAvailable ? c.keysWithAbort : c.keysWithoutAbort;
            // The labels end in two blanks; the values start on the second (column 13).
            for (int i = 0; i < 3; ++i) EXPECT_EQ(windowLine(s, 9 + i), keys[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(snapshotTopics.back(), 32);
            EXPECT_EQ(ui::currentHelpTopic(), 7);
            EXPECT_EQ(kit::topWindow(), nullptr);
            // A recorded address takes precedence over a new one, so without this the next round
            // would show this round's location.
            ui::clearFileOperationAddress();
        }
    }
}

TEST_F(FileErrorHandlerTest, ALockedFileIsNamedUnderTheError) {
    // The process id keeps runs at the same time from sharing the file.
    const std::string path = testing::TempDir() + "HELD" + std::to_string(getpid()) + ".LOC";
    std::ofstream(path) << "x";
    platform::RecordFile holder, second;
    // The holder must stay open until endCode has returned, since its deny-all mode is what makes
    // the second open fail.
    ASSERT_EQ(holder.open(path, 1, platform::kReadWriteDenyAll), 0);
    ui::session().abortAvailable = false;
    type({kSnapshot, Esc});
    EXPECT_EQ(endCode([&] { return second.open(path, 1, platform::kReadDenyWrite); }), 32);
    const kit::Screen& s = lastSnapshot();
    EXPECT_EQ(windowLine(s, 2), "Network has locked file");
    // Only the file name is searched for, because a directory may stand in front of it.
    EXPECT_NE(windowLine(s, 3).find("HELD" + std::to_string(getpid()) + ".LOC"), std::string::npos) << windowLine(s, 3);
    EXPECT_EQ(windowLine(s, 6), "Wait a few seconds and then retry");
    holder.close();
    std::remove(path.c_str());
}

TEST_F(FileErrorHandlerTest, RetryAndChangeDiskKeysRetryTheOperation) {
    struct Case {
        Result r;
        kit::KeyWord key;
    };
    for (Case c : {Case{0x0D00, Enter}, Case{160, kit::charKey('r')}, Case{100, kit::charKey('R')},
                   Case{160, kit::charKey('a')} /* A retries when abort is not available */}) {
        // The last case depends on this: in the retry group A means retry when there is no abort
        // to offer, whereas the next test shows it ending the program in other groups.
        ui::session().abortAvailable = false;
        calls = 0;
        type({c.key});
        ui::retry(failingOnce(c.r));
        // Two calls are the failure and the one repeat that succeeds.
        EXPECT_EQ(calls, 2) << c.r;
    }
}

TEST_F(FileErrorHandlerTest, AWithoutAbortEndsTheProgramInTheChangeDiskAndFatalGroups) {
    ui::session().abortAvailable = false;
    // Two results with a high byte stand for the change-disk group and two plain low values for
    // the fatal one. The program ends with the result as it arrived, not with its case code.
    for (Result r : {Result{0x0200}, Result{0x0C00}, Result{2}, Result{3}}) {
        calls = 0;
        type({kit::charKey('a')});
        EXPECT_EQ(endCode(failingOnce(r)), r);
    }
}

TEST_F(FileErrorHandlerTest, AbortRunsTheAbortHookAndThrowsToTheMainMenu) {
    // Keeps a handler for std::exception somewhere between the failure and the main menu from
    // swallowing the abort.
    static_assert(!std::is_base_of_v<std::exception, ui::AbortToMainMenu>);
    ui::session().abortAvailable = true;
    int hookRuns = 0;
    int outerRuns = 0;
    // This hook must stay unused: an abort runs just the innermost one.
    ui::AbortHookScope outer([&] { ++outerRuns; });
    for (Result r : {Result{0x0200}, Result{160}, Result{2}, platform::kLocked}) {
        calls = 0;
        type({kit::charKey('A')});
        {
            // The scope is opened anew for each result because an abort uses up the installed
            // hook. Leaving the scope brings the outer hook back.
            ui::AbortHookScope scope([&] { ++hookRuns; });
            EXPECT_THROW(ui::retry(failingOnce(r)), ui::AbortToMainMenu);
        }
        // Abort leaves without repeating the operation.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(kit::topWindow(), nullptr);
    }
    // One run for each of the four results, the locked one included.
    EXPECT_EQ(hookRuns, 4);
    EXPECT_EQ(outerRuns, 0);
    EXPECT_TRUE(static_cast<bool>(ui::abortHook()));  // the outer hook is back
}

// The "Location:" line of the window, read while the window waits for its key.
std::string shownLocation(const kit::Screen& s) { return windowLine(s, 4); }

// The address goes through its life in four steps: recorded and cleared by a successful retry,
// different for another call site, kept when it was set beforehand, and kept when the program
// ends. The last part maps the first address back to its source line.
TEST_F(FileErrorHandlerTest, FileOperationAddressIsTheCallSiteOfEachFailingOperation) {
    calls = 0;
    type({kSnapshot, Enter});
    ui::retry(failingOnce(0x0200));  // the line addr2line must name
    // Must stay directly below the retry call, since the line number is taken as this line minus
    // one.
    const int callLine = __LINE__ - 1;
    const std::string firstShown = shownLocation(lastSnapshot());
    // A retried operation that then succeeded leaves no address behind.
    EXPECT_EQ(ui::fileOperationAddress(), 0u);

    // A second operation of the same command that fails shows its own place, not the first's.
    calls = 0;
    type({kSnapshot, Enter});
    ui::retry(failingOnce(0x0200));
    const std::string secondShown = shownLocation(lastSnapshot());
    EXPECT_NE(secondShown, firstShown);
    EXPECT_NE(firstShown, ui::formatAddress(0));

    // An address recorded before (by an outer operation) is the one shown, and it stays.
    ui::setFileOperationAddress(0x00012345);
    calls = 0;
    type({kSnapshot, Enter});
    ui::retry(failingOnce(0x0200));
    EXPECT_EQ(shownLocation(lastSnapshot()), "0001:2345");
    EXPECT_EQ(ui::fileOperationAddress(), 0x00012345u);

    // The address stays for the crash report when the user ends the program.
    ui::clearFileOperationAddress();
    calls = 0;
    type({Esc});
    EXPECT_EQ(endCode(failingOnce(0x0200)), 0x0200);
    EXPECT_NE(ui::fileOperationAddress(), 0u);

    // addr2line on the test program names the line of the first operation.
    const uint32_t first = static_cast<uint32_t>(std::stoul(firstShown.substr(0, 4) + firstShown.substr(5, 4), nullptr, 16));
    char command[512];
    // The shell and addr2line have process ids of their own, so the link to the executable needs
    // this process's id, not /proc/self.
    std::snprintf(command, sizeof command, "addr2line -e /proc/%d/exe 0x%x 2>/dev/null", static_cast<int>(getpid()),
                  first);
    FILE* pipe = popen(command, "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    const bool got = fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    // A missing tool ends the shell with a nonzero status, which skips the test instead of failing
    // it.
    if (!got || status != 0) GTEST_SKIP() << "addr2line is not installed or cannot read the test program";
    // "??:?" or "file.cpp:?": a binary built (or stripped) without line information.
    std::string answer = line;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    if (answer.find("??") == 0 || (answer.size() >= 2 && answer.substr(answer.size() - 2) == ":?"))
        GTEST_SKIP() << "the test program has no line information (built without -g or stripped), so addr2line "
                        "cannot name the line of " << firstShown << ": " << answer;
    EXPECT_NE(std::string(line).find("file_error_handler_test.cpp:" + std::to_string(callLine)), std::string::npos)
        << line;
}

// The upper and lower 16 bits are shown separately, padded with zeros and in capitals: 0x0001ABCD
// becomes 0001:ABCD.
TEST_F(FileErrorHandlerTest, AddressIsShownAsTwoGroupsOfFourHexDigits) {
    EXPECT_EQ(ui::formatAddress(0), "0000:0000");
    EXPECT_EQ(ui::formatAddress(0x0001ABCD), "0001:ABCD");
    EXPECT_EQ(ui::formatAddress(0xFFFF0010), "FFFF:0010");
}

// Gives each test a fresh directory with one small file in it, so that modes, owners and locks act
// on real files.
class FileErrorFilesTest : public FileErrorHandlerTest {
protected:
    std::filesystem::path dir;
    std::string path;

    void SetUp() override {
        FileErrorHandlerTest::SetUp();
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/terva-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = (dir / "TEST.LOC").string();
        // Eight bytes long, which the file size limit in the disk-full test matches.
        std::ofstream(path) << "schedule";
    }
    void TearDown() override {
        // Tests take the write bits away, so they are put back before the directory is removed.
        chmod(path.c_str(), 0644);
        std::filesystem::remove_all(dir);
        FileErrorHandlerTest::TearDown();
    }
};

TEST_F(FileErrorFilesTest, ReadOnlyFileIsResetThroughTheHookAndTheRetriedOpenSucceeds) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Declared before the hook, which captures it by reference and must not outlive it.
    const std::string files[] = {path};
    ui::ResetAttributeHookScope hook([&] { ui::resetAttributes(files); });
    platform::RecordFile file;
    int opens = 0;
    // R runs the hook, which clears the attribute, and then retries; the open count of 2 shows
    // that both steps came from one key.
    type({kSnapshot, kit::charKey('r')});
    ui::retry([&] {
        ++opens;
        return file.open(path, 1, platform::kCompatibility);
    });
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(windowLine(lastSnapshot(), 2), "Data file is ReadOnly");
    EXPECT_EQ(windowLine(lastSnapshot(), 9), "<R> to reset attributes");
    EXPECT_EQ(windowLine(lastSnapshot(), 10), "<Esc> to exit program");
    // Starts at 0, so the check of the call's result comes first; without it a failed query would
    // look like a cleared attribute.
    uint8_t attributes = 0;
    ASSERT_EQ(platform::getAttributes(path, attributes), 0);
    EXPECT_EQ(attributes & platform::attr::ReadOnly, 0);
}

// As a user other than root, whose write open of a file without write bits is refused by the
// system before the attribute check: the owner's file is the ReadOnly attribute, which R resets
// (the owner may add the write bit); a file of another user, or one whose write bits deny this
// user, is a permission the attribute reset cannot cure.
TEST_F(FileErrorFilesTest, AsAnOrdinaryUserTheOwnersFileWithoutWriteBitsIsReadOnly) {
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* label;
        uid_t owner;
        mode_t mode;
        const char* shown;
    } cases[] = {
        {"own file, 444", kNobody, 0444, "Data file is ReadOnly"},
        {"own file, 400", kNobody, 0400, "Data file is ReadOnly"},
        {"root's file, 444", 0, 0444, "Permission denied on file"},
        {"root's file, 644", 0, 0644, "Permission denied on file"},
    };
    // Changing owners needs root rights, so the test has to run with them. mkdtemp creates the
    // directory for its owner alone, and without this the child could not reach the file in it.
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // The child reports in its status: 1 the window's line, 2 the open after R, 4 the mode.
        const pid_t child = fork();
        // The user is changed in a child process because an ordinary user could not change back
        // for the next case.
        if (child == 0) {
            // The group goes first: once the user id is changed, the right to change the group is
            // gone. Status 90 stands apart from the failure bits, which add up to 7 at most.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
            const std::string files[] = {path};
            ui::ResetAttributeHookScope hook([&] { ui::resetAttributes(files); });
            ui::session().abortAvailable = true;
            platform::RecordFile file;
            // For the user's own file R cures the error and the last two keys stay unread. For
            // root's file the window comes back after R, and A then leaves it.
            type({kSnapshot, kit::charKey('R'), kSnapshot, kit::charKey('A')});
            bool opened = false;
            try {
                ui::retry([&] { return file.open(path, 1, platform::kReadWriteDenyWrite); });
                opened = file.isOpen();
            } catch (const ui::AbortToMainMenu&) {
            }
            struct stat status {};
            stat(path.c_str(), &status);
            const bool ownerMayWrite = (status.st_mode & S_IWUSR) != 0;
            int failed = 0;
            // The first snapshot is the window before R was pressed, which is where the two kinds
            // of refusal must differ.
            if (snapshots.empty() || windowLine(snapshots[0], 2) != c.shown) failed |= 1;
            if (opened != (c.owner == kNobody)) failed |= 2;
            // The write bit is expected on the user's own files, where the reset adds it, and on
            // root's 0644 file, which had it from the start. Root's 0444 file must stay unchanged.
            if (ownerMayWrite != (c.owner == kNobody || (c.mode & S_IWUSR) != 0)) failed |= 4;
            // Leaves without the test framework's ending or TearDown, which would remove the
            // directory the parent still uses. The bits add up, so 5 means both the window line
            // and the mode were wrong.
            _exit(failed);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit status, so this is settled before the status is
        // read.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not \"" << c.shown << "\", 2: open after R, 4: mode";
    }
}

TEST_F(FileErrorFilesTest, ARunResetsTheMainDataFilesWhenTheOperationInstallsNoHookOfItsOwn) {
    files::RunStateScope filesState;
    // Set before the employee path is asked for, so that the file is created in the temporary
    // directory.
    files::directories().dataDirectory = dir.string() + "/";
    const std::string employees = files::employeeFilePath();
    std::ofstream(employees) << "employees";
    ASSERT_EQ(chmod(employees.c_str(), 0444), 0);
    platform::RecordFile file;
    type({kSnapshot, kit::charKey('R')});
    // No hook is installed in this test, so the reset offered on R is the one already in place,
    // which covers this file.
    ui::retry([&] { return file.open(employees, 1, platform::kCompatibility); });
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(windowLine(lastSnapshot(), 9), "<R> to reset attributes");
}

TEST_F(FileErrorFilesTest, ReadOnlyWithoutAHookEndsWithTheResultOnR) {
    ui::ResetAttributeHookScope none(nullptr);  // a run starts with the main files' reset
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    platform::RecordFile file;
    type({kit::charKey('R')});
    // With nothing to reset, R does not retry: the program ends with the ReadOnly result 5.
    EXPECT_EQ(endCode([&] { return file.open(path, 1, platform::kCompatibility); }), 5);
}

TEST_F(FileErrorFilesTest, ADenialTheAttributeCannotCureSaysWhatAndWhereAndOffersAbort) {
    // A location that is a directory, a link planted under a backup's name: resetting the
    // attribute could not help, so the ReadOnly window with only R and Esc is not shown.
    std::filesystem::create_directory(dir / "STORE.LOC");
    std::filesystem::create_symlink(path, dir / "STORE.BAK");
    struct Case {
        std::string path;
        bool create;
        const char* error;
        const char* solution;
    } cases[] = {
        {(dir / "STORE.LOC").string(), false, "Name is a directory, not a file", "Remove or rename it, then retry"},
        {(dir / "STORE.BAK").string(), true, "Symbolic link refused as data file", "Remove or rename it, then retry"},
    };
    ui::session().abortAvailable = true;
    // A reset hook is present, so the other window appears because of the kind of denial and not
    // for want of a hook.
    ui::ResetAttributeHookScope hook([] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::RecordFile file;
        type({kSnapshot, kit::charKey('A')});
        EXPECT_THROW(ui::retry([&] {
            // The directory is met on opening and the link on creating, so each case takes the
            // path that refuses it.
            return c.create ? file.create(c.path, 1) : file.open(c.path, 1, platform::kReadWriteDenyWrite);
        }), ui::AbortToMainMenu);
        const kit::Screen& s = lastSnapshot();
        EXPECT_EQ(windowLine(s, 2), c.error);
        // The row holds 43 characters of path. A longer one keeps its last 40 behind three dots,
        // so a path of 50 characters loses its first 10 and the file name stays readable.
        EXPECT_EQ(windowLine(s, 6), c.path.size() <= 43 ? c.path : "..." + c.path.substr(c.path.size() - 40));
        EXPECT_EQ(windowLine(s, 7), c.solution);
        EXPECT_EQ(windowLine(s, 9), "<R> to retry");
        EXPECT_EQ(windowLine(s, 10), "<A> to abort to main menu");
        EXPECT_EQ(windowLine(s, 11), "<Esc> to exit program");
    }
    // The ReadOnly attribute keeps its own window.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    platform::RecordFile file;
    type({kSnapshot, Esc});
    // The hook is still installed, but Esc ends the program before it is used.
    EXPECT_EQ(endCode([&] { return file.open(path, 1, platform::kCompatibility); }), 5);
    EXPECT_EQ(windowLine(lastSnapshot(), 2), "Data file is ReadOnly");
}

// A second process holds the file with "others denied" until told to let it go.
class LockHolder {
public:
    // Returns after the child has reported on its open, so the lock is already in force when
    // held() is true. If a pipe cannot be made there is no child and held() stays false, which is
    // why tests assert it first.
    explicit LockHolder(const std::string& path) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            platform::RecordFile file;
            // The child opens the file itself, because the lock has to belong to another process.
            const char ok = file.open(path, 1, platform::kReadWriteDenyAll) == 0 ? 'y' : 'n';
            (void)!write(ready_[1], &ok, 1);
            char any;
            (void)!read(release_[0], &any, 1);
            // Ends the child without running the test program's cleanup; the system closes its
            // file and so drops the lock.
            _exit(0);
        }
        char ok = 'n';
        // A short or failed read counts as not held, as does an answer of n.
        held_ = read(ready_[0], &ok, 1) == 1 && ok == 'y';
    }
    ~LockHolder() { release(); }
    bool held() const { return held_; }
    // Waits for the child to end, so the file is free on return. Setting child_ to 0 makes a
    // second call, such as the destructor's after an explicit release, do nothing.
    void release() {
        if (child_ <= 0) return;
        (void)!write(release_[1], "x", 1);
        waitpid(child_, nullptr, 0);
        child_ = 0;
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
    }

private:
    // ready_ carries the child's answer to the parent, release_ the parent's signal to the child.
    int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
    // Above 0 while the child runs, 0 once it has been released, -1 when none was started.
    pid_t child_ = -1;
    bool held_ = false;
};

TEST_F(FileErrorFilesTest, ADiskFullWriteNamesItsFileUnderTheError) {
    // The file size limit answers the write as a full disk does (EFBIG), and the window says
    // which file could not grow; the denial and locked texts do the same for theirs.
    platform::RecordFile file;
    ASSERT_EQ(file.open(path, 1, platform::kReadWriteDenyAll), 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limit = before;
    // Only the soft limit is lowered, so the old value can be set again afterwards. The file
    // already has 8 bytes, which leaves it no room to grow.
    limit.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    struct sigaction ignore {}, old {};
    // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that the
    // handler can show.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    ui::session().abortAvailable = false;
    type({kSnapshot, Esc});
    const uint8_t byte = 'x';
    const int ended = endCode([&] {
        // With records of one byte this is offset 100, well past the limit of 8. A seek error is
        // passed on instead of being hidden by the write.
        platform::Result r = file.seek(100);
        return r ? r : file.write(std::span<const uint8_t>(&byte, 1));
    });
    // Restored before the checks, since the limit covers every file the process writes, including
    // a test report.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(ended, platform::result::DiskFull);
    const kit::Screen& s = lastSnapshot();
    EXPECT_EQ(windowLine(s, 2), "Disk write error, disk is full");
    EXPECT_EQ(windowLine(s, 3), path);
    file.close();
}

TEST_F(FileErrorFilesTest, LockedFileWaitsOneSecondOnRAndRetries) {
    LockHolder holder(path);
    ASSERT_TRUE(holder.held());
    ui::session().abortAvailable = true;
    // While the window waits for its key the other process lets the file go.
    onSnapshot = [&] { holder.release(); };
    // Taken before the first open, so the difference includes the wait that R causes in the locked
    // group.
    const int64_t before = backend.nowMs();
    platform::RecordFile file;
    int opens = 0;
    type({kSnapshot, kit::charKey('r')});
    ui::retry([&] {
        ++opens;
        return file.open(path, 1, platform::kReadDenyNone);
    });
    EXPECT_TRUE(file.isOpen());
    // The snapshot runs before R is read, so the lock is gone by the second open and one retry is
    // enough.
    EXPECT_EQ(opens, 2);
    EXPECT_GE(backend.nowMs() - before, 1000);
    EXPECT_EQ(windowLine(lastSnapshot(), 2), "Network has locked file");
    EXPECT_EQ(windowLine(lastSnapshot(), 10), "<A> to abort to main menu");
}

TEST_F(FileErrorFilesTest, LockedFileAbortsOnAAfterTheAbortHookAndEndsWith32OnEsc) {
    LockHolder holder(path);
    ASSERT_TRUE(holder.held());
    ui::session().abortAvailable = true;
    platform::RecordFile file;
    // The holder keeps its lock through the whole test, so this operation fails for both the A and
    // the Esc part.
    auto open = [&] { return file.open(path, 1, platform::kReadDenyNone); };

    bool hookRan = false;
    type({kit::charKey('a')});
    {
        ui::AbortHookScope scope([&] { hookRan = true; });
        // The exception leaves the inner scope as well, so the hook's flag is checked once that
        // scope has ended.
        EXPECT_THROW(ui::retry(open), ui::AbortToMainMenu);
    }
    EXPECT_TRUE(hookRan);

    type({Esc});
    EXPECT_EQ(endCode(open), 32);
}

TEST_F(FileErrorFilesTest, AResultAfterALockedOpenIsTreatedAsLocked) {
    LockHolder holder(path);
    ASSERT_TRUE(holder.held());
    platform::RecordFile file;
    // This failed open is what makes the difference: it leaves the locked state behind that the
    // handler consults below.
    ASSERT_EQ(file.open(path, 1, platform::kReadDenyNone), platform::kLocked);
    // A caller that passes the plain access-denied result still gets the locked case.
    type({kSnapshot, Esc});
    try {
        // Taken alone, 5 is the ReadOnly case. After the locked open it shows the locked window
        // and ends with 32.
        ui::fileErrorHandler(5);
        FAIL() << "returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 32);
    }
    EXPECT_EQ(windowLine(lastSnapshot(), 2), "Network has locked file");
}

// Runs without the fixture, so the exception is ui::ProgramEnd itself. The code 0xFFFF must arrive
// in full, not cut to a byte.
TEST(ProgramEndTest, EndProgramThrowsItsCodeForTheRunToEnd) {
    try {
        ui::endProgram(0xFFFF);
    } catch (const ui::ProgramEnd& ending) {
        EXPECT_EQ(ending.code, 0xFFFF);
        return;
    }
    FAIL() << "returned";
}

TEST(ProgramEndTest, AbortHookRunsOnceEvenWhenItAbortsItself) {
    int runs = 0;
    // The hook is taken out before it is called. The call inside it therefore finds none and
    // throws at once, and that exception passes through the outer call; otherwise the two would
    // call each other without end.
    ui::setAbortHook([&] {
        ++runs;
        ui::abortToMainMenu();  // a failure inside the hook aborts again: the hook is gone
    });
    EXPECT_THROW(ui::abortToMainMenu(), ui::AbortToMainMenu);
    EXPECT_EQ(runs, 1);
    // The hook is not put back after the abort, so a later abort would run nothing.
    EXPECT_FALSE(static_cast<bool>(ui::abortHook()));
}

}  // namespace
