// The pack of the employee database with its window ("Pack employee file", the confirmation,
// the messages; help topic 15), around the rewrite of files/employee_pack.h.
#pragma once
#include <cstdint>

namespace employees {

enum class PackOutcome : uint8_t {
    Packed,
    Declined,      // the user answered N: both files as they were
    NotCompleted,  // "Packing could not complete": both files as they were
    NoWorkFile,    // "Error creating temp file": both files as they were
};

// A TERVA.EMP shorter than TERVA.KEY ends the program with exit code 29. A pack that replaced
// the files marks the schedule grid for a redraw (it shows names from them).
PackOutcome packEmployeeFile(bool packMode);
// The rebuild mode of packEmployeeFile.
inline PackOutcome rebuildKeyFile() { return packEmployeeFile(false); }

// The start-up comparison of the two files' sizes in records. Equal: nothing happens.
// Different: "File error, packing needed....Press <Esc>" and the key-file rebuild. Answers
// whether the sizes differed.
bool rebuildKeysWhenSizesDiffer();

}  // namespace employees
