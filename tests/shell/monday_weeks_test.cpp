// Weeks start on Monday, as the schedule labels its days: the start date offered and typed for
// a new location, a file made elsewhere with another start, and the command line on such a
// file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "base/bytes.h"
#include "program_harness.h"
#include "files/employee_pack.h"
#include "records/location_record.h"
#include "cli/command_line_modes.h"
#include "cli/planning_modes.h"
#include "terminal/keys.h"
#include "timeutil/dates.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

constexpr std::size_t kWeekStart = 7208;

// Saturday 2 January 2027; its week began on Monday 28 December 2026.
class MondayWeeks : public ::testing::Test {
protected:
    void SetUp() override {
        timeutil::setNowSource([] { return timeutil::LocalDateTime{{2027, 1, 2}, 10, 0, 0}; });
        writeDefaultBusinessFile(dir.path());
        writeBytes(dir / "TERVA.HOL", {});
    }
    void TearDown() override { timeutil::setNowSource(nullptr); }

    // A location file whose week starts on the given date, as another program may have made it.
    void writeWeek(const std::string& name, timeutil::DateNumber start) {
        records::LocationRecord record = records::newLocationRecord();
        record.locationName = "Bakery";
        record.weekStartDate = start;
        const records::LocationBytes bytes = records::encodeLocationRecord(record);
        writeBytes(dir / (name + ".LOC"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    TempDirectory dir;
};

TEST_F(MondayWeeks, ANewLocationIsOfferedThisWeeksMondayAndATypedOtherDayItsMonday) {
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "BAKERY";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Description: ")) << run.dump();
    run.idle();
    run.screen().typeText("Bakery");
    ASSERT_TRUE(typeUntil(run, key::Enter, "Starting date: 12/28/26")) << run.dump();
    // A Thursday typed: the Monday before it is offered; Esc asks for the date again.
    run.type(key::Ctrl('y'));
    run.screen().typeText("12/31/26");
    ASSERT_TRUE(typeUntil(run, key::Enter, "Not a Monday. Start on 12/28/26? (Y/N)")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Starting date: 12/31/26")) << run.dump();
    run.type(key::Ctrl('y'));
    run.screen().typeText("01/09/27");  // a Saturday: the Monday of its own week
    ASSERT_TRUE(typeUntil(run, key::Enter, "Not a Monday. Start on  1/ 4/27? (Y/N)")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('Y'), "Bakery")) << run.dump();
    ASSERT_TRUE(run.waitFor(" 1/ 4/27")) << run.dump();  // the week's first day on the frame
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(kit::getU16(readBytes(dir / "BAKERY.LOC"), kWeekStart), timeutil::dateFromParts(2027, 1, 4));
}

TEST_F(MondayWeeks, AFileStartingOnAnotherDayLoadsAsItIsWithOneMessage) {
    writeWeek("BAKERY", timeutil::dateFromParts(2027, 1, 2));  // a Saturday
    const std::vector<uint8_t> before = readBytes(dir / "BAKERY.LOC");
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "BAKERY";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Week start is not a Monday....Press <Esc>")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Bakery")) << run.dump();
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("not a Monday")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains(" 1/ 2/27")) << run.dump();  // the date as the file has it
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "BAKERY.LOC"), before);
}

TEST_F(MondayWeeks, TheCommandLineWarnsAboutAWeekNotStartingOnMonday) {
    writeBytes(dir / "TERVA.EMP", {});
    writeBytes(dir / "TERVA.KEY", {});
    writeWeek("BAKERY", timeutil::dateFromParts(2027, 1, 2));
    writeWeek("CAFE", timeutil::dateFromParts(2026, 12, 28));
    setenv("TERVA", dir.path().c_str(), 1);
    struct Case {
        const char* mode;
        const char* location;
        bool warned;
    } cases[] = {{"csv", "BAKERY", true},   {"ical", "BAKERY", true}, {"verify", "BAKERY", true},
                 {"hours", "BAKERY", true}, {"candidates", "BAKERY", true}, {"optimise", "BAKERY", true},
                 {"csv", "CAFE", false},    {"verify", "CAFE", false}, {"hours", "CAFE", false}};
    for (const Case& c : cases) {
        shell::ProgramArgs args;
        args.programPath = "tervalonplan";
        args.locations = {c.location};
        std::ostringstream out, err;
        const std::string mode = c.mode;
        int status = 0;  // verification may find errors in a week of default jobs
        if (mode == "verify") {
            status = shell::runVerifyMode(args, out, err, files::recoverInterruptedPackWithoutScreen);
        } else if (mode == "hours") {
            status = shell::runHoursMode(args, out, err);
        } else if (mode == "optimise") {
            status = shell::runOptimiseMode(args, out, err, files::recoverInterruptedPackWithoutScreen);
        } else if (mode == "candidates") {
            args.candidateLine = 1;
            status = shell::runCandidatesMode(args, out, err);
        } else {
            args.exportFormat = mode;  // a calendar reads the files twice: still one warning
            status = shell::runExportMode(args, out, err, files::recoverInterruptedPackWithoutScreen);
        }
        EXPECT_LE(status, 1) << mode << " " << c.location << ": " << err.str();
        const std::string text = err.str();
        const std::string warning = ".LOC: its week starts on a Saturday (2027-01-02), not on a Monday; its days are "
                                    "taken as Monday to Sunday\n";
        if (c.warned) {
            EXPECT_EQ(text.rfind("tervalonplan: warning: ", 0), 0u) << mode << ": " << text;
            EXPECT_NE(text.find(c.location + warning), std::string::npos) << mode << ": " << text;
            EXPECT_EQ(text.find("warning:"), text.rfind("warning:")) << mode << ": said once: " << text;
        } else {
            EXPECT_EQ(text, "") << mode << " " << c.location;
        }
    }
    unsetenv("TERVA");
}

}  // namespace
