/*
 * Runs single file steps, lets a policy decide whether a failed one is tried again, and puts
 * failures into words. attempt and mustSucceed both go through attemptAt, which repeats the step
 * until it succeeds or the policy declines. attempt then hands back the result, while mustSucceed
 * throws GivenUp with the failure and its text. GiveUpPolicy is the policy that waits a while for
 * a locked file and declines any other failure.
 */
#include "platform/file_failure.h"

#include <thread>

namespace platform {

const char* operationName(Operation operation) {
    switch (operation) {
        case Operation::Open: return "opening";
        case Operation::Create: return "creating";
        case Operation::Read: return "reading";
        case Operation::Write: return "writing";
        case Operation::Seek: return "seeking";
        case Operation::Size: return "taking the size";
        case Operation::Truncate: return "cutting";
        case Operation::Flush: return "flushing";
        case Operation::Close: return "closing";
        case Operation::Erase: return "erasing";
        case Operation::Rename: return "renaming";
        case Operation::Replace: return "replacing";
        case Operation::Attributes: return "setting attributes";
    }
    // Reached only by a value outside the listed cases; without a default label a compiler can
    // warn when a new Operation is not handled.
    return "using";
}

std::string resultText(Result r) {
    using namespace result;
    switch (r) {
        case kLocked: return "locked by another station (try again when it is saved)";
        case FileNotFound: return "file not found";
        case PathNotFound: return "directory not found";
        case AccessDenied: return "access denied";
        case TooManyOpenFiles: return "too many open files";
        case ReadPastEnd: return "shorter than expected";
        case DiskFull: return "disk full";
        case DriveNotReady: return "drive not ready";
        case WriteProtected: return "write-protected";
        case ReadFault: return "read fault";
        case WriteFault: return "write fault";
        default: return "file error " + std::to_string(r);
    }
}

std::string failureText(const FileFailure& failure) {
    // An open says enough by the result; any later step says which it was.
    std::string text = failure.path + ": " + resultText(failure.result);
    // Gives, for example, "A.LOC: disk full while writing".
    if (failure.operation != Operation::Open) text += std::string(" while ") + operationName(failure.operation);
    return text;
}

namespace {
constexpr std::chrono::milliseconds kLockWait{2000};
// 2000 / 100 allows about 20 tries before the wait ends.
constexpr std::chrono::milliseconds kLockPoll{100};
}  // namespace

bool GiveUpPolicy::retry(const FileFailure& failure) {
    if (failure.result != kLocked) {
        waitingFor_.clear();
        return false;
    }
    // The steady clock keeps the wait unaffected by changes to the system time.
    const auto now = std::chrono::steady_clock::now();
    // The deadline is set at the first lock on a path and kept through its retries; setting it
    // anew each time would never let the wait end.
    if (waitingFor_ != failure.path) {
        waitingFor_ = failure.path;
        deadline_ = now + kLockWait;
    }
    if (now >= deadline_) {
        waitingFor_.clear();
        return false;
    }
    std::this_thread::sleep_for(kLockPoll);
    return true;
}

Result attempt(FailurePolicy& policy, Operation operation, const std::string& path, const FileStep& op,
               AttributeReset reset) {
    // The return address is taken here, where it points into the caller; inside attemptAt it would
    // point into this function.
    return attemptAt(__builtin_return_address(0), policy, operation, path, op, reset);
}

Result attemptAt(const void* site, FailurePolicy& policy, Operation operation, const std::string& path,
                 const FileStep& op, AttributeReset reset) {
    // The whole step runs again on each retry, so op must be fit to be repeated after a failure.
    for (;;) {
        const Result r = op();
        if (r == result::Ok) return r;
        if (!policy.retry(FileFailure{r, operation, path, site, reset == AttributeReset::Offered})) return r;
    }
}

// The base class is built before the member, so the text is made before failure is moved from.
GivenUp::GivenUp(FileFailure failure) : std::runtime_error(failureText(failure)), failure_(std::move(failure)) {}

void mustSucceed(FailurePolicy& policy, Operation operation, const std::string& path, const FileStep& op,
                 AttributeReset reset) {
    const void* site = __builtin_return_address(0);
    // The condition relies on Ok being zero. The exception carries the same site the policy saw.
    if (const Result r = attemptAt(site, policy, operation, path, op, reset))
        throw GivenUp(FileFailure{r, operation, path, site, reset == AttributeReset::Offered});
}

}  // namespace platform
