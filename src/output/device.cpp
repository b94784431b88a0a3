#include "output/device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "base/cp437.h"
#include "platform/directory.h"

extern char** environ;

namespace output {

namespace {
constexpr std::array<std::string_view, 7> kDeviceNames = {"PRN", "lpt1", "lpt2", "lpt3", "com1", "com2", "com3"};

uint8_t knownDevice(uint8_t device) { return device < kDeviceNames.size() ? device : 0; }

platform::Result fromErrno(int error) { return platform::resultFromErrno(error, false); }

// CP437 text as UTF-8 for a file or the spooler; control bytes (the form feed, the escape of a
// set-up sequence) stay controls instead of becoming the PC's glyphs for them.
std::string printableUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 2);
    for (char c : cp437) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) out += c;
        else kit::appendUtf8(out, kit::cp437ToUnicode(byte));
    }
    return out;
}

// A write to a command that has gone away must come back as an error, not end the program.
class SigpipeIgnored {
public:
    SigpipeIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~SigpipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

private:
    struct sigaction saved_ {};
};
}  // namespace

std::string_view deviceName(uint8_t device) { return kDeviceNames[knownDevice(device)]; }

std::string deviceVariable(uint8_t device) {
    std::string name = "TERVA_";
    for (char c : deviceName(device)) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

std::vector<std::string> splitWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    for (char c : command) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> spoolerArguments(PageWidth width) {
    // Plain text prints at 10 characters per inch on portrait paper, about 80 columns: a
    // normal page (87) needs 12 to the inch, a wide one (143) landscape at 15 (about 150 on
    // Letter, 165 on A4). 8 lines to the inch keeps a week's blocks on fewer sheets.
    if (width == PageWidth::Wide) return {"-o", "landscape", "-o", "cpi=15", "-o", "lpi=8"};
    return {"-o", "cpi=12", "-o", "lpi=8"};
}

Destination destinationOf(uint8_t device, PageWidth width, const EnvLookup& env) {
    device = knownDevice(device);
    std::optional<std::string> setting = env ? env(deviceVariable(device)) : platform::getEnv(deviceVariable(device));
    Destination destination;
    if (setting && !setting->empty()) {
        if ((*setting)[0] == '|') {
            destination.kind = Destination::Kind::Command;
            destination.argv = splitWords(std::string_view(*setting).substr(1));
        } else {
            destination.kind = Destination::Kind::File;
            destination.path = *setting;
        }
        return destination;
    }
    if (device == 0) {
        destination.kind = Destination::Kind::Command;
        destination.spooler = true;
        destination.argv = {"lp", "-s", "-t", "Tervalonplan"};
        for (std::string& option : spoolerArguments(width)) destination.argv.push_back(std::move(option));
        return destination;
    }
    destination.kind = Destination::Kind::Device;
    destination.path = device <= 3 ? "/dev/lp" + std::to_string(device - 1) : "/dev/ttyS" + std::to_string(device - 4);
    return destination;
}

OutputChannel::~OutputChannel() { close(); }

OutputChannel::OutputChannel(OutputChannel&& other) noexcept { *this = std::move(other); }

OutputChannel& OutputChannel::operator=(OutputChannel&& other) noexcept {
    if (this == &other) return *this;
    close();
    destination_ = std::move(other.destination_);
    fd_ = std::exchange(other.fd_, -1);
    child_ = std::exchange(other.child_, -1);
    pending_ = std::exchange(other.pending_, false);
    wait_ = std::move(other.wait_);
    commandStopped_ = std::exchange(other.commandStopped_, false);
    ttySaved_ = std::exchange(other.ttySaved_, false);
    savedTermios_ = other.savedTermios_;
    return *this;
}

platform::Result OutputChannel::open(const Destination& destination, CommandWait wait) {
    close();
    destination_ = destination;
    wait_ = std::move(wait);
    commandStopped_ = false;
    switch (destination.kind) {
    case Destination::Kind::File: {
        // A file the program empties (the managers report in the shared data directory) is
        // never reached through a symbolic link or opened as a pipe: someone else's file is
        // not cut through a link planted under its name. A path the user set for printing is
        // appended to as the user named it.
        const int mode = destination.replace ? O_TRUNC | O_NOFOLLOW | O_NONBLOCK : O_APPEND;
        int fd = ::open(destination.path.c_str(), O_WRONLY | O_CREAT | mode | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) return fromErrno(errno);
        struct stat status {};
        if (destination.replace && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(fd);
            return platform::result::AccessDenied;
        }
        if (destination.replace) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        fd_ = fd;
        return platform::result::Ok;
    }
    case Destination::Kind::Device: {
        // Not blocking on the open: a serial line without carrier would hang it.
        int fd = ::open(destination.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return fromErrno(errno);
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        // Raw mode: control codes pass unchanged.
        if (isatty(fd) && tcgetattr(fd, &savedTermios_) == 0) {
            struct termios raw = savedTermios_;
            raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            if (tcsetattr(fd, TCSADRAIN, &raw) == 0) ttySaved_ = true;
        }
        fd_ = fd;
        return platform::result::Ok;
    }
    case Destination::Kind::Command:
        // Started with the first bytes: a print that sends nothing leaves no empty job.
        if (destination.argv.empty()) return platform::result::FileNotFound;
        pending_ = true;
        return platform::result::Ok;
    }
    return platform::result::InvalidFunction;
}

platform::Result OutputChannel::startCommand() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fromErrno(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // What the command says (lp's request id) must not land on the program's screen.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A process group of its own, so that stopping it also ends what it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& word : destination_.argv) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (error != 0) {
        ::close(fds[1]);
        return fromErrno(error);
    }
    // Not blocking: a command that stops reading must not hold the program in a write.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    fd_ = fds[1];
    child_ = pid;
    pending_ = false;
    return platform::result::Ok;
}

platform::Result OutputChannel::writeAll(std::string_view bytes) {
    if (bytes.empty()) return platform::result::Ok;
    if (pending_) {
        if (platform::Result started = startCommand(); started != platform::result::Ok) return started;
    }
    if (fd_ < 0) return platform::result::FileNotOpen;
    std::optional<SigpipeIgnored> ignored;
    if (child_ >= 0) ignored.emplace();
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && child_ >= 0) {
                if (waitUntilWritable()) continue;
                close();
                return platform::result::WriteFault;
            }
            const platform::Result failed = fromErrno(errno);
            // A command that went away: the next try starts a new one.
            if (child_ >= 0) {
                close();
                pending_ = true;
            }
            return failed;
        }
        if (written == 0) return platform::result::DiskFull;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return platform::result::Ok;
}

