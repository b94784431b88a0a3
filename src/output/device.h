// The output device every print goes through: PRN, lpt1 to lpt3 or com1 to com3, each mapped
// to a destination on this system, opened afresh for each print and closed at its end.
//
// TERVA_PRN, TERVA_LPT1 ... TERVA_COM3 name a file to append to, or "|command" to pipe each
// print to (run without a shell, its words split on blanks). Unset, PRN is the spooler (lp),
// lptN /dev/lp(N-1) and comN /dev/ttyS(N-1). The program's text is CP437: devices get those
// bytes, files, pipes and the spooler get UTF-8. The printer set-up text goes out as its raw
// bytes, to devices and files only: a spooler or a command takes text, not printer codes.
#pragma once
#include <termios.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"

namespace output {

// "PRN", "lpt1" ... "com3" for device numbers 0 to 6; a number outside that range is PRN.
std::string_view deviceName(uint8_t device);
// "TERVA_PRN", "TERVA_LPT1" ... "TERVA_COM3".
std::string deviceVariable(uint8_t device);

// What a print is for, so the spooler can be asked to fit its width.
enum class PageWidth : uint8_t { Normal, Wide };

struct Destination {
    enum class Kind : uint8_t { File, Device, Command } kind = Kind::File;
    std::string path;               // File and Device
    std::vector<std::string> argv;  // Command: the program and its arguments
    bool spooler = false;           // the default PRN: lp with our options
    bool replace = false;           // File: emptied first (REPORT), not appended to
    bool utf8() const { return kind != Kind::Device; }
    bool takesSetupText() const { return kind != Kind::Command; }
};

// The destination of a device, from the environment (getenv when env is empty).
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
Destination destinationOf(uint8_t device, PageWidth width, const EnvLookup& env = {});

// The words of a command, split on blanks (no quoting: there is no shell).
std::vector<std::string> splitWords(std::string_view command);

// The lp options that make a page of the width fit: wide pages (143 columns) in landscape at
// 15 characters per inch, normal pages (87 columns) at 12, both at 8 lines per inch.
std::vector<std::string> spoolerArguments(PageWidth width);

// How long a print command may take to end once its input is closed: the spooler takes a job
// in well under a second, so a command still running then will not end by itself. It is
// stopped and its job reported as not accepted. (The printing help, the manual page and the
// README give it in seconds.)
inline constexpr int kCommandEndTimeoutMs = 30000;
// How often a wait for a command looks at it and asks whether to go on waiting.
inline constexpr int kCommandPollMs = 50;
// How long a stopped command is given to end after SIGTERM before SIGKILL.
inline constexpr int kCommandStopGraceMs = 1000;

// How a channel waits for a command that takes no more input or has not ended: keepWaiting is
// asked every kCommandPollMs (it answers at once; false stops the command), and a command
// still running endTimeoutMs after its input was closed is stopped.
struct CommandWait {
    std::function<bool()> keepWaiting;
    int endTimeoutMs = kCommandEndTimeoutMs;
};

// One opened destination. Results are the program's result codes (platform::resultFromErrno):
// a file that cannot be made, a device that is not there, a command that cannot be started,
// a command that went away or a write that failed.
class OutputChannel {
public:
    OutputChannel() = default;
    ~OutputChannel();
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;
    // Moving hands the open destination over; a channel moved into closes its own first.
    OutputChannel(OutputChannel&& other) noexcept;
    OutputChannel& operator=(OutputChannel&& other) noexcept;

    platform::Result open(const Destination& destination, CommandWait wait = {});
    // Text (CP437) and a line end (CR LF to a device, LF elsewhere); converted to UTF-8 where
    // the destination wants it.
    platform::Result writeLine(std::string_view cp437);
    // The printer set-up text: its raw bytes, no line end, where the destination takes it.
    platform::Result writeSetup(std::string_view raw, bool withLineEnd);
    // Closes; for a command, waits for it as the CommandWait says: an exit status other than
    // 0 is an error (a spooler that refused the job), and so is a command that was stopped.
    platform::Result close();
    // Whether the last command was stopped by this channel (the wait gave up, or the command
    // would not end in time) rather than ending by itself; cleared by open.
    bool commandStopped() const { return commandStopped_; }
    // Gives up a print half-way (an abort to the main menu): a command is stopped before it
    // sees the end of its input, so a spooler does not print the part it got.
    void abandon();
    bool isOpen() const { return fd_ >= 0 || pending_; }

private:
    platform::Result writeAll(std::string_view bytes);
    platform::Result startCommand();
    // Waits until the command can take more bytes; false when the wait gave up (the command
    // is stopped then).
    bool waitUntilWritable();
    // Reaps the command once its input is closed; an error unless it ended with status 0.
    platform::Result waitForCommand();
    // Ends the command and everything it started (SIGTERM, then SIGKILL) and reaps it.
    void stopCommand();

    Destination destination_;
    int fd_ = -1;
    int child_ = -1;
    bool pending_ = false;  // a command not started yet
    CommandWait wait_;
    bool commandStopped_ = false;
    bool ttySaved_ = false;
    struct termios savedTermios_{};
};

}  // namespace output
