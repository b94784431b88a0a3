// --candidates, --hours and the JSON documents of the real binary on the demo data set, each
// document read back by Python's json module, and the statuses of wrong command lines.
#include <gtest/gtest.h>

#include "records/location_record.h"
#include "support/file_bytes.h"
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

struct Result {
    int status = -1;
    std::string out;
};

Result run(const std::string& command) {
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class PlanningCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (run("command -v python3").status != 0) GTEST_SKIP() << "python3 is not installed";
        char pattern[] = "/tmp/terva-planning-cli-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::remove(dir);
        ASSERT_EQ(std::system(("'" + kBinary + "' --make-demo '" + dir.string() + "' >/dev/null").c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string program(const std::string& arguments) const {
        return "cd '" + dir.string() + "' && TERVA='" + dir.string() + "' '" + kBinary + "' " + arguments + " 2>/dev/null";
    }
    // The program's standard output read by json.load, then the Python expression's value printed.
    // The status is the program's; the output is Python's.
    Result readBack(const std::string& arguments, const std::string& expression) const {
        const std::string document = (dir / "out.json").string();
        Result result;
        result.status = run(program(arguments) + " > '" + document + "'").status;
        const std::string script = "import json,sys; d=json.load(sys.stdin); print(" + expression + ")";
        result.out = run("python3 -c '" + script + "' < '" + document + "'").out;
        return result;
    }
    std::filesystem::path dir;
};

TEST_F(PlanningCli, CandidatesAsJsonAndAsLines) {
    // Line 2 of the demo shop is Rolf's (112): he alone is free when the line is his.
    Result json = readBack("--candidates STORE 2 --day 2 --json",
                           "d[\"location\"], d[\"line\"], d[\"day\"], d[\"week_start\"], len(d[\"candidates\"]), "
                           "[(c[\"code\"], c[\"able\"], c[\"reason\"], c[\"hours_booked\"]) for c in d[\"candidates\"][:2]], "
                           "sorted(d[\"candidates\"][0].keys())");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out,
              "STORE.LOC 2 2 2026-12-28 12 [(112, True, None, 0.0), (102, False, 'at STORE Tue 2:00p-10:00p', 40.0)] "
              "['able', 'code', 'hours_booked', 'name', 'preference', 'reason']\n");
    Result lines = run(program("--candidates STORE 2"));
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.out.substr(0, lines.out.find('\n')), "112  Rolf G. Sand            0:00  can work it");
}

TEST_F(PlanningCli, HoursVerifyAndExportReadBackAsJson) {
    Result hours = readBack("--hours --json STORE CAFE",
                            "d[\"week_start\"], d[\"locations\"], d[\"employees\"][0][\"code\"], d[\"employees\"][0][\"week_hours\"], "
                            "d[\"employees\"][0][\"available_hours\"], len(d[\"employees\"][0][\"days\"]), d[\"spread\"]");
    EXPECT_EQ(hours.status, 0);
    // 108 is available 15 hours a day, not on Sunday (closed) nor on Friday, a holiday of TERVA.HOL.
    EXPECT_EQ(hours.out,
              "2026-12-28 ['STORE.LOC', 'CAFE.LOC'] 108 60.0 75.0 7 {'employees': 12, 'fewest': 40.0, 'most': 60.0, 'mean': 42.08}\n");
    // Without LOCATION: every location whose week holds the date; a week with none books nobody.
    struct WeekCase {
        const char* week;
        const char* expected;
    };
    for (const WeekCase& c : {WeekCase{"2026-12-30", "['CAFE.LOC', 'STORE.LOC'] 60.0\n"}, WeekCase{"2027-01-20", "[] 0.0\n"}}) {
        Result week = readBack(std::string("--hours --json --week ") + c.week,
                               "sorted(d[\"locations\"]), max(e[\"week_hours\"] for e in d[\"employees\"])");
        EXPECT_EQ(week.status, 0) << c.week;
        EXPECT_EQ(week.out, c.expected) << c.week;
    }

    Result clean = readBack("--verify --all --json STORE", "d[\"location\"], d[\"errors\"]");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "STORE.LOC []\n");

    Result exported = readBack("--export json STORE",
                               "len(d[\"bookings\"]), sorted(d[\"bookings\"][0].items())");
    EXPECT_EQ(exported.status, 0);
    // As many bookings as the spreadsheet export has rows below its header.
    const int rows = std::stoi(run(program("--export csv STORE") + " | wc -l").out) - 1;
    EXPECT_EQ(exported.out.substr(0, exported.out.find(' ')), std::to_string(rows));
    EXPECT_NE(exported.out.find("('employee_name', 'Ida K. Jung')"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("('hours', 8.0)"), std::string::npos) << exported.out;
}

