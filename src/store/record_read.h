// The readers of TERVA.BUS, TERVA.HOL and the location files that the program and the command
// line share, with the helpers for reading a file checked against its records: each file
// operation goes through the caller's failure policy, and what kept a read from going through
// comes back as one line. The program's terms (what its start-up repairs or tolerates) and the
// command line's (which repairs nothing, so names more as damaged) are modes of one reader.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_failure.h"
#include "platform/record_file.h"
#include "records/business_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"

namespace files {

// What kept a read from going through: a file operation the policy gave up on, or damage the
// checks found. The text is one line ("TERVA.KEY: damaged: key 3 holds code 0").
struct ReadProblem {
    std::optional<platform::FileFailure> failure;  // the operation given up on; none for damage
    std::string text;
};
using ReadOutcome = std::optional<ReadProblem>;  // empty: the read went through

ReadProblem failed(platform::Result r, platform::Operation operation, const std::string& path);
ReadProblem damaged(std::string text);

// How many records a file's size may hold: exactly one, or any number of whole ones.
enum class Shape { OneRecord, WholeRecords };

// Opens path (read, others may only read) and checks its size against its records, so that
// nothing past them is read and a file with bytes appended or cut off is named, not read as far
// as it goes. what names the file in the message ("location file"); largest bounds a file of
// whole records (0: none). bytes gets the file's length.
ReadOutcome openSized(platform::RecordFile& file, const std::string& path, int recordSize, std::string_view what,
                      Shape shape, int64_t& bytes, platform::FailurePolicy& policy, int64_t largest = 0);

// Reads one record at the current position through the policy.
ReadOutcome readRecord(platform::RecordFile& file, std::span<uint8_t> record, platform::FailurePolicy& policy);

// TERVA.BUS at path. Whole (the command line): exactly one record, read with others kept from
// writing, its version checked. AsStored (the program's start-up): others may write meanwhile,
// a file shorter than a record is read as far as it goes (the rest zeros, so that the
// start-up's version check names it), and the version is left to that check. A failure to open
// goes to the policy only where the file is there but held by another station or refused (a
// pipe, a directory, a denied permission); a file that is not there is the caller's to word.
enum class BusinessCheck : uint8_t { Whole, AsStored };
ReadOutcome readBusinessFile(const std::string& path, platform::FailurePolicy& policy, records::BusinessRecord& business,
                             BusinessCheck check = BusinessCheck::Whole);

// A location file: exactly one record, holding only what the program writes (the check of the
// program's load: no text longer than its field, no job number above 30, every time readable,
// a start date in the calendar). SizeOnly takes the fields as they are: a copy the program
// wrote itself from memory (the crash file), which must not be lost over a field. bytesRead,
// when given, gets the record's bytes as they were on disk.
enum class LocationCheck : uint8_t { Fields, SizeOnly };
ReadOutcome readLocationFile(const std::string& path, platform::FailurePolicy& policy, records::LocationRecord& location,
                             records::LocationBytes* bytesRead = nullptr, LocationCheck check = LocationCheck::Fields);

// TERVA.HOL at path. Whole (the command line): read with others kept from writing, a missing
// file is no holidays and an odd size is damaged. AsStored (the program): others may write
// meanwhile, a missing file is a failure to open and an odd last byte is no holiday. A file
// larger than the holiday program accepts is damaged for both, and not read. Only a file held
// by another station goes to the policy at the open: any other failure to open is the caller's
// to word. holidays is left empty unless the whole file was read.
enum class HolidayCheck : uint8_t { Whole, AsStored };
ReadOutcome readHolidayFile(const std::string& path, platform::FailurePolicy& policy,
                            std::vector<records::HolidayKey>& holidays, HolidayCheck check = HolidayCheck::Whole);

}  // namespace files
