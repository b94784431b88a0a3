// Repairing TERVA.KEY from TERVA.EMP: the pack's rebuild mode, run at start-up when the two
// files differ in size. Every employee record gets one key, in record order, none deleted
// (marks of deleted employees are lost, so they are active again).
//
// The steps are the pack's own (its window, confirmation, the copy of the live employees
// through TERVA.TMP that checks every key can be read, the messages); the pack proper, which
// rewrites TERVA.EMP from that copy, is added next to this as its other mode.
#pragma once
#include <string>

namespace files {

constexpr int kSeriousEmployeeFileErrorExitCode = 29;

// TERVA.TMP, the pack's work file, in the current directory.
std::string packWorkFilePath();

enum class RebuildOutcome : uint8_t {
    Rebuilt,
    Declined,         // the user answered N: both files as they were
    NotCompleted,     // a key could not be followed: both files as they were
    NoWorkFile,       // TERVA.TMP could not be made: both files as they were
};

// A TERVA.EMP shorter than TERVA.KEY ends the program with exit code 29.
RebuildOutcome rebuildKeyFile();

}  // namespace files
