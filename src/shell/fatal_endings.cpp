/*
 * Ends the process when a fatal signal or an uncaught exception strikes. The main thread registers
 * its hooks and keeps the crash snapshot current beforehand; signal handler and terminate handler
 * then both go through emergencyEnding, which reads only that prepared state. Hooks and snapshot
 * indexes are atomics, since a handler can interrupt the main thread between two steps.
 */
#include "shell/fatal_endings.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "shell/exit_report.h"

namespace shell {

namespace {
std::atomic<TerminalRestorer> terminalRestorer{nullptr};
std::atomic<AddressReader> addressReader{nullptr};
// Set by the first ending and never cleared, as the process does not outlive it.
std::atomic_flag endingStarted = ATOMIC_FLAG_INIT;

// Gives up silently on an error: at this point there is nowhere left to report it.
void writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

// The instruction the signal interrupted, or 0 on other processors, which counts as unknown from
// here on.
uintptr_t codeAddressOf(void* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

void onFatalSignal(int signalNumber, siginfo_t*, void* context) {
    uint32_t address = 0;
    // For these signals the interrupted instruction is the likely culprit. SIGTERM and the like
    // can arrive anywhere, so they pass 0 and the installed reader supplies the address.
    bool fault = signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE;
    if (fault && context) address = relativeAddress(codeAddressOf(context));
    emergencyEnding(exit_code::forSignal(signalNumber), address);
}

void onTerminate() { emergencyEnding(exit_code::UncaughtException, 0); }

int findBase(struct dl_phdr_info* info, size_t, void* data) {
    // The first object listed is the program itself.
    *static_cast<uintptr_t*>(data) = static_cast<uintptr_t>(info->dlpi_addr);
    // A value other than zero stops the walk after this first object.
    return 1;
}
}  // namespace

void CrashSnapshot::update(std::span<const uint8_t> record) {
    // The active half is never written to, since a handler may read it at any moment.
    int spare = 1 - active_.load(std::memory_order_relaxed);
    // A longer record is cut to kCrashRecordSize and a shorter one is filled up with zeros,
    // because current() hands out the full size.
    size_t n = record.size() < kCrashRecordSize ? record.size() : kCrashRecordSize;
    if (valid() && std::memcmp(buffers_[1 - spare], record.data(), n) == 0) return;
    std::memset(buffers_[spare], 0, kCrashRecordSize);
    std::memcpy(buffers_[spare], record.data(), n);
    // The flip comes after the copy, so a handler sees either the old record or the new one whole.
    // valid_ follows last, so that the first record is in place before anyone is told of it.
    active_.store(spare, std::memory_order_release);
    valid_.store(true, std::memory_order_release);
}

std::span<const uint8_t> CrashSnapshot::current() const {
    return {buffers_[active_.load(std::memory_order_acquire)], kCrashRecordSize};
}

CrashSnapshot& crashSnapshot() {
    static CrashSnapshot snapshot;
    return snapshot;
}

void setTerminalRestorer(TerminalRestorer restore) { terminalRestorer.store(restore); }
void setFileOperationAddressReader(AddressReader reader) { addressReader.store(reader); }

uintptr_t loadBase() {
    static uintptr_t base = [] {
        uintptr_t found = 0;
        dl_iterate_phdr(findBase, &found);
        return found;
    }();
    return base;
}

uint32_t relativeAddress(uintptr_t address) {
    // 0 means unknown and must stay 0, or emergencyEnding would not ask the reader. Otherwise
    // 0x555555556A10 with a base of 0x555555554000 gives 0x2A10.
    if (address == 0) return 0;
    return static_cast<uint32_t>(address - loadBase());
}

void emergencyEnding(int code, uint32_t errorAddress) {
    // A second fatal signal while the first is being reported: end at once.
    if (endingStarted.test_and_set()) ::_exit(0);
    // The terminal comes first, so that the report lands on the restored screen.
    if (TerminalRestorer restore = terminalRestorer.load()) restore();
    if (errorAddress == 0) {
        if (AddressReader read = addressReader.load()) errorAddress = read();
    }
    ReportBuffer report;
    buildReportHead(report, code, errorAddress);
    // Written before the crash file is tried, so the error code is out even if saving hangs.
    writeAll(STDOUT_FILENO, report.text, report.length);
    if (writesCrashReport(code)) {
        ReportBuffer tail;
        const CrashSnapshot& snapshot = crashSnapshot();
        // Without a valid snapshot an empty span goes in, which writeCrashFile answers with
        // NothingToSave.
        buildReportTail(tail, writeCrashFile(snapshot.valid() ? snapshot.current() : std::span<const uint8_t>{}));
        writeAll(STDOUT_FILENO, tail.text, tail.length);
    }
    ::_exit(0);
}

void installFatalEndings() {
    loadBase();  // computed now, never inside a handler
    // Static because the handlers use it for the rest of the process; a handler cannot run on a
    // stack that has just overflowed.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Every signal whose default would end the program without giving the terminal back or
    // saving the location ends it as SIGTERM does.
    constexpr int kEndingSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGHUP, SIGTERM,
                                      SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
    // The mask has to be complete before the first sigaction, which copies it. Each handler then
    // blocks all the other ending signals while it reports.
    for (int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : kEndingSignals) sigaction(signalNumber, &action, nullptr);
    // A printer pipe whose command has gone is a write error to report, not an ending.
    struct sigaction ignore {};
    // With the signal ignored, the write itself fails with EPIPE.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    std::set_terminate(onTerminate);
}

}  // namespace shell
