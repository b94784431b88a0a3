// "Optimise schedule" in the whole program on the demo data set with STORE emptied: the
// question, the report, Y saving the new week, N leaving it, and Esc stopping the search early.
#include <gtest/gtest.h>

#include "records/location_record.h"
#include "cli/demo_data.h"
#include "shell/program_harness.h"
#include "terminal/keys.h"

namespace {

using namespace shell_test;
namespace key = kit::key;

records::LocationRecord readStore(const std::filesystem::path& dir) {
    return records::decodeLocationRecord(readBytes(dir / "STORE.LOC"));
}

int bookedJobDays(const records::LocationRecord& location) {
    int booked = 0;
    for (const records::ScheduleLine& line : location.lines)
        for (int d = 1; d <= records::kDaysPerWeek; ++d)
            booked += line.employeeCode != records::kNoEmployee && line.start(d) != timeutil::kOff;
    return booked;
}

class OptimiseCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
        records::LocationRecord store = readStore(dir.path());
        for (records::ScheduleLine& line : store.lines) line.employeeCode = records::kNoEmployee;
        const records::LocationBytes bytes = records::encodeLocationRecord(store);
        writeBytes(dir / "STORE.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));
        emptied = readBytes(dir / "STORE.LOC");
    }
    // Up to the report; escAfterYes types Esc with the Y that starts the search, both at once
    // while the question waits, so that it is there when the search begins.
    void runToReport(ProgramRun& run, bool escAfterYes = false) {
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
        ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
        ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Optimise schedule")) << run.dump();
        ASSERT_TRUE(typeUntil(run, kit::charKey('t'), "Optimise the schedule? (Y/N)")) << run.dump();
        ASSERT_TRUE(run.idle()) << run.dump();
        if (escAfterYes)
            run.type({kit::charKey('y'), key::Esc});
        else
            run.type(kit::charKey('y'));
        ASSERT_TRUE(run.waitFor("Optimised schedule of STORE.LOC", 10000)) << run.dump();
    }
    TempDirectory dir;
    std::vector<uint8_t> emptied;
};

TEST_F(OptimiseCommand, YPutsTheBestWeekInTheScheduleAndSavesIt) {
    ProgramRun run;
    runToReport(run);
    EXPECT_TRUE(run.screen().frameContains("Job-days covered: 0 of 30 before, 30 of 30 after")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Proven optimal")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Y: replace the lines  N: leave the week")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('y'), "Alt-F1 for help index")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Optimised schedule of")) << run.dump();
    EXPECT_EQ(bookedJobDays(readStore(dir.path())), 30);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(bookedJobDays(readStore(dir.path())), 30);
}

TEST_F(OptimiseCommand, NLeavesTheWeekAsItWas) {
    ProgramRun run;
    runToReport(run);
    ASSERT_TRUE(typeUntil(run, kit::charKey('n'), "Alt-F1 for help index")) << run.dump();
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), emptied);
    // Saved at the end, the week in memory is still the empty one.
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    run.type(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(bookedJobDays(readStore(dir.path())), 0);
}

TEST_F(OptimiseCommand, EscStopsWithTheBestSoFar) {
    ProgramRun run;
    runToReport(run, true);
    EXPECT_TRUE(run.screen().frameContains("Job-days covered: 0 of 30 before, 30 of 30 after")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Proven optimal")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Stopped at Esc with the best schedule so far.")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('n'), "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
