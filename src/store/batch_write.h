// Saving a location from the command line: record 0 written in place as the program saves it,
// under an open that denies every other station, and only when the file still holds the bytes
// read before (else another station saved it meanwhile and nothing is written).
#pragma once
#include <optional>
#include <span>
#include <string>

#include "records/location_record.h"

namespace files::batch {

// A problem, as one line for standard error ("STORE.LOC: locked by another station"); empty
// when the write went through.
using Problem = std::optional<std::string>;

Problem writeLocation(const std::string& path, const records::LocationRecord& location,
                      std::span<const uint8_t> bytesReadBefore);

// A new location file (a copied week): written whole beside its name and then put in place,
// so that a program stopped on the way leaves no part-written week; refused when the file is
// there already.
Problem createLocation(const std::string& path, const records::LocationRecord& location);

}  // namespace files::batch
