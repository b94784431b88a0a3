// The modes of the real binary that need no terminal: --export csv|ical and their statuses, run
// on the demo data set.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/record_file.h"

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// A status of -1 means no exit code was obtained: the pipe did not open, or the shell was ended by
// a signal. Real exit codes run from 0 to 255, so no expected status can match it by accident.
struct Result {
    int status = -1;
    std::string out, err;
};

// Arguments go into the shell line unquoted, so the shell splits them into words and "STORE CAFE"
// arrives as two. The paths stand in single quotes and so must not contain one.
Result run(const std::string& arguments, const std::filesystem::path& directory) {
    std::string errPath = (directory / "stderr.txt").string();
    // The cd makes relative arguments such as "--split cal" land in the test's directory. The
    // fixed TZ makes the calendar's time zone independent of the machine. A popen pipe carries
    // standard output alone, so errors go to a file, and the empty input keeps a run from waiting
    // for keys.
    std::string command = "cd '" + directory.string() + "' && TERVA='" + directory.string() + "' TZ=Europe/Berlin '" + kBinary +
                          "' " + arguments + " 2>'" + errPath + "' </dev/null";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    // pclose waits for the shell to end, so it comes before the error file is read; read earlier,
    // that file could be incomplete.
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

// Counts newline characters, so a CRLF row counts once and a last line without a newline is left
// out: "a\r\nb" gives 1.
int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

std::string textOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives -1 for text libical cannot parse, which keeps a broken calendar distinct from one with 0
// events. The parsed component belongs to the caller and is freed here.
int countEvents(const std::string& calendarText) {
    icalcomponent* calendar = icalparser_parse_string(calendarText.c_str());
    if (!calendar) return -1;
    int events = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
    icalcomponent_free(calendar);
    return events;
}

class ExportCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/terva-export-XXXXXX";
        dir = mkdtemp(pattern);
        // Only the unique name is kept: --make-demo gets a path that does not exist yet.
        std::filesystem::remove(dir);
        ASSERT_EQ(std::system(("'" + kBinary + "' --make-demo '" + dir.string() + "'").c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ExportCli, CsvOfNamedLocationsAndOfTheirWeekAgree) {
    Result named = run("--export csv STORE CAFE", dir);
    ASSERT_EQ(named.status, 0) << named.err;
    // rfind with position 0 can match only at the start, so this checks that the output begins
    // with the header.
    EXPECT_EQ(named.out.rfind("date,weekday,location,job,employee code,employee name,start,end,hours\r\n", 0), 0u);
    EXPECT_GT(countLines(named.out), 10);
    // The demo week, found as a verification of all schedules finds its locations.
    std::string monday = named.out.substr(named.out.find("\r\n") + 2, 10);
    Result week = run("--export csv --week " + monday, dir);
    ASSERT_EQ(week.status, 0) << week.err;
    EXPECT_EQ(countLines(week.out), countLines(named.out));
    Result elsewhere = run("--export csv --week 1999-01-04", dir);
    EXPECT_EQ(elsewhere.status, 0);
    EXPECT_EQ(countLines(elsewhere.out), 1);  // the header only
}

// YYYY-MM-DD of a date some days from another, by the standard calendar.
std::string shiftedDate(const std::string& isoDate, int days) {
    using namespace std::chrono;
    year_month_day date{year{std::stoi(isoDate.substr(0, 4))}, month{unsigned(std::stoi(isoDate.substr(5, 2)))},
                        day{unsigned(std::stoi(isoDate.substr(8, 2)))}};
    // Adding days needs the serial day count of sys_days, which carries over month and year ends:
    // 2024-03-01 with -1 becomes 2024-02-29.
    year_month_day shifted{sys_days{date} + std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(shifted.year()), unsigned(shifted.month()), unsigned(shifted.day()));
    return text;
}

TEST_F(ExportCli, WeekTakesTheWeekHoldingTheDate) {
    Result named = run("--export csv STORE CAFE", dir);
    ASSERT_EQ(named.status, 0) << named.err;
    std::string start = named.out.substr(named.out.find("\r\n") + 2, 10);  // the demo week's first day
    struct Case {
        int daysAfterStart;
        bool holdsTheWeek;
    };
    // Offsets 0 and 6 are the first and last day of the week, -1 and 7 the nearest days outside
    // it. For a week starting 2024-01-01, 01-07 must find it and 01-08 must not.
    for (Case c : {Case{0, true}, Case{1, true}, Case{6, true}, Case{-1, false}, Case{-6, false}, Case{7, false}}) {
        std::string date = shiftedDate(start, c.daysAfterStart);
        Result week = run("--export csv --week " + date, dir);
        ASSERT_EQ(week.status, 0) << week.err;
        EXPECT_EQ(countLines(week.out), c.holdsTheWeek ? countLines(named.out) : 1) << "--week " << date;
    }
}

TEST_F(ExportCli, IcalForOneEmployeeAndOneFilePerEmployee) {
    Result all = run("--export ical STORE CAFE", dir);
    ASSERT_EQ(all.status, 0) << all.err;
    Result one = run("--export ical --employee 105 STORE CAFE", dir);
    ASSERT_EQ(one.status, 0) << one.err;
    // An unparsable calendar for the one employee would count as -1 and still pass this
    // comparison; the check for more than 0 events catches that.
    EXPECT_GT(countEvents(all.out), countEvents(one.out));
    EXPECT_GT(countEvents(one.out), 0);

    std::filesystem::create_directory(dir / "cal");
    Result split = run("--export ical --split cal STORE CAFE", dir);
    ASSERT_EQ(split.status, 0) << split.err;
    std::ifstream file(dir / "cal" / "employee-105.ics");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(countEvents(text.str()), countEvents(one.out));
    EXPECT_NE(text.str().find("TZID:Europe/Berlin"), std::string::npos);
}

TEST_F(ExportCli, SplitMakesAMissingDirectoryAndNamesOneItCannotMake) {
    Result made = run("--export ical --split cal STORE CAFE", dir);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_GT(countEvents(textOf(dir / "cal" / "employee-105.ics")), 0);

    // Here the parent is missing too. The program makes the last directory of the path but not
    // those above it, and the check on "nosuch" shows that nothing is left behind.
    Result unmade = run("--export ical --split nosuch/cal STORE CAFE", dir);
    EXPECT_EQ(unmade.status, 3);
    EXPECT_NE(unmade.err.find("nosuch/cal: cannot make the directory: No such file or directory"), std::string::npos)
        << unmade.err;
    EXPECT_EQ(unmade.err.find("could not be read"), std::string::npos) << unmade.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "nosuch"));
}

