// Reading a data file whole and checking it against its records, for every reader that must
// tell a sound file from a damaged one: each file operation goes through the caller's failure
// policy, and what kept the read from going through comes back as one line.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_failure.h"
#include "platform/record_file.h"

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

}  // namespace files
