// A program on a pseudo-terminal of its own, everything it writes collected: for what a
// terminal is told (modes asked for and given back), which tmux does not pass on. The test
// plays the terminal: it types, and answers the program's queries itself.
//
//   e2e::PtySession demo(TERVA_BINARY_DIR "/kitdemo", "xterm-256color");
//   ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

class PtySession {
public:
    PtySession(const std::string& program, const char* term,
               const std::vector<std::pair<std::string, std::string>>& environment = {})
        : PtySession(std::vector<std::string>{program}, term, environment, {}) {}

    // argv[0] is the program; it runs in directory (empty: the test's own).
    PtySession(const std::vector<std::string>& argv, const char* term,
               const std::vector<std::pair<std::string, std::string>>& environment, const std::string& directory) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        std::string slave = ptsname(master_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            int fd = open(slave.c_str(), O_RDWR);
            if (fd < 0) _exit(127);
            winsize size{};
            size.ws_row = 25;
            size.ws_col = 80;
            ioctl(fd, TIOCSWINSZ, &size);
            for (int std : {0, 1, 2}) dup2(fd, std);
            setenv("TERM", term, 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~PtySession() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool started() const { return master_ >= 0 && pid_ > 0; }
    void type(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    bool signal(int number) { return pid_ > 0 && kill(pid_, number) == 0; }
    // Reads until text has been written (at or after offset from in the output: true) or the
    // program ended or timeoutMs passed.
    bool readUntil(std::string_view text, int timeoutMs = 5000, size_t from = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (output_.find(text, from) == std::string::npos) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;  // the program ended
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Reads whatever comes until the program ends (or timeoutMs passes).
    void readToEnd(int timeoutMs = 5000) { readUntil(std::string(1, '\0') + "never written", timeoutMs); }
    const std::string& output() const { return output_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

}  // namespace e2e
