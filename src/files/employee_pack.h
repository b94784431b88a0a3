// Packing the employee database: the pack mode removes the deleted employees for good and
// rewrites TERVA.EMP (record numbers 0, 1, 2 ... in key order) and TERVA.KEY to match; the
// rebuild mode, run at start-up when the two files differ in size, gives every employee record
// one key, in record order, none deleted (marks of deleted employees are lost).
//
// The rewrite is crash-safe: the new files are written beside the old ones in the data
// directory (TERVA.EMP.NEW, TERVA.KEY.NEW), flushed to the disk, and then put in place by
// rename, the key file first and the employee file last. The old pair is held open deny-all
// until then and the new files are held the same way, so no other copy sees a half-made pair.
// A run killed at any point leaves the old pair, or the new key file beside TERVA.EMP.NEW:
// recoverInterruptedPack, at the next start, puts the employee file in place then, or erases
// new files that were never committed. So an interrupted pack leaves the old pair or the new
// pair, never a mix of the two. The pack's window is the employee view's
// (employees/employee_pack_window.h); every file operation here goes to the caller's policy.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/employee_file.h"

namespace files {

constexpr int kSeriousEmployeeFileErrorExitCode = 29;

std::string newEmployeeFilePath();  // TERVA.EMP.NEW in the data directory
std::string newKeyFilePath();       // TERVA.KEY.NEW

// Places of a rewrite, for a test that stops the process there.
enum class PackPoint : uint8_t {
    RecordWritten,      // count: records written to the new files so far
    NewFilesFlushed,
    KeysReplaced,       // TERVA.KEY is the new one, TERVA.EMP still the old one
    EmployeesReplaced,  // both new
};
using PackProbe = std::function<void(PackPoint point, int32_t count)>;

enum class RewriteResult : uint8_t {
    Done,
    NoWorkFile,    // a new file could not be made: both files as they were
    NotCompleted,  // a key could not be followed, or a new record not written: both as they were
};

// The rewrite itself, without a window, under the policy of files. files holds both data files
// open read/write, deny all; afterwards it holds the new ones the same way (or the old ones, on
// a failure). The employee record count follows the new TERVA.EMP. Done replaced a file: the
// names the schedule grid shows may have changed.
RewriteResult rewriteEmployeeFiles(EmployeeFiles& files, bool packMode, const PackProbe& probe = {});

// The same rewrite for the key file alone, from keys already in the order wanted (the
// employee sort): written beside TERVA.KEY, flushed, renamed into place. files holds TERVA.KEY
// open read/write, deny all, before and after.
RewriteResult replaceKeyFile(EmployeeFiles& files, const std::vector<records::KeyRecord>& keys,
                             const PackProbe& probe = {});

// Start-up, before the sizes are taken, and before any rewrite: TERVA.EMP.NEW without
// TERVA.KEY.NEW is a pack that committed its keys and was stopped before its employees: it is
// put in place. A copy still holding that file is waited for as the policy says (the program's
// locked window: it is in the middle of putting it in place, or was stopped there); when the
// policy gives up, platform::GivenUp. New files of a rewrite that never committed are erased;
// files another copy holds open are left alone.
void recoverInterruptedPack(platform::FailurePolicy& policy);
// Whether a committed pack still waits for its employee file to be put in place.
bool packCommitPending();

// The same completion for the command-line modes, without a screen, in dataDirectory: a copy
// holding the file is waited for two seconds. Uncommitted new files are left for the program.
// Answers a problem text for standard error, or nothing when the pair is whole.
std::optional<std::string> recoverInterruptedPackWithoutScreen(const std::string& dataDirectory);

}  // namespace files
