// Fatal endings of a real process: SIGTERM (and a closed terminal's SIGHUP) while the program
// waits for a key write the report and TERVA.CRS holding the location in memory, and the
// process status stays 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "records/location_record.h"
#include "terminal/headless_backend.h"
#include "program_harness.h"
#include "shell/exit_report.h"
#include "shell/fatal_endings.h"
#include "shell/program.h"

using namespace shell_test;

namespace {

// What the parent keeps of a started child. The pid stays -1 when the pipe or the fork fails,
// which the callers test before they wait or send a signal. readyPipe is the read end, and the
// caller closes it.
struct ChildRun {
    pid_t pid = -1;
    int readyPipe = -1;
    std::filesystem::path output;
};

// Forks a child that runs the program headless with the fatal endings installed, its standard
// output going to a file. The child writes one byte to the pipe once the program waits for a key.
ChildRun startChild(const std::filesystem::path& directory) {
    ChildRun child;
    child.output = directory / "stdout.txt";
    int fds[2];
    if (pipe(fds) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        close(fds[0]);
        // The exit report goes to standard output. Sending that to a file lets the parent read it
        // after the child has ended.
        FILE* out = freopen(child.output.c_str(), "w", stdout);
        if (!out) _exit(3);
        // Installed before the program starts and before the watcher thread exists, so the
        // handlers are in place when the parent learns that the child is ready.
        shell::installFatalEndings();
        // Static, so the watcher's lambda can use it without capturing it, and so it stays alive
        // for the detached thread.
        static kit::HeadlessBackend backend;
        backend.setIdleLimitMs(60000);
        // Renames the location (Options, "Change location name") without saving, then reports.
        std::thread watcher([fd = fds[1]] {
            // Waits for the text and then for the program to be idle, so that keys are not typed
            // into a screen still being drawn. Each wait gives up after 10 seconds and answers
            // false.
            auto typeWhenShown = [](std::string_view text, std::initializer_list<kit::KeyWord> keys) {
                if (!backend.waitForText(text, 10000) || !backend.waitUntilIdle(10000)) return false;
                backend.type(keys);
                return true;
            };
            namespace key = kit::key;
            // The && chain stops at the first step that fails, so no key goes to a screen it was
            // not meant for.
            bool ok = typeWhenShown("Crash test store", {kit::charKey('O')}) &&
                      typeWhenShown("Change location name", {kit::charKey('L')}) &&
                      typeWhenShown("Description: ", {key::Ctrl('Y')});
            if (ok) {
                backend.typeText("Renamed in memory");
                backend.type(key::Enter);
                ok = typeWhenShown("Starting date: ", {key::Enter}) && backend.waitForText("Renamed in memory", 10000) &&
                     backend.waitUntilIdle(10000);
            }
            // A failed step is reported as 0 instead of being kept silent. The parent then fails
            // at once and does not wait for a byte that never comes.
            char ready = ok ? 1 : 0;
            (void)!write(fd, &ready, 1);
        });
        // Nobody joins the thread: the child is expected to end by a signal while runProgram is
        // still running on the main thread.
        watcher.detach();
        shell::ProgramArgs args;
        args.programPath = "tervalonplan";
        args.location = "STORE";
        shell::runProgram(args, backend);
        // Status 4 tells this case from the 3 of a failed redirection and from the 0 of a handled
        // signal. _exit skips the exit handlers inherited from the test process.
        _exit(4);  // the program cannot end by itself without keys
    }
    // The parent gives up its write end. If it stayed open, a child that died early would leave
    // waitReady blocked, since the read would never see the end of the pipe.
    close(fds[1]);
    child.readyPipe = fds[0];
    return child;
}

// True only when the byte 1 arrives, meaning the rename is in memory and the program is idle. A 0
// from the watcher and a pipe closed without a byte both give false.
bool waitReady(const ChildRun& child) {
    char ready = 0;
    return read(child.readyPipe, &ready, 1) == 1 && ready == 1;
}

// The parameter is the signal number, used both for sending and for the expected error code.
class CrashEnding : public ::testing::TestWithParam<int> {};

TEST_P(CrashEnding, WritesTheReportAndTheLocationInMemoryAndEndsWithStatusZero) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    records::LocationRecord store = records::newLocationRecord();
    // The watcher waits for this name as the sign that the location has loaded, so the two texts
    // must stay the same.
    store.locationName = "Crash test store";
    store.weekStartDate = 44996;  // a Monday
    records::LocationBytes bytes = records::encodeLocationRecord(store);
    writeBytes(dir / "STORE.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));

    ChildRun child = startChild(dir.path());
    ASSERT_GT(child.pid, 0);
    // The signal must not go out before this. An earlier one could end the program while the old
    // name is still in memory.
    ASSERT_TRUE(waitReady(child));
    kill(child.pid, GetParam());
    int status = -1;
    // Waiting for the end comes before any file is read, so the report and the crash file are
    // complete by then.
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    close(child.readyPipe);
    // The child must end by a normal exit, not be killed by the signal itself. Only then does the
    // status below mean anything.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<uint8_t> report = readBytes(child.output);
    std::string text(report.begin(), report.end());
    // The code is 128 plus the signal number, so SIGTERM (15) gives 143. The address varies from
    // run to run, so only the start of the text is compared; rfind from position 0 matches nowhere
    // else.
    std::string head = "Error code is " + std::to_string(128 + GetParam()) + " at address ";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find("Please include the above information if you wish assistance.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Crash information saved in TERVA.CRS\n"), std::string::npos) << text;

