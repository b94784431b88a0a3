// --optimise of the real binary on the demo data set: its report read back as JSON by python3,
// what it saves verified by --verify, its statuses, and the same schedule whatever the order of
// the employee files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "records/employee_record.h"
#include "records/location_record.h"
#include "support/file_bytes.h"

namespace {

// Drives the built program through the shell and judges it by its exit status, its standard output
// and the bytes of the files it leaves. Each fixture test gets its own demo directory, where
// location records can be decoded, changed and written back before the program runs on them. Most
// tests first clear the shop's schedule, so that the optimiser has the whole week to fill. The
// last one compares the results from two directories that differ only in the order of their
// employee data.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

struct Result {
    // Stays -1 when there is no normal exit. Exit statuses are never negative, so -1 cannot match
    // an expected one.
    int status = -1;
    std::string out;
};

// Captures standard output only. Standard input is redirected last on the command line, so a
// command cannot be fed through it and has to name its input file as an argument.
Result run(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>/dev/null </dev/null").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class OptimiseCli : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/terva-optimise-XXXXXX";
        dir = mkdtemp(pattern);
        // mkdtemp has already created the directory; only its unique name is kept, and --make-demo
        // creates it again.
        std::filesystem::remove(dir);
        ASSERT_EQ(std::system(("'" + kBinary + "' --make-demo '" + dir.string() + "' >/dev/null").c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Both the current directory and TERVA point at `where`, so the same binary can work on the
    // demo data or on a copy of it. The arguments are not quoted: the shell splits them into
    // words.
    Result program(const std::string& arguments, const std::filesystem::path& where) {
        return run("cd '" + where.string() + "' && TERVA='" + where.string() + "' '" + kBinary + "' " + arguments);
    }
    Result program(const std::string& arguments) { return program(arguments, dir); }

    records::LocationRecord location(const std::string& file) {
        return records::decodeLocationRecord(test_support::readBytes(dir / file));
    }
    void putLocation(const std::string& file, const records::LocationRecord& record) {
        const records::LocationBytes bytes = records::encodeLocationRecord(record);
        test_support::writeBytes(dir / file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // STORE with nobody on it.
    void emptyStore() {
        // Only the employee codes are cleared. Everything else in the lines and jobs goes back as
        // it was decoded, so the job-days to cover remain.
        records::LocationRecord store = location("STORE.LOC");
        for (records::ScheduleLine& line : store.lines) line.employeeCode = records::kNoEmployee;
        putLocation("STORE.LOC", store);
    }
    std::filesystem::path dir;
};

TEST_F(OptimiseCli, DryRunReportsAsJsonAndWritesNothing) {
    emptyStore();
    // Read after the clearing, so a difference later can only come from the dry run.
    const std::vector<uint8_t> before = test_support::readBytes(dir / "STORE.LOC");
    const Result result = program("--optimise --dry-run --json STORE");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(test_support::readBytes(dir / "STORE.LOC"), before);
    const std::string report = (dir / "report.json").string();
    FILE* file = std::fopen(report.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(result.out.c_str(), file);
    std::fclose(file);
    // Python does the comparisons and prints one line, so the test need not know the exact counts.
    // The type name tells 0.0 from 0: json reads the first as float, the second as int.
    const Result parsed = run("python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "print(d['locations'], d['covered_before'], d['covered_after'] == d['needed_job_days'], "
                              "d['proven_optimal'], d['lines_changed'] > 0, type(d['share_differences_hours']).__name__)\" '" +
                              report + "'");
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.out, "['STORE.LOC'] 0 True True True float\n");
}

TEST_F(OptimiseCli, SavesAScheduleTheVerificationPasses) {
    emptyStore();
    // The cleared week has to fail first, or the pass after optimising would prove nothing.
    ASSERT_NE(program("--verify --all STORE").status, 0);
    const Result result = program("--optimise STORE");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Job-days covered: 0 of 30 before, 30 of 30 after\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Proven optimal\n"), std::string::npos) << result.out;
    const Result verified = program("--verify --all STORE");
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_EQ(verified.out, "");
    // Optimised again, the week stays as it is.
    const std::vector<uint8_t> saved = test_support::readBytes(dir / "STORE.LOC");
    EXPECT_NE(program("--optimise STORE").out.find("Lines changed: 0"), std::string::npos);
    EXPECT_EQ(test_support::readBytes(dir / "STORE.LOC"), saved);
}

TEST_F(OptimiseCli, Statuses) {
    {
        // A job no one can do: at 02:00a to 03:00a nobody is available.
        records::LocationRecord store = location("STORE.LOC");
        // Takes the first unused job, one whose start is off, and stops there. The demo needs 30
        // job-days; this job adds five that cannot be filled, hence 30 of 35 and status 1.
        for (int j = 1; j <= records::kJobCount; ++j)
            if (store.jobs[j].startTime == timeutil::kOff) {
                store.jobs[j].startTime = "02:00a";
                store.jobs[j].endTime = "03:00a";
                break;
            }
        putLocation("STORE.LOC", store);
        const Result result = program("--optimise --dry-run STORE");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find("30 of 35 after"), std::string::npos) << result.out;
    }
    struct Case {
        const char* arguments;
        int status;
    };
    // Status 2 covers missing or surplus locations, bad budgets, an option that does not go with
    // --optimise, and --dry-run or --budget without it. Status 3 is for a location that is not
    // there.
    const Case cases[] = {
        {"--optimise", 2},
        {"--optimise STORE CAFE", 2},
        {"--optimise --budget 0 STORE", 2},
        {"--optimise --budget soon STORE", 2},
        {"--optimise --week 2026-12-28 STORE", 2},
        {"--dry-run STORE", 2},
        {"--budget 500 --verify STORE", 2},
        {"--optimise NOWHERE", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(program(c.arguments).status, c.status) << c.arguments;
}

TEST_F(OptimiseCli, TheOrderOfTheEmployeeFilesDoesNotChangeTheSchedule) {
    emptyStore();
    // Copied after the clearing, so both runs start from the same STORE.LOC. The copy lies beside
    // `dir`, not in it, so TearDown does not reach it and the test removes it itself.
    const std::filesystem::path copy = dir.string() + "-shuffled";
    std::filesystem::copy(dir, copy);
    // The employee records and their keys each in another order, the keys' record numbers and
    // the records' own numbers following.
    const std::vector<uint8_t> keyBytes = test_support::readBytes(copy / "TERVA.KEY");
    const std::vector<uint8_t> employeeBytes = test_support::readBytes(copy / "TERVA.EMP");
    const std::size_t keys = keyBytes.size() / records::kKeyRecordSize;
    const std::size_t employees = employeeBytes.size() / records::kEmployeeRecordSize;
    ASSERT_GT(keys, 3u);
    std::vector<std::size_t> placeOf(employees);
    // Maps old place to new by reversing the file: with 12 records, 0 goes to 11 and 3 to 8.
    for (std::size_t i = 0; i < employees; ++i) placeOf[i] = employees - 1 - i;
    std::vector<uint8_t> newEmployees(employeeBytes.size());
    for (std::size_t i = 0; i < employees; ++i) {
        records::EmployeeRecord record = records::decodeEmployeeRecord(
            std::span<const uint8_t>(employeeBytes).subspan(i * records::kEmployeeRecordSize, records::kEmployeeRecordSize));
        record.recordNumber = static_cast<int32_t>(placeOf[i]);
        const records::EmployeeBytes bytes = records::encodeEmployeeRecord(record);
        std::copy(bytes.begin(), bytes.end(), newEmployees.begin() + static_cast<long>(placeOf[i] * records::kEmployeeRecordSize));
    }
    std::vector<records::KeyRecord> keyRecords;
    for (std::size_t i = 0; i < keys; ++i) {
        records::KeyRecord key = records::decodeKeyRecord(
            std::span<const uint8_t>(keyBytes).subspan(i * records::kKeyRecordSize, records::kKeyRecordSize));
        // A key whose number names no employee record keeps it, since placeOf has no entry for it.
        if (key.recordNumber >= 0 && static_cast<std::size_t>(key.recordNumber) < employees)
            key.recordNumber = static_cast<int32_t>(placeOf[static_cast<std::size_t>(key.recordNumber)]);
        keyRecords.push_back(key);
    }
    // The fixed seed gives the same order on every run with the same standard library, so a
    // failure can be repeated.
    std::shuffle(keyRecords.begin(), keyRecords.end(), std::mt19937(7));
    std::vector<uint8_t> newKeys;
    for (const records::KeyRecord& key : keyRecords) {
        const records::KeyBytes bytes = records::encodeKeyRecord(key);
        newKeys.insert(newKeys.end(), bytes.begin(), bytes.end());
    }
    test_support::writeBytes(copy / "TERVA.KEY", newKeys);
    test_support::writeBytes(copy / "TERVA.EMP", newEmployees);
    // Makes sure the two runs really read different key files.
    ASSERT_NE(test_support::readBytes(copy / "TERVA.KEY"), keyBytes);

    EXPECT_EQ(program("--optimise STORE").status, 0);
    EXPECT_EQ(program("--optimise STORE", copy).status, 0);
    // Compared byte for byte: even an equally good schedule with other people on the lines would
    // fail.
    EXPECT_EQ(test_support::readBytes(copy / "STORE.LOC"), test_support::readBytes(dir / "STORE.LOC"));
    std::filesystem::remove_all(copy);
}

}  // namespace
