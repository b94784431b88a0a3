// The default PRN through a real spooler: a private cupsd on a socket of a temporary directory,
// with a queue whose backend appends each job to a file. Runs only where cupsd and lp are
// installed; skipped (with a message saying so) elsewhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "output/schedule_print.h"
#include "records/journal_record.h"
#include "output_fixture.h"

// Handed to each program started here, so that cupsd, lpadmin and the rest see the variables set
// with setenv below.
extern char** environ;

using namespace outputtest;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";

// Looks in each directory of PATH in turn. With "/usr/bin:/bin" the first colon is at 8, so the
// second piece starts at 9 and ends at the length, 13; start then becomes 14 and the loop ends.
// The last piece has no colon after it, which is why end falls back to the length.
bool onPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // any program is started that reads it.
    std::ofstream(path) << text;
}

// Runs a program to its end with stdout and stderr to the log; its exit status, or -1.
int run(const std::vector<std::string>& args, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions are carried out in the order they were added: descriptor 1 must be on the log
    // before 2 is made a copy of it. O_APPEND keeps the output of repeated runs, and of cupsd
    // itself, in one log without overwriting.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which must stay alive and unchanged until the spawn
    // has returned. The list has to end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return the error number itself and do not report through errno.
    if (error != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Asks every 50 ms and once more after the deadline, so the condition is asked at least once even
// with a timeout of 0. A condition that itself takes long is not cut short, and the timeout can be
// overrun by that much.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// Owns the cupsd process and the two environment variables that lead lp and lpadmin to it. The
// destructor stops the server and clears the variables, so a test that leaves early through a
// failed assertion does not leave either behind.
class PrivateCups {
public:
    explicit PrivateCups(const std::filesystem::path& dir) : dir_(dir) {}
    ~PrivateCups() { stop(); }

    const std::filesystem::path& jobFile() const { return jobFile_; }
    const std::filesystem::path& log() const { return log_; }

    // Starts cupsd and makes the queue "terva"; false with the reason in why.
    bool start(std::string& why) {
        namespace fs = std::filesystem;
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend", "bin/daemon", "bin/filter"})
            fs::create_directories(dir_ / sub);
        // The modes are set outright because those of create_directories depend on the umask.
        fs::permissions(dir_ / "tmp", fs::perms::all);
        fs::permissions(dir_ / "spool", fs::perms::all);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        socket_ = dir_ / "cups.sock";
        jobFile_ = dir_ / "job.txt";
        log_ = dir_ / "log" / "run.log";
        // The server listens on the socket file alone and opens no network port. The policy asks
        // for no authentication, so lpadmin can make the queue without a password.
        writeText(dir_ / "cupsd.conf", "Listen " + socket_.string() +
                                           "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        const std::string root = dir_.string();
        // All working paths lie under dir_, so the system's own queues, spool and logs are not
        // touched. ServerBin points there too, which is why the backend and cups-exec have to be
        // put in place below.
        writeText(dir_ / "cups-files.conf", "ServerRoot " + root + "\nServerBin " + root + "/bin\nRequestRoot " + root +
                                                "/spool\nTempDir " + root + "/tmp\nCacheDir " + root + "/cache\nStateDir " +
                                                root + "/state\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                                                "/log/access_log\nPageLog " + root + "/log/page_log\n");
        // The backend appends the job and notes the options lp passed.
        const fs::path backend = dir_ / "bin" / "backend" / "tervafile";
        // Called without arguments, a backend lists its devices. For a job the fifth argument
        // holds the options, and the sixth, when present, the file to print; otherwise the job
        // comes on standard input. The options are written before the job, so once the job's text
        // is seen, the options file is there to be read.
        writeText(backend,
                  "#!/bin/sh\n"
                  "[ $# -eq 0 ] && { echo 'file tervafile \"Unknown\" \"Job to a file\"'; exit 0; }\n"
                  "out=${DEVICE_URI#tervafile:}\n"
                  "echo \"$5\" >> \"$out.options\"\n"
                  "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
        fs::permissions(backend, fs::perms::owner_all);
        fs::create_symlink(kCupsExec, dir_ / "bin" / "daemon" / "cups-exec");

        // Set before lpadmin runs and kept until stop, since the lp started by the code under test
        // finds the private server through it.
        setenv("CUPS_SERVER", socket_.c_str(), 1);
        // With -f cupsd stays in the foreground, so pid_ remains the server's own process and stop
        // can signal it and wait for it.
        std::vector<std::string> args = {kCupsd, "-f", "-c", (dir_ / "cupsd.conf").string(), "-s",
                                         (dir_ / "cups-files.conf").string()};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int error = posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            // After a failed spawn the pid is not usable; -1 keeps stop from signalling anything.
            pid_ = -1;
            why = "cupsd could not be started";
            return false;
        }
        // lpstat -r answers 0 also while the scheduler is still starting ("not running"), so the
        // queue is asked for until the scheduler takes it.
        if (!waitUntil([&] { return run({"lpadmin", "-p", "terva", "-v", "tervafile:" + jobFile_.string(), "-E"}, log_) == 0; },
                       15000)) {
            why = "lpadmin could not make the queue: the private cupsd did not answer";
            return false;
        }
        // Makes the new queue the default for an lp whose arguments name no destination.
        setenv("LPDEST", "terva", 1);
        return true;
    }

    // Can be called again, or after a failed start: the variables are cleared in either case, and
    // a pid_ of -1 ends it there.
    void stop() {
        unsetenv("CUPS_SERVER");
        unsetenv("LPDEST");
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // With WNOHANG waitpid answers 0 while the server runs and its pid once it has ended,
        // which also reaps it. waitUntil does not ask again after that. A server still there after
        // five seconds is killed and then waited for without a limit.
        if (!waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 5000)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

private:
    std::filesystem::path dir_, socket_, jobFile_, log_;
    pid_t pid_ = -1;
};

class CupsSpooler : public OutputFixture {};

}  // namespace

TEST_F(CupsSpooler, AWideScheduleArrivesAsAJobHoldingThePageInLandscapeWithoutTheSetUpText) {
    if (access(kCupsd, X_OK) != 0 || !onPath("lp") || !onPath("lpadmin") || !onPath("lpstat") ||
        access(kCupsExec, X_OK) != 0)
        GTEST_SKIP() << "CUPS is not installed (cupsd, lp, lpadmin, lpstat): the real spooler path is not tested";
    // Local to the test body, so the server is stopped before the fixture's TearDown runs.
    PrivateCups cups(dir / "cups");
    std::string why;
    if (!cups.start(why)) FAIL() << why << "\n" << readText(cups.log()) << readText(dir / "cups" / "log" / "error_log");

    unsetenv("TERVA_PRN");  // the default PRN: the spooler
    files::business().widePrint = 1;
    files::business().printerSetup = "\x1b&l1O";
    type({'Y', Esc});
    output::printSchedule(false, steps);

    // The backend appends while this waits, so the file's existence alone does not show that the
    // page is in it. The form feed is waited for as well, and the text is read afresh afterwards.
    const bool arrived = waitUntil(
        [&] { return std::filesystem::exists(cups.jobFile()) && readText(cups.jobFile()).find("\f") != std::string::npos; },
        10000);
    ASSERT_TRUE(arrived) << readText(dir / "cups" / "log" / "error_log");
    const std::string job = readText(cups.jobFile());
    EXPECT_NE(job.find("Harbour Street"), std::string::npos);
    EXPECT_NE(job.find("\u2502Anna         Berg            \u250208:00a - 04:00p\u2502"), std::string::npos);
    // The setup text set above begins with an escape character; none may reach the spooler.
    EXPECT_EQ(job.find("\x1b"), std::string::npos);
    const std::string options = readText(cups.jobFile().string() + ".options");
    EXPECT_NE(options.find("landscape"), std::string::npos) << options;
    EXPECT_NE(options.find("cpi=15"), std::string::npos) << options;
    EXPECT_EQ(std::filesystem::file_size(file("TERVA.JNL")), 3 * records::kJournalRecordSize);
}