    // The crash file holds the renamed location; the file on disk was never saved.
    std::vector<uint8_t> crash = readBytes(dir / "TERVA.CRS");
    ASSERT_EQ(crash.size(), records::kLocationRecordSize);
    // Only the name differs from the stored location, so the comparison also shows that nothing
    // else in the record was disturbed.
    records::LocationRecord renamed = store;
    renamed.locationName = "Renamed in memory";
    records::LocationBytes expected = records::encodeLocationRecord(renamed);
    EXPECT_EQ(crash, std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(CrashEndingPipe, SigpipeIsIgnoredAndTheProgramRunsOn) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    records::LocationRecord store = records::newLocationRecord();
    store.locationName = "Crash test store";
    store.weekStartDate = 44996;  // a Monday
    records::LocationBytes bytes = records::encodeLocationRecord(store);
    writeBytes(dir / "STORE.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ChildRun child = startChild(dir.path());
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(waitReady(child));
    kill(child.pid, SIGPIPE);  // a printer command that went away: not an ending
    // Gives SIGPIPE time to take effect before SIGTERM follows. Sent together, the two could be
    // handled in either order.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child.pid, SIGTERM);
    int status = -1;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    close(child.readyPipe);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    std::vector<uint8_t> report = readBytes(child.output);
    std::string text(report.begin(), report.end());
    // The code has to be SIGTERM's 143. An ending caused by SIGPIPE (13) would report 141 instead.
    EXPECT_EQ(text.rfind("Error code is " + std::to_string(128 + SIGTERM) + " at address ", 0), 0u) << text;
}

// Each signal gets its own child. The list mixes requests to stop, faults such as SIGSEGV, and
// signals such as SIGUSR1 whose default action would end the process without a report.
INSTANTIATE_TEST_SUITE_P(Signals, CrashEnding, ::testing::Values(SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGINT,
                                                                   SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM));

}  // namespace

TEST(ExitReport, AddressIsTwoGroupsOfFourHexDigits) {
    // The upper 16 bits form the first group and the lower 16 the second, each padded with zeros:
    // 12ABCDh becomes 0012:ABCD.
    for (auto [address, text] : {std::pair{0x0012ABCDu, "0012:ABCD"}, std::pair{0u, "0000:0000"}}) {
        shell::ReportBuffer out;
        out.appendAddress(address);
        EXPECT_EQ(out.str(), text);
    }
}

TEST(ExitReport, TextsOfEachKindOfEnding) {
    // Code 0 gives no text, and 254 and 255 have sentences of their own without an address. The
    // other codes here use the general form, where 20304h is split into 0002:0304.
    struct Case {
        int code;
        uint32_t address;
        const char* head;
    } cases[] = {
        {0, 0, ""},
        {254, 0, "Already running a copy of Tervalonplan.......Type EXIT to return to it"},
        {255, 0, "Cannot find business file....Abnormal abort"},
        {166, 0x10, "Error code is 166 at address 0000:0010\nPlease include the above information if you wish assistance.\n"},
        {1282, 0x20304, "Error code is 1282 at address 0002:0304\nPlease include the above information if you wish assistance.\n"},
    };
    for (const Case& c : cases) {
        shell::ReportBuffer out;
        shell::buildReportHead(out, c.code, c.address);
        EXPECT_EQ(out.str(), c.head) << c.code;
    }
    shell::ReportBuffer saved, failed;
    shell::buildReportTail(saved, shell::CrashSave::Saved);
    shell::buildReportTail(failed, shell::CrashSave::Failed);
    EXPECT_EQ(saved.str(), "Crash information saved in TERVA.CRS\nConsult your manual for information on this file\n");
    EXPECT_EQ(failed.str(), "Warning: Could not save crash information!\n");
}

TEST(ExitReport, CrashFileThatCannotBeWrittenIsReported) {
    TempDirectory dir;
    // A directory of that name cannot be opened as a file for writing, which makes the save fail
    // whatever rights the test runs with.
    std::filesystem::create_directory(dir / "TERVA.CRS");  // a directory where the file should go
    // The record has its full size, so its length cannot be the reason for the failure.
    std::vector<uint8_t> record(records::kLocationRecordSize, 7);
    EXPECT_EQ(shell::writeCrashFile(record), shell::CrashSave::Failed);
}
