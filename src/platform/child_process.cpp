/*
 * Runs a child program in the foreground and answers small questions about the running process.
 * runChild() polls instead of blocking in waitpid(), because the child's working directory can be
 * read from /proc only while the child exists. Around the child's life it ignores the keyboard's
 * interrupt signals and afterwards takes the terminal back. The failure to start, a lost child, an
 * exit status and a signal all end up in the one result number.
 */
#include "platform/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

extern char** environ;

namespace platform {

namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string readLink(const std::string& link) {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink() cuts a long target without an error, so a completely filled buffer counts as cut
    // off and gives an empty result.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<size_t>(n));
    // A directory removed meanwhile reads as "/path (deleted)": not a place to go back to.
    if (buffer.front() != '/' || buffer.ends_with(" (deleted)")) return {};
    return buffer;
}

void sleepMs(int ms) {
    timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
    // nanosleep() writes the remaining time back into wait, so after a signal only the rest is
    // slept.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// SIGINT and SIGQUIT ignored for as long as it lives, as system() does while its child runs.
class InterruptsIgnored {
public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // The previous actions are kept, so the destructor restores whatever was set before and
        // not simply the defaults.
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    struct sigaction interrupt_ {}, quit_ {};
};

// An interactive shell puts its jobs in groups of their own and hands the terminal to them;
// should it end without handing it back, this process would be stopped at its next read.
void takeForegroundBack(bool wasForeground) {
    if (!wasForeground || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
    sigset_t block, previous;
    sigemptyset(&block);
    // tcsetpgrp() called from a background group raises SIGTTOU, which by default stops the
    // process. Blocking it lets the call go through.
    sigaddset(&block, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &block, &previous);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

ChildRun runChild(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  int pollMs) {
    ChildRun run;
    std::vector<char*> args, env;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // Programs expect an argv[0], so an empty argument list gets the path in its place.
    if (args.empty()) args.push_back(const_cast<char*>(path.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    // Has to be found out before the child starts, as the child may change the foreground group.
    // It is false when standard input is no terminal or this process runs in the background.
    const bool wasForeground = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
    InterruptsIgnored ignored;

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    // Ignored signals stay ignored in a spawned program. Without this reset the child would
    // inherit the SIG_IGN set just above and Ctrl-C would not reach it.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // A bare name (a COMSPEC of "sh") is looked for along PATH.
    int error = path.find('/') == std::string::npos
                    ? posix_spawnp(&pid, path.c_str(), nullptr, &attributes, args.data(), env.data())
                    : posix_spawn(&pid, path.c_str(), nullptr, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        // A missing program (ENOENT, 2) gives 258, which no exit status can be.
        run.result = kNotStarted + error;
        return run;
    }

    const std::string cwdLink = "/proc/" + std::to_string(pid) + "/cwd";
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // An interrupted wait goes on polling. With any other error the child's status is lost,
        // and -1 marks that for the result below.
        if (done < 0 && errno != EINTR) {
            status = -1;
            break;
        }
        // A link that cannot be read leaves the last directory seen in place, as happens when the
        // child has just ended.
        if (std::string seen = readLink(cwdLink); !seen.empty()) run.lastDirectory = withSlash(seen);
        sleepMs(pollMs);
    }
    takeForegroundBack(wasForeground);
    if (status == -1) run.result = kNotStarted + ECHILD;
    else if (WIFEXITED(status)) run.result = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) run.result = 128 + WTERMSIG(status);
    else run.result = 0;
    return run;
}

std::vector<std::string> environmentStrings() {
    std::vector<std::string> strings;
    for (char** e = environ; e && *e; ++e) strings.emplace_back(*e);
    return strings;
}

std::string executableDirectory() {
    std::string self = readLink("/proc/self/exe");
    size_t slash = self.rfind('/');
    if (slash == std::string::npos) return {};
    // The slash is kept: "/usr/bin/tool" gives "/usr/bin/".
    return self.substr(0, slash + 1);
}

bool changeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool isRunnableFile(const std::string& path) {
    struct stat st {};
    // Directories can carry execute permission too, hence the test for a regular file.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace platform
