// What a failed file operation reports, and the policy its caller gives for failures. The store
// asks no user: it hands each failure to the policy, which answers whether to try the operation
// again, and returns the failure to its caller when the policy gives up. The screen program's
// policy is the "Critical file error" window; the command line's writes one line to standard
// error and gives up.
#pragma once
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/record_file.h"

namespace platform {

// The operation a failure happened in, as a word for a message ("reading").
enum class Operation : uint8_t { Open, Create, Read, Write, Seek, Size, Truncate, Flush, Close, Erase, Rename, Replace, Attributes };
const char* operationName(Operation operation);

struct FileFailure {
    Result result = result::Ok;
    Operation operation = Operation::Open;
    std::string path;
    // The code address the operation was asked for at, for a report that names the place in the
    // program (the screen's file-operation address); null when the caller gave none.
    const void* site = nullptr;
    // The file is opened or written to change it: a policy that can ask may offer to clear its
    // ReadOnly attribute (and then have the operation tried again).
    bool attributesResettable = false;
};

// Whether a step may offer the reset of the file's ReadOnly attribute.
enum class AttributeReset : bool { NotOffered, Offered };

// What a result code means, in words ("file not found").
std::string resultText(Result r);
// One line for a report: "STORE.LOC: file not found", "TERVA.KEY: shorter than expected while
// reading" (an open names no operation).
std::string failureText(const FileFailure& failure);

class FailurePolicy {
public:
    virtual ~FailurePolicy() = default;
    // True: try the operation again. False: give up; the caller gets the failure back. A policy
    // may also not return at all (end the program, or abort to the main menu).
    virtual bool retry(const FileFailure& failure) = 0;
};

// The policy where nobody is there to answer a window (the command line, a check the program
// makes without asking): a failure is given up on at once and the caller names it. Only a file
// another station holds is waited for, two seconds, as a save there takes a moment.
class GiveUpPolicy final : public FailurePolicy {
public:
    bool retry(const FileFailure& failure) override;

private:
    // The file waited for, and until when; a wait ends at its deadline or with another failure.
    std::string waitingFor_;
    std::chrono::steady_clock::time_point deadline_{};
};

// Runs op until it succeeds or the policy gives up; answers its last result. The caller of
// attempt is the failure's site.
using FileStep = std::function<Result()>;
[[gnu::noinline]] Result attempt(FailurePolicy& policy, Operation operation, const std::string& path, const FileStep& op,
                                 AttributeReset reset = AttributeReset::NotOffered);
// The same with the site given.
Result attemptAt(const void* site, FailurePolicy& policy, Operation operation, const std::string& path,
                 const FileStep& op, AttributeReset reset = AttributeReset::NotOffered);

// What an operation that cannot go on without its file throws when the policy gave up on it
// (the steps of an employee operation): the failure reaches the caller all the same.
class GivenUp : public std::runtime_error {
public:
    explicit GivenUp(FileFailure failure);
    const FileFailure& failure() const { return failure_; }

private:
    FileFailure failure_;
};

// attempt for such a step: returns once op succeeded, or throws GivenUp. The caller of
// mustSucceed is the failure's site.
[[gnu::noinline]] void mustSucceed(FailurePolicy& policy, Operation operation, const std::string& path, const FileStep& op,
                                   AttributeReset reset = AttributeReset::NotOffered);

}  // namespace platform
