// --verify of the real binary against the verification the program runs itself: the same
// records, in the same order, from the same data set; and its statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checking/verification.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/location_file.h"
#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "cli/command_line_modes.h"
#include "support/file_bytes.h"
#include "timeutil/dates.h"
#include "ui/state.h"

namespace {

// run() changes into the data directory before it starts this path, so TERVA_BINARY_DIR has to be
// absolute.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// One run of the binary: its exit status, which stays -1 when the pipe could not be opened or the
// shell did not exit normally, and its standard output split into lines.
struct Result {
    int status = -1;
    std::vector<std::string> lines;
};

// The arguments go to the shell unquoted, so "--verify --all STORE" arrives as three words. The
// directory stands in single quotes and must not contain one itself. Standard error is thrown
// away; a test that needs it has to build its own command.
Result run(const std::string& arguments, const std::filesystem::path& directory) {
    std::string command = "cd '" + directory.string() + "' && TERVA='" + directory.string() + "' '" + kBinary + "' " +
                          arguments + " 2>/dev/null </dev/null";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    // pclose gives a wait status, not the exit code, hence the two macros. The loop above has read
    // to end of file first, so closing the pipe cannot cut the program's output short.
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream text(out);
    // getline drops the newline and adds nothing for a final one: "a\nb\n" gives two lines, and no
    // output gives an empty vector, which the tests take to mean no errors.
    for (std::string line; std::getline(text, line);) result.lines.push_back(line);
    return result;
}

// Gives each test a demo data set of its own in a temporary directory, which the binary reads
// through run() and this process through verifiedInProcess(). The latter changes the working
// directory and the global directories and location, so a test that compares the two passes the
// same location and the same choice of all schedules to both.
class VerifyCli : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/terva-verify-XXXXXX";
        dir = mkdtemp(pattern);
        // Only the unique name is kept: --make-demo is handed a path that does not exist yet. The
        // removal works because mkdtemp leaves the directory empty.
        std::filesystem::remove(dir);
        ASSERT_EQ(std::system(("'" + kBinary + "' --make-demo '" + dir.string() + "'").c_str()), 0);
        before = std::filesystem::current_path();
    }
    void TearDown() override {
        // Step out first: verifiedInProcess() may have left the process inside the directory that
        // is deleted next.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(dir);
    }
    // What the program's own verification finds, run in this process on the same files.
    std::vector<std::string> verifiedInProcess(const std::string& locationFile, bool checkAll) {
        std::filesystem::current_path(dir);
        // These are process-wide settings, so they are set again on each call, as every test has
        // another directory. The trailing slash is part of the value.
        files::directories().startupDirectory = dir.string() + "/";
        files::directories().dataDirectory = dir.string() + "/";
        platform::GiveUpPolicy giveUp;
        EXPECT_EQ(files::readBusinessRecord(giveUp), files::BusinessReadStatus::Ok);
        files::LoadedLocation& loaded = files::location();
        // Puts the location into the global state by hand, the file's path and the decoded record
        // together, and marks it loaded before the verification starts.
        loaded.path = (dir / locationFile).string();
        loaded.record = records::decodeLocationRecord(test_support::readBytes(loaded.path));
        loaded.loaded = true;
        checking::VerifyRequest request{checkAll, loaded.record.weekStartDate};
        // Each error, then the second line its review box shows, indented under it.
        checking::VerifyOutcome outcome = checking::verifyWithoutDialogue(request);
        // Causes run parallel to errors, one entry per error and empty where there is no second
        // line. This check does not stop the test, so the loop still guards its index.
        EXPECT_EQ(outcome.causes.size(), outcome.errors.size());
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < outcome.errors.size(); ++i) {
            lines.push_back(shell::verificationErrorLine(outcome.errors[i]));
            if (i < outcome.causes.size() && !outcome.causes[i].empty()) lines.push_back("    " + outcome.causes[i]);
        }
        return lines;
    }
    std::filesystem::path dir, before;
};

