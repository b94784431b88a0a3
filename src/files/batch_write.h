// Saving a location from the command line: record 0 written in place as the program saves it,
// under an open that denies every other station, and only when the file still holds the bytes
// read before (else another station saved it meanwhile and nothing is written).
#pragma once
#include <span>
#include <string>

#include "files/batch_read.h"
#include "records/location_record.h"

namespace files::batch {

Problem writeLocation(const std::string& path, const records::LocationRecord& location,
                      std::span<const uint8_t> bytesReadBefore);

}  // namespace files::batch
