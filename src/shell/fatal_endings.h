// Endings that do not come back through the main loop: fatal signals, a terminal that hangs up,
// SIGTERM and exceptions nobody caught. Each restores the terminal, writes the crash report to
// standard output, saves the location in memory to TERVA.CRS and ends the process with status 0.
//
// A signal handler may not encode records or allocate, so the main thread keeps a pre-encoded
// copy of the location up to date (before every key read, see CrashSnapshot::update); the
// handler writes that copy with write(2).
#pragma once
#include <atomic>
#include <cstdint>
#include <span>

namespace shell {

constexpr size_t kCrashRecordSize = 8216;

// A double buffer: the main thread encodes into the spare half and flips; a signal handler
// always sees a whole record.
class CrashSnapshot {
public:
    void update(std::span<const uint8_t> record);  // main thread only
    std::span<const uint8_t> current() const;      // safe in a signal handler
    bool valid() const { return valid_.load(std::memory_order_acquire); }  // a location was copied
    void clear() { valid_.store(false, std::memory_order_release); }       // main thread, between runs

private:
    uint8_t buffers_[2][kCrashRecordSize] = {};
    std::atomic<int> active_{0};
    std::atomic<bool> valid_{false};
};

// The process's one snapshot, outside every run's state: a fatal signal's handler reads it at
// any moment, so it is never made or destroyed while the process lives. A run starts it clear.
CrashSnapshot& crashSnapshot();

// What the emergency path calls to give the terminal back (set by main: the terminal
// back-end's restore; nothing while the program runs headless).
using TerminalRestorer = void (*)();
void setTerminalRestorer(TerminalRestorer restore);

// Where the file-operation address is read at a fatal signal; the program installs a reader.
using AddressReader = uint32_t (*)();
void setFileOperationAddressReader(AddressReader reader);

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGHUP, SIGTERM, SIGINT, SIGQUIT,
// SIGUSR1, SIGUSR2 and SIGALRM (on an alternate stack, so a stack overflow is reported too),
// ignores SIGPIPE, and installs a terminate handler for exceptions that escape everything.
// Meant for the real process; tests run the program without them.
void installFatalEndings();

// The emergency ending itself: report, crash file, _exit(0). Also used by the terminate handler.
[[noreturn]] void emergencyEnding(int code, uint32_t errorAddress);

// The program's load address, to turn a code address into the offset addr2line takes.
uintptr_t loadBase();
uint32_t relativeAddress(uintptr_t address);

}  // namespace shell
