// The offer at start-up to bring back the work that TERVA.CRS saved when the program ended
// without saving (a closed terminal window, a signal, a fatal error).
#pragma once
#include <ctime>
#include <string>

#include "records/location_record.h"

namespace shell {

// Whether the crash file holds work of the loaded location that its file lacks: saved later
// than the file was written, under the same location name and for the same week (another week
// of the location has a file of its own and must not come back over this one), and not the
// same as what was loaded.
bool crashFileRestores(const records::LocationRecord& crash, const timespec& crashWritten,
                       const records::LocationRecord& loaded, const timespec& loadedWritten);

// Looks for TERVA.CRS where the exit handler saves it (the start-up directory, else the data
// directory); when it restores the loaded location, says so and asks. Y makes its content the
// working copy, unsaved, and draws it; N leaves everything as it is. A crash file that cannot
// be read as a location is passed over without a word.
void offerCrashRestore();

}  // namespace shell
