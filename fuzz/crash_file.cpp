// The crash file: any location in memory (here decoded from any bytes) goes into TERVA.CRS
// whole through the signal handler's double buffer, and the file reads back as that location.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "support/scratch_directory.h"
#include "records/location_record.h"
#include "shell/exit_report.h"
#include "shell/fatal_endings.h"

namespace {

const std::string& workDirectory() {
    static const ScratchDirectory scratch("terva-fuzz-crash");
    static const std::string directory = scratch.path().string() + "/";
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The crash file goes to the current directory: the fuzzer's own stays current between runs.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(workDirectory());
    static shell::CrashSnapshot snapshot;
    const records::LocationRecord record = records::decodeLocationRecord(std::span<const uint8_t>(data, size));
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    snapshot.update(bytes);
    FUZZ_EXPECT(shell::writeCrashFile(snapshot.current()) == shell::CrashSave::Saved);
    std::vector<uint8_t> back(records::kLocationRecordSize + 1);
    FILE* file = std::fopen(shell::kCrashFileName, "rb");
    FUZZ_EXPECT(file);
    const size_t got = std::fread(back.data(), 1, back.size(), file);
    std::fclose(file);
    FUZZ_EXPECT(got == records::kLocationRecordSize);
    back.resize(got);
    FUZZ_EXPECT(records::decodeLocationRecord(back) == record);
    std::filesystem::current_path(previous);
    return 0;
}
