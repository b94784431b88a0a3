// Reading the data files for the command-line modes (export, verify), which run without a
// terminal: each file is opened in the sharing mode "read, others may only read", so that no
// station writes it meanwhile, and only the records that are needed are read, so that memory
// stays small whatever a file holds. A file whose size is not what its records allow, or whose
// records fail the program's own checks, is named as damaged. Where the program would open the
// file error window, these answer a problem text for standard error instead; nothing here
// writes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"

namespace files::batch {

// A problem, as one line for standard error ("TERVA.KEY: locked by another station"); empty
// when the read went through.
using Problem = std::optional<std::string>;

// A file held by another station is waited for two seconds before it is reported.

// TERVA.BUS of the data directory ("" for the current one): one record, its version checked.
Problem readBusiness(const std::string& dataDirectory, records::BusinessRecord& business);

// A location file: exactly one record, as the program's load takes it; bytesRead, when given,
// gets the record's bytes as they were on disk.
Problem readLocation(const std::string& path, records::LocationRecord& location,
                     records::LocationBytes* bytesRead = nullptr);

// TERVA.HOL; a missing file is no holidays. An odd size, or a file larger than the holiday
// program accepts, is damaged.
Problem readHolidays(const std::string& dataDirectory, std::vector<records::HolidayKey>& holidays);

// What a result code means, in words.
std::string resultText(uint16_t result);

}  // namespace files::batch
