#include "program_harness.h"

#include "shell/default_business.h"

namespace shell_test {

void writeDefaultBusinessFile(const std::filesystem::path& directory) {
    files::BusinessBytes bytes = files::encodeBusinessRecord(shell::defaultBusinessRecord());
    writeBytes(directory / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace shell_test
