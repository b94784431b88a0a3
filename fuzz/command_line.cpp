// The command-line modes on the demo data set with one of its files replaced by the input:
// --verify --all STORE and --export csv of every location of the demo week, without a
// terminal. Whatever the file holds, each ends with a documented status (0, 1 or 3), with a
// line on standard error for a file it could not read, never a sanitizer's report. The first
// byte chooses the file, the other bytes are its content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "demo_data_set.h"
#include "fuzz_check.h"
#include "cli/command_line_modes.h"
#include "cli/program_args.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"TERVA.BUS", "TERVA.EMP", "TERVA.KEY", "TERVA.HOL", "STORE.LOC", "CAFE.LOC"};
// None of them is a pack's new file, so no pack is ever left to complete.
std::optional<std::string> noPackToComplete(const std::string&) { return std::nullopt; }

struct DataSet : DemoDataSet {
    std::string monday;  // the demo week, for --week
};

// The demo data set, made once and kept in memory.
const DataSet& dataSet() {
    static const DataSet set = [] {
        DataSet made{makeDemoDataSet("terva-fuzz-cli"), {}};
        // The demo week as the export of the demo's own locations gives it.
        fs::current_path(made.demo);
        setenv("TERVA", made.demo.c_str(), 1);
        shell::ProgramArgs args;
        args.action = shell::ProgramAction::Export;
        args.exportFormat = "csv";
        args.locations = {"STORE"};
        std::ostringstream out, err;
        if (shell::runExportMode(args, out, err, noPackToComplete) != 0) std::abort();
        const std::string csv = out.str();
        made.monday = csv.substr(csv.find('\n') + 1, 10);
        setenv("TERVA", made.work.c_str(), 1);
        return made;
    }();
    return set;
}

bool documented(int status) { return status == 0 || status == 1 || status == 3; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const DataSet& set = dataSet();
    std::error_code ignored;
    fs::remove_all(set.work, ignored);
    fs::create_directories(set.work);
    for (const auto& [name, bytes] : set.files) writeFile(set.work / name, bytes.data(), bytes.size());
    const std::string chosen = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    writeFile(set.work / chosen, reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path previous = fs::current_path();
    fs::current_path(set.work);

    shell::ProgramArgs verify;
    verify.action = shell::ProgramAction::Verify;
    verify.verifyAll = true;
    verify.locations = {"STORE"};
    std::ostringstream out, err;
    const int verified = shell::runVerifyMode(verify, out, err, noPackToComplete);
    FUZZ_EXPECT(documented(verified));
    FUZZ_EXPECT(verified != 3 || !err.str().empty());

    shell::ProgramArgs exported;
    exported.action = shell::ProgramAction::Export;
    exported.exportFormat = "csv";
    exported.week = set.monday;
    std::ostringstream csv, csvErr;
    const int status = shell::runExportMode(exported, csv, csvErr, noPackToComplete);
    FUZZ_EXPECT(documented(status) && status != 1);
    FUZZ_EXPECT(status != 3 || !csvErr.str().empty());
    fs::current_path(previous);
    return 0;
}
