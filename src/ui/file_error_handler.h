// The screen program's handler of failed file operations: after each failure the "Critical file
// error" window lets the user retry, abort to the main menu, reset a ReadOnly attribute or end
// the program, so that no operation it handles returns an error to its caller. The store's
// readers take it as their failure policy (FileErrorWindow); retry is the same loop for the
// operations the program runs itself.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/file_failure.h"
#include "platform/record_file.h"

namespace ui {

// The screen program's policy for the store's failures: the handler's window for each, with the
// place the store was asked at as the file-operation address. A failure whose attributes are
// resettable offers "<R> to reset attributes" for its file. Answers true (try again) or does not
// return.
class FileErrorWindow final : public platform::FailurePolicy {
public:
    bool retry(const platform::FileFailure& failure) override;
};

// Answers true for result 0 and false when the user chose to retry (or to reset the ReadOnly
// attribute, after the reset ran). Otherwise it does not return: it ends the program (exit code
// r, or 32 for a locked file) or aborts to the main menu. Records its caller as the
// file-operation address when none is recorded, and takes it out again when the operation is
// retried, so that no address outlives the operation that failed.
[[gnu::noinline]] bool fileErrorHandler(platform::Result r);

// Runs op until the handler accepts its result. The caller of retry is recorded as the
// file-operation address when the first failure finds none.
using FileOperation = std::function<platform::Result()>;
[[gnu::noinline]] void retry(const FileOperation& op);

// The case code a result code is shown by: the high byte when it is not 0, else the low byte
// plus 100 modulo 256 (-1 gives 255).
uint8_t caseCode(platform::Result r);

// The file-operation address: where in the program the failing operation was called, as an
// offset from the program's load address (so addr2line names the line); 0 when none.
uint32_t fileOperationAddress();
void clearFileOperationAddress();              // the main loop, for each new command
void recordFileOperationAddress(uint32_t address);  // only when none is recorded
void setFileOperationAddress(uint32_t address);     // whatever was recorded
// The program-relative offset of a code address of this process.
uint32_t programOffset(const void* codeAddress);
// "HHHH:LLLL", upper-case hexadecimal.
std::string formatAddress(uint32_t address);

// The reset-attribute hook clears the ReadOnly attribute of the files a failing operation may
// concern; the handler offers "<R> to reset attributes" only while one is installed. Each run
// starts with resetMainDataFileAttributes; an operation on a file of its own (the journal, the
// holiday program's file, a failure that names its file) installs its own for as long as it
// runs, through the scope.
using ResetAttributeHook = std::function<void()>;
void resetMainDataFileAttributes();  // files::mainDataFilePaths(), as far as they exist

class ResetAttributeHookScope {
public:
    explicit ResetAttributeHookScope(ResetAttributeHook hook);
    ~ResetAttributeHookScope();
    ResetAttributeHookScope(const ResetAttributeHookScope&) = delete;
    ResetAttributeHookScope& operator=(const ResetAttributeHookScope&) = delete;

private:
    ResetAttributeHook saved_;
};

// What a reset-attribute hook does for its files: sets each existing one to archive only (no
// ReadOnly); when that fails, calls the handler with the locked result, as the hook's own error.
void resetAttributes(std::span<const std::string> paths);

}  // namespace ui
