// Runs a program in a tmux window of its own, types at it through tmux send-keys and reads
// its screen with capture-pane, so that end-to-end tests meet the terminal back-end as a
// user does. Every session has its own tmux server (tmux -L), so a user's tmux is never
// touched, and the server is killed when the session object goes.
//
//   e2e::TmuxSession tmux({TERVA_BINARY_DIR "/kitdemo"});
//   ASSERT_TRUE(tmux.started()) << tmux.error();
//   tmux.sendKeys({"M-x"});
//   EXPECT_TRUE(tmux.waitForText("Key: 2D00")) << tmux.dump();
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

struct CommandResult {
    int status = -1;     // exit status, -1 when it could not run or was killed
    std::string output;  // standard output and error together
};

// Runs a program (no shell) with standard input from /dev/null and waits for it.
inline CommandResult runCommand(const std::vector<std::string>& argv) {
    CommandResult result;
    if (argv.empty()) return result;
    int out[2];
    if (pipe(out) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    if (pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        unsetenv("TMUX");  // a test run from inside tmux still starts servers of its own
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (;;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A word quoted for sh.
inline std::string shellQuote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

inline bool terminfoEntryExists(const std::string& name) {
    if (name.empty()) return false;
    char first = name[0];
    char hexDir[3];
    std::snprintf(hexDir, sizeof hexDir, "%02x", static_cast<unsigned char>(first));
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"}) {
        for (const std::string& sub : {std::string(1, first), std::string(hexDir)}) {
            struct stat info {};
            if (stat((std::string(dir) + "/" + sub + "/" + name).c_str(), &info) == 0) return true;
        }
    }
    return false;
}

class TmuxSession {
public:
    struct Options {
        int cols = 80;
        int rows = 25;
        std::string workingDirectory;                              // empty: the test's own
        std::vector<std::pair<std::string, std::string>> environment;  // extra variables
        std::string term;  // TERM inside; empty: tmux-256color, else screen where it is missing
        std::vector<std::string> config;  // more lines for the server's configuration
    };

    static bool tmuxAvailable() { return runCommand({"tmux", "-V"}).status == 0; }

    explicit TmuxSession(const std::vector<std::string>& command) : TmuxSession(command, Options{}) {}

    TmuxSession(const std::vector<std::string>& command, const Options& options) {
        static std::atomic<int> counter{0};
        socket_ = "terva-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        char dirTemplate[] = "/tmp/terva-tmux-XXXXXX";
        if (!mkdtemp(dirTemplate)) {
            error_ = "cannot make a temporary directory";
            return;
        }
        dir_ = dirTemplate;
        std::string term = options.term;
        if (term.empty()) term = terminfoEntryExists("tmux-256color") ? "tmux-256color" : "screen";
        {
            std::ofstream conf(dir_ + "/tmux.conf");
            conf << "set -g default-terminal '" << term << "'\n"
                 << "set -g status off\n"
                 << "set -g default-size " << options.cols << "x" << options.rows << "\n"
                 << "set -g history-limit 100\n"
                 << "set -g escape-time 0\n";
            for (const std::string& line : options.config) conf << line << "\n";
        }
        std::string line;
        for (const std::string& word : command) line += (line.empty() ? "" : " ") + shellQuote(word);
        // The shell stays after the program so that the screen it leaves can be read.
        line += "; echo \"[exited $?]\"; exec sleep 3600";
        std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", dir_ + "/tmux.conf", "new-session", "-d",
                                         "-s", "e2e", "-x", std::to_string(options.cols), "-y",
                                         std::to_string(options.rows)};
        if (!options.workingDirectory.empty()) {
            argv.push_back("-c");
            argv.push_back(options.workingDirectory);
        }
        std::vector<std::pair<std::string, std::string>> environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        environment.insert(environment.end(), options.environment.begin(), options.environment.end());
        for (const auto& [name, value] : environment) {
            argv.push_back("-e");
            argv.push_back(name + "=" + value);
        }
        argv.push_back(line);
        CommandResult started = runCommand(argv);
        if (started.status != 0) {
            error_ = "tmux new-session failed: " + started.output;
            return;
        }
        started_ = true;
    }

    ~TmuxSession() {
        if (started_) runCommand({"tmux", "-L", socket_, "kill-server"});
        if (!dir_.empty()) {
            std::remove((dir_ + "/tmux.conf").c_str());
            rmdir(dir_.c_str());
        }
    }

    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // tmux key names: "Up", "M-x", "F10", "BTab", "C-j", "Enter", "Escape", "C-PageUp" ...
    bool sendKeys(std::initializer_list<std::string_view> keys) {
        std::vector<std::string> argv = tmux({"send-keys", "-t", "e2e"});
        for (std::string_view k : keys) argv.emplace_back(k);
        return runCommand(argv).status == 0;
    }
    // Text typed as it is (UTF-8).
    bool sendText(std::string_view text) {
        std::vector<std::string> argv = tmux({"send-keys", "-t", "e2e", "-l"});
        argv.emplace_back(text);
        return runCommand(argv).status == 0;
    }
    // Raw bytes, as a terminal would send them.
    bool sendBytes(std::string_view bytes) {
        std::vector<std::string> argv = tmux({"send-keys", "-t", "e2e", "-H"});
        char hex[3];
        for (char b : bytes) {
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(b));
            argv.emplace_back(hex);
        }
        return runCommand(argv).status == 0;
    }
    // Text pasted as a terminal pastes it: between the bracketed-paste markers where the
    // program asked for them, as plain typing where it did not.
    bool pasteText(std::string_view text) {
        std::vector<std::string> set = tmux({"set-buffer", "-b", "e2e-paste", "--"});
        set.emplace_back(text);
        if (runCommand(set).status != 0) return false;
        return runCommand(tmux({"paste-buffer", "-p", "-d", "-b", "e2e-paste", "-t", "e2e"})).status == 0;
    }
    bool resize(int cols, int rows) {
        return runCommand(tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)}))
                   .status == 0;
    }

    // The screen as text, one string per row (UTF-8, trailing blanks cut).
    std::vector<std::string> lines() {
        std::vector<std::string> rows;
        std::istringstream text(runCommand(tmux({"capture-pane", "-p", "-t", "e2e"})).output);
        for (std::string row; std::getline(text, row);) rows.push_back(row);
        return rows;
    }
    std::string screen() {
        std::string all;
        for (const std::string& row : lines()) all += row + "\n";
        return all;
    }
    // Row n (1-based), empty beyond the screen.
    std::string row(int n) {
        std::vector<std::string> rows = lines();
        return n >= 1 && n <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n - 1)] : std::string();
    }
    // The screen with its attributes as SGR escape sequences (capture-pane -e).
    std::string screenWithAttributes() { return runCommand(tmux({"capture-pane", "-p", "-e", "-t", "e2e"})).output; }

    bool waitForText(std::string_view text, int timeoutMs = 5000) {
        return waitUntil([&] { return screen().find(text) != std::string::npos; }, timeoutMs);
    }
    bool waitForRowText(int n, std::string_view text, int timeoutMs = 5000) {
        return waitUntil([&] { return row(n).find(text) != std::string::npos; }, timeoutMs);
    }
    // Waits until the program has ended; its exit status, -1 when it did not end in time.
    int waitForExit(int timeoutMs = 5000) {
        int status = -1;
        waitUntil(
            [&] {
                std::string text = screen();
                size_t at = text.rfind("[exited ");
                if (at == std::string::npos) return false;
                status = std::atoi(text.c_str() + at + 8);
                return true;
            },
            timeoutMs);
        return status;
    }

    // The processes the pane's shell started: the program under test.
    std::vector<int> programPids() {
        std::vector<int> pids;
        CommandResult shell = runCommand(tmux({"display-message", "-p", "-t", "e2e", "#{pane_pid}"}));
        int shellPid = std::atoi(shell.output.c_str());
        if (shell.status != 0 || shellPid <= 0) return pids;
        std::ifstream children("/proc/" + std::to_string(shellPid) + "/task/" + std::to_string(shellPid) + "/children");
        for (int pid; children >> pid;) pids.push_back(pid);
        return pids;
    }
    // Sends a signal to the program under test (a closed window's SIGHUP, a crash's SIGSEGV).
    bool signalProgram(int signalNumber) {
        std::vector<int> pids = programPids();
        for (int pid : pids) kill(pid, signalNumber);
        return !pids.empty();
    }

    // The screen, for failure messages.
    std::string dump() { return "---- screen ----\n" + screen() + "----------------"; }

private:
    std::vector<std::string> tmux(std::initializer_list<std::string> args) const {
        std::vector<std::string> argv = {"tmux", "-L", socket_};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    template <typename Condition>
    static bool waitUntil(Condition condition, int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }

    std::string socket_;
    std::string dir_;
    std::string error_;
    bool started_ = false;
};

}  // namespace e2e
