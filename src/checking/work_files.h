// The work files of verification and automatic scheduling in the current directory: created
// with others denied, written in batches through the retry loop, closed and deleted at the end,
// and closed by the abort hook when the user aborts to the main menu.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "rules/automation_rules.h"
#include "platform/record_file.h"
#include "records/work_records.h"

namespace checking {

// Creates (or empties) the file with read/write access, others denied. While another copy
// holds it, the "Network has locked file" window lets the user wait and retry. False when it
// cannot be created for another reason.
bool createWorkFile(platform::RecordFile& file, const std::string& name, std::size_t recordSize);

// Appends at the end of the file (retry loop).
void appendBookings(platform::RecordFile& file, std::span<const records::BookingRecord> bookings);
void appendErrors(platform::RecordFile& file, std::span<const records::ErrorRecord> errors);

// TERVA.TMP of automatic scheduling brought in step with the summaries (retry loop): those
// changed since the last call written in place, new ones appended, the file cut where the
// store was cut back.
void writeSummaries(platform::RecordFile& file, SummaryStore& store);

// Closes the file and deletes it (retry loop; a file already gone is no failure).
void closeAndErase(platform::RecordFile& file, const std::string& name);

// The two work files of a verification, program-wide so that the abort hook can close them.
struct VerificationFiles {
    platform::RecordFile bookings;  // TERVA.TMP
    platform::RecordFile errors;    // TERVA.ERR
    // The second line of each error written to TERVA.ERR, in its order, for the review: the
    // record has no room for them.
    std::vector<std::string> causes;

    // What the abort hook does: both closed (the next verification makes them anew).
    void closeAll();
    void closeAndErase(platform::RecordFile& file, const std::string& name) { checking::closeAndErase(file, name); }
};
VerificationFiles& verificationFiles();

}  // namespace checking