// Plants two faults, then compares the binary's lines with the in-process ones, order included,
// first for the store alone and then with --all. The second half varies the --week date and uses
// the planted double booking as the sign that the cafe was read.
TEST_F(VerifyCli, FindsWhatTheProgramsOwnVerificationFindsInItsOrder) {
    // The demo week verifies clean; plant a start before the business opens at the store and
    // the store's first employee at the cafe at the same time.
    records::LocationRecord store = records::decodeLocationRecord(test_support::readBytes(dir / "STORE.LOC"));
    records::LocationRecord cafe = records::decodeLocationRecord(test_support::readBytes(dir / "CAFE.LOC"));
    store.line(2).start(1) = "06:00a";
    cafe.line(1).employeeCode = store.line(1).employeeCode;
    cafe.line(1).start(1) = store.line(1).start(1);
    cafe.line(1).end(1) = store.line(1).end(1);
    // The pairs hold pointers, so what is encoded here are the records as changed above. Both
    // files must be on disk before either verification reads them.
    for (auto [name, record] : {std::pair{"STORE.LOC", &store}, std::pair{"CAFE.LOC", &cafe}}) {
        records::LocationBytes bytes = records::encodeLocationRecord(*record);
        test_support::writeBytes(dir / name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    for (bool all : {false, true}) {
        Result cli = run(all ? "--verify --all STORE" : "--verify STORE", dir);
        std::vector<std::string> own = verifiedInProcess("STORE.LOC", all);
        // Two empty lists would compare equal and prove nothing, so there must be something to
        // find.
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(cli.status, 1);
        EXPECT_EQ(cli.lines, own) << (all ? "--all" : "STORE only");
        // The error's own line stays as it was; what the review box shows under it follows,
        // indented, and an error without a second line has none.
        struct Followed {
            std::string error, next;
        };
        // Each entry names an error and the line that must come straight after it. The third error
        // has no second line, so the next error follows it unindented.
        for (const Followed& f : {Followed{"STORE.LOC, line 1, Monday: Employee already scheduled", "    Also booked on CAFE.LOC, line 1"},
                                  Followed{"STORE.LOC, line 2, Monday: No time blocks = job times", "    Monday: job times 06:00a-10:00p"},
                                  Followed{"STORE.LOC, line 2, Monday: Start time < business start",
                                           "STORE.LOC, line 2, Monday: Too much time for job+day"}}) {
            auto at = std::find(cli.lines.begin(), cli.lines.end(), f.error);
            // The double booking only shows when the cafe is read too, so the store-only pass
            // skips that entry.
            if (!all && f.error.find("already") != std::string::npos) continue;
            ASSERT_NE(at, cli.lines.end()) << f.error;
            // at[1] is read below, so the error must not be the last line.
            ASSERT_NE(at + 1, cli.lines.end()) << f.error;
            EXPECT_EQ(at[1], f.next) << f.error;
        }
        bool conflict = false;
        for (const std::string& line : cli.lines) conflict = conflict || line.find("Employee already scheduled") != std::string::npos;
        // Present with --all and absent without it: the store alone cannot reveal a clash with the
        // cafe.
        EXPECT_EQ(conflict, all);
    }
    EXPECT_EQ(run("--verify CAFE", dir).status, 1);  // the planted employee lacks the job's preference

    // --all --week DATE takes the other locations of the week holding DATE, as --export does.
    timeutil::DateNumber start = store.weekStartDate;
    struct Case {
        int daysAfterStart;
        bool cafeChecked;
    };
    // Offsets 0 and 6 are the first and last day of the store's week, -1 and 7 the days just
    // outside it. STORE is named in each run, so the conflict line depends on whether the cafe was
    // taken in.
    for (Case c : {Case{0, true}, Case{3, true}, Case{6, true}, Case{-1, false}, Case{-3, false}, Case{7, false}}) {
        std::string date = timeutil::dateToString(timeutil::addDays(start, c.daysAfterStart), "yyyy-mm-dd");
        Result cli = run("--verify --all --week " + date + " STORE", dir);
        bool conflict = false;
        for (const std::string& line : cli.lines) conflict = conflict || line.find("Employee already scheduled") != std::string::npos;
        EXPECT_EQ(conflict, c.cafeChecked) << "--week " << date;
    }
}

// Covers the statuses other than 1: 0 with no output for clean schedules, 2 for a command line
// that does not fit, 3 for a location that does not exist.
TEST_F(VerifyCli, StatusZeroForAScheduleWithoutErrorsAndTwoForUsage) {
    // The demo week as made, and a shift from the business's opening to its closing on every
    // open day (Saturday and Sunday closed, Friday 25 December a holiday) by an employee free
    // all day: nothing to find.
    Result demo = run("--verify --all STORE", dir);
    EXPECT_EQ(demo.status, 0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(demo.lines.empty()) << demo.lines.front();
    std::filesystem::path busPath = dir / "TERVA.BUS", empPath = dir / "TERVA.EMP";
    records::BusinessRecord business = records::decodeBusinessRecord(test_support::readBytes(busPath));
    business.closedDays = "SU";
    business.businessStart = "09:00a";
    business.businessEnd = "05:00p";
    records::BusinessBytes businessBytes = records::encodeBusinessRecord(business);
    test_support::writeBytes(busPath, std::vector<uint8_t>(businessBytes.begin(), businessBytes.end()));
    std::vector<uint8_t> employees = test_support::readBytes(empPath);
    // The employee file is a run of 786-byte records. Only the first is decoded, and it is copied
    // back over the same bytes below, which leaves the other employees as they were.
    records::EmployeeRecord first = records::decodeEmployeeRecord(std::span<const uint8_t>(employees).first(786));
    first.daysOff = "";
    for (int day = 1; day <= 7; ++day) {
        // All blocks are cleared before block 1 becomes Any; the other way round the loop would
        // wipe it again.
        for (int block = 1; block <= records::kBlocksPerDay; ++block) first.block(day, block) = records::TimeBlock{"NONE", "NONE", 0};
        first.block(day, 1) = records::TimeBlock{"  Any ", "  Any ", 1};
    }
    records::EmployeeBytes firstBytes = records::encodeEmployeeRecord(first);
    std::copy(firstBytes.begin(), firstBytes.end(), employees.begin());
    test_support::writeBytes(empPath, employees);

    records::LocationRecord week = records::newLocationRecord();
    week.weekStartDate = records::decodeLocationRecord(test_support::readBytes(dir / "STORE.LOC")).weekStartDate;
    week.jobs[1].description = "Till";
    // The job asks for exactly the preference this employee has; a mismatch would be reported as
    // an error.
    week.jobs[1].preferenceLevel = first.preferenceCode;
    week.jobs[1].startTime = "09:00a";
    week.jobs[1].endTime = "05:00p";
    week.line(1).jobNumber = 1;
    week.line(1).employeeCode = first.employeeCode;
    // Days 1 to 4 are Monday to Thursday. Day 5 is the holiday and days 6 and 7 are closed, so a
    // shift there would be an error.
    for (int day = 1; day <= 4; ++day) {
        week.line(1).start(day) = "09:00a";
        week.line(1).end(day) = "05:00p";
    }
    for (int line = 2; line <= 60; ++line) week.line(line).jobNumber = 0;
    records::LocationBytes location = records::encodeLocationRecord(week);
    test_support::writeBytes(dir / "QUIET.LOC", std::vector<uint8_t>(location.begin(), location.end()));
    Result quiet = run("--verify QUIET", dir);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();

    EXPECT_EQ(run("--verify", dir).status, 2);
    EXPECT_EQ(run("--verify --week 2026-12-28 STORE", dir).status, 2);  // --week goes with --all
    EXPECT_EQ(run("--verify STORE CAFE", dir).status, 2);
    EXPECT_EQ(run("--verify --employee 3 STORE", dir).status, 2);
    EXPECT_EQ(run("--verify NOSUCH", dir).status, 3);
}

TEST_F(VerifyCli, AReportThatCannotBeWrittenIsStatusThreeWithAMessage) {
    // One error to report, into a device that takes no byte: as for --export, not a silent 1.
    records::LocationRecord store = records::decodeLocationRecord(test_support::readBytes(dir / "STORE.LOC"));
    store.line(2).start(1) = "06:00a";
    records::LocationBytes bytes = records::encodeLocationRecord(store);
    test_support::writeBytes(dir / "STORE.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    // Shows that there is a line to write; with no output, the full device would never be noticed.
    ASSERT_EQ(run("--verify STORE", dir).status, 1);
    const std::filesystem::path errors = dir / "stderr.txt";
    // Built by hand because run() reads standard output through a pipe and discards standard
    // error, while here the first must fail and the second is examined.
    std::string command = "cd '" + dir.string() + "' && TERVA='" + dir.string() + "' '" + kBinary +
                          "' --verify STORE >/dev/full 2>'" + errors.string() + "' </dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream text(errors);
    std::string message((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("the output could not be written"), std::string::npos) << message;
}

}  // namespace