platform::Result OutputChannel::writeLine(std::string_view cp437) {
    // A printer needs the carriage return; a Linux text file or the spooler ends lines with LF.
    std::string line = destination_.utf8() ? printableUtf8(cp437) + "\n" : std::string(cp437) + "\r\n";
    return writeAll(line);
}

platform::Result OutputChannel::writeSetup(std::string_view raw, bool withLineEnd) {
    if (!destination_.takesSetupText()) return platform::result::Ok;
    std::string bytes(raw);
    if (withLineEnd) bytes += destination_.utf8() ? "\n" : "\r\n";
    return writeAll(bytes);
}

bool OutputChannel::waitUntilWritable() {
    for (;;) {
        pollfd ready{fd_, POLLOUT, 0};
        const int n = ::poll(&ready, 1, kCommandPollMs);
        if (n > 0 || (n < 0 && errno != EINTR)) return true;  // writable, or the write tells what is wrong
        if (wait_.keepWaiting && !wait_.keepWaiting()) {
            stopCommand();
            return false;
        }
    }
}

platform::Result OutputChannel::waitForCommand() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_.endTimeoutMs);
    // The question is first asked after one interval: a command that ends at once is never
    // waited for where anybody could see it.
    for (bool first = true;; first = false) {
        int status = 0;
        const pid_t waited = waitpid(child_, &status, WNOHANG);
        if (waited < 0 && errno == EINTR) continue;
        if (waited != 0) {
            child_ = -1;
            return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? platform::result::Ok
                                                                                : platform::result::WriteFault;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (!first && wait_.keepWaiting && !wait_.keepWaiting()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kCommandPollMs));
    }
    stopCommand();
    return platform::result::WriteFault;
}

void OutputChannel::stopCommand() {
    commandStopped_ = true;
    kill(-child_, SIGTERM);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCommandStopGraceMs);
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Whatever of the group is left (the command, or what it started and that ignored SIGTERM)
    // cannot ignore this one.
    kill(-child_, SIGKILL);
    if (waited == 0) {
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    child_ = -1;
}

void OutputChannel::abandon() {
    // Stopped before it sees the end of its input, so that a spooler prints nothing of it.
    if (child_ >= 0) stopCommand();
    close();
}

platform::Result OutputChannel::close() {
    platform::Result result = platform::result::Ok;
    pending_ = false;
    if (fd_ >= 0) {
        if (ttySaved_) tcsetattr(fd_, TCSADRAIN, &savedTermios_);
        ttySaved_ = false;
        if (::close(fd_) != 0 && errno != EINTR) result = fromErrno(errno);
        fd_ = -1;
    }
    if (child_ >= 0) {
        const platform::Result ended = waitForCommand();
        if (result == platform::result::Ok) result = ended;
    }
    return result;
}

}  // namespace output
