// Schedule verification, the command and its engine: the loaded location checked (and, on
// request, the other locations of the week), the work files TERVA.TMP and TERVA.ERR in the
// current directory, the dialogue and the abort hook.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "checking/error_review.h"
#include "rules/week_verification.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "timeutil/dates.h"

namespace checking {

// The check without dialogue and without work files, for callers that verify before they do
// something else (schedule printing): the error records in the order the command would write
// them to TERVA.ERR. The loaded location is only read.
VerifyOutcome verifyWithoutDialogue(const VerifyRequest& request);

// The same check writing the work files as the command does, without dialogue (the benchmark):
// TERVA.TMP made and deleted, TERVA.ERR kept when errors were found. Answers the number of
// errors; 0 also when a work file could not be made.
uint64_t verifyWithWorkFiles(const VerifyRequest& request);

// The verification command's check: true when no error was recorded, and also when the user
// cancelled or a work file could not be created; false when errors were recorded, TERVA.ERR
// then being kept for reviewErrors.
bool runVerification();

// Command 14: runVerification, followed by the review when it found errors.
void verifyScheduleCommand(ReviewScreen& review);

// The work files, in the current directory.
inline constexpr const char* kBookingFileName = "TERVA.TMP";
inline constexpr const char* kErrorFileName = "TERVA.ERR";

// Reads the one record of another location file (read only, others may only read), for the
// verification and the automatic schedule. False for a file that cannot be opened or holds
// less than a whole record; a file locked by another copy waits in the handler, and a read
// fault goes to the handler.
bool readOtherLocation(const std::string& path, records::LocationRecord& record);
// The same file read the same way, only its lines' bookings and its week taken out.
bool readOtherLocationBookings(const std::string& path, records::LocationBookings& bookings);

// "NAME.LOC" of the loaded location: the file-name part of its path, upper case.
std::string loadedFileName();

}  // namespace checking
