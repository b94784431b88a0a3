/*
 * Builds the smallest data files a program test needs: each function encodes a fresh record and
 * writes its bytes into the given directory, replacing what a file of that name held.
 */
#include "program_harness.h"

#include "records/location_record.h"
#include "store/default_business.h"

namespace shell_test {

void writeDefaultBusinessFile(const std::filesystem::path& directory) {
    records::BusinessBytes bytes = records::encodeBusinessRecord(shell::defaultBusinessRecord());
    writeBytes(directory / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void writeLocationFile(const std::filesystem::path& directory, const std::string& name, const std::string& locationName) {
    records::LocationRecord record = records::newLocationRecord();
    record.locationName = locationName;
    // A start on another day would bring up a message to answer while loading.
    record.weekStartDate = 46011;  // Monday 22 December 2025
    records::LocationBytes bytes = records::encodeLocationRecord(record);
    writeBytes(directory / (name + ".LOC"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace shell_test