TEST_F(ExportCli, StatusesForUsageMissingFilesAndALockedLocation) {
    EXPECT_EQ(run("--export pdf", dir).status, 2);
    EXPECT_EQ(run("--export csv --week notadate", dir).status, 2);
    EXPECT_EQ(run("--export csv --employee 0", dir).status, 2);
    Result missing = run("--export csv NOSUCH", dir);
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("NOSUCH.LOC: file not found"), std::string::npos) << missing.err;

    // Another station holds the location deny-all while it saves: reported as text, no window.
    platform::RecordFile held;
    // The test process itself holds the lock, so the file must stay open until run has returned.
    ASSERT_EQ(held.open((dir / "STORE.LOC").string(), 8216, platform::kReadWriteDenyAll), 0);
    Result locked = run("--export csv STORE", dir);
    EXPECT_EQ(locked.status, 3);
    EXPECT_NE(locked.err.find("STORE.LOC: locked by another station"), std::string::npos) << locked.err;
    // Terminal control sequences begin with the escape character, so its absence shows that no
    // window was drawn.
    EXPECT_EQ(locked.out.find('\x1b'), std::string::npos);  // nothing of a screen
    held.close();

    // Comes last because the earlier runs need this file. STORE.LOC has been released by now, so
    // the lock cannot be what causes the status 3.
    std::filesystem::remove(dir / "TERVA.BUS");
    Result noBusiness = run("--export csv STORE", dir);
    EXPECT_EQ(noBusiness.status, 3);
    EXPECT_NE(noBusiness.err.find("TERVA.BUS: file not found"), std::string::npos) << noBusiness.err;
}

}  // namespace
