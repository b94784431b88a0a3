#include "program_harness.h"

#include "files/location_record.h"
#include "shell/default_business.h"

namespace shell_test {

void writeDefaultBusinessFile(const std::filesystem::path& directory) {
    files::BusinessBytes bytes = files::encodeBusinessRecord(shell::defaultBusinessRecord());
    writeBytes(directory / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void writeLocationFile(const std::filesystem::path& directory, const std::string& name, const std::string& locationName) {
    files::LocationRecord record = files::newLocationRecord();
    record.locationName = locationName;
    record.weekStartDate = 46010;
    files::LocationBytes bytes = files::encodeLocationRecord(record);
    writeBytes(directory / (name + ".LOC"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace shell_test