TEST_F(PlanningCli, VerifyErrorsAsJson) {
    // A copy of the shop books its employees a second time at the same hours.
    std::filesystem::copy_file(dir / "STORE.LOC", dir / "DUP.LOC");
    Result errors = readBack("--verify --all --json DUP",
                             "d[\"location\"], len(d[\"errors\"]) == len(set((e[\"line\"], e[\"day\"]) for e in d[\"errors\"])), "
                             "d[\"errors\"][0]");
    EXPECT_EQ(errors.status, 1);
    EXPECT_EQ(errors.out,
              "DUP.LOC True {'location_file': 'DUP.LOC', 'line': 1, 'day': 1, 'code': 'T', 'message': 'Employee already "
              "scheduled', 'detail': 'Also booked on STORE.LOC, line 1'}\n");
    // One line per error, and under it, indented, each detail the document holds.
    Result lines = run(program("--verify --all DUP") + " | grep -vc '^ '");
    Result count = readBack("--verify --all --json DUP", "len(d[\"errors\"])");
    EXPECT_EQ(lines.out, count.out);
    Result detailLines = run(program("--verify --all DUP") + " | grep '^    ' | sed 's/^    //'");
    Result details = readBack("--verify --all --json DUP", "chr(10).join(e[\"detail\"] for e in d[\"errors\"] if e[\"detail\"])");
    EXPECT_EQ(detailLines.out, details.out);
    EXPECT_NE(details.out, "\n");
}

// --copy-week makes the next weeks as the menu command does, lists their conflicts and writes
// them; a second run finds the files there and writes none. The JSON is read back by Python.
TEST_F(PlanningCli, CopyWeekWritesNewWeeksOnlyAndReportsAsJson) {
    Result json = readBack("--copy-week STORE --weeks 2 --json",
                           "d[\"location\"], [(w[\"location_file\"], w[\"week_start\"], w[\"existed\"], w[\"written\"], "
                           "type(w[\"conflicts\"]).__name__) for w in d[\"weeks\"]], "
                           "all(sorted(c.keys()) == [\"code\", \"day\", \"detail\", \"line\", \"message\"] for w in d[\"weeks\"] for c in w[\"conflicts\"])");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out,
              "STORE.LOC [('STORE0.LOC', '2027-01-04', False, True, 'list'), ('STORE1.LOC', '2027-01-11', False, True, 'list')] "
              "True\n");
    const std::vector<uint8_t> week0 = test_support::readBytes(dir / "STORE0.LOC");
    ASSERT_EQ(week0.size(), records::kLocationRecordSize);
    EXPECT_EQ(records::decodeLocationRecord(week0).weekStartDate,
              records::decodeLocationRecord(test_support::readBytes(dir / "STORE.LOC")).weekStartDate + 7);
    // Again: STORE0.LOC is there, so nothing is written and the status says so.
    Result again = run(program("--copy-week STORE"));
    EXPECT_EQ(again.status, 3);
    EXPECT_NE(again.out.find("STORE0.LOC  week of 1/ 4/27"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("written"), std::string::npos) << again.out;
    EXPECT_EQ(test_support::readBytes(dir / "STORE0.LOC"), week0);
}

TEST_F(PlanningCli, WrongCommandLines) {
    for (const char* arguments : {"--candidates STORE 61", "--candidates STORE", "--candidates STORE 2 --day 8",
                                  "--day 2 --verify STORE", "--json STORE", "--candidates STORE 2 --week 2026-12-28",
                                  "--hours --employee 105", "--copy-week", "--copy-week STORE --weeks 11",
                                  "--weeks 2 --verify STORE", "--copy-week STORE --week 2026-12-28"})
        EXPECT_EQ(run(program(arguments)).status, 2) << arguments;
    EXPECT_EQ(run(program("--candidates NOWHERE 2")).status, 3);
}

}  // namespace
