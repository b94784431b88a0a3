// The offer at start-up to restore what TERVA.CRS saved of the location being loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "program_harness.h"
#include "records/location_record.h"
#include "shell/crash_restore.h"
#include "cli/demo_data.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

// Tries the rule by itself, without files or a screen. Each refused case breaks one condition and
// keeps the others, so a condition that was dropped shows up under its own label.
TEST(CrashRestoreRule, OnlyLaterWorkOfTheSameLocationAndWeek) {
    records::LocationRecord loaded = records::newLocationRecord();
    loaded.locationName = "Bakery";
    loaded.weekStartDate = 46020;
    records::LocationRecord edited = loaded;
    edited.line(1).start(1) = "09:00a";
    // One nanosecond apart within the same second: a comparison of whole seconds would take the
    // two as equal and refuse the first case.
    const timespec older{1000, 0}, newer{1000, 1};
    struct Case {
        const char* what;
        records::LocationRecord crash;
        timespec crashWritten;
        bool restores;
    };
    records::LocationRecord otherName = edited, otherWeek = edited;
    otherName.locationName = "Cafe";
    // Seven days after 46020, so the name still matches and only the week differs.
    otherWeek.weekStartDate = 46027;
    const Case cases[] = {
        {"later edits of the location", edited, newer, true},
        {"written before the location's file", edited, {999, 0}, false},
        {"written in the same instant", edited, older, false},
        {"another location", otherName, newer, false},
        {"another week of the location", otherWeek, newer, false},
        {"nothing the file lacks", loaded, newer, false},
    };
    // The location's file always has the older time. A crash file with that same time is refused,
    // so it must be strictly later.
    for (const Case& c : cases) EXPECT_EQ(shell::crashFileRestores(c.crash, c.crashWritten, loaded, older), c.restores) << c.what;
}

// Prepares a directory in which the offer is due. The program is not started here, so a test can
// still change the crash file first. run is declared last and is therefore destroyed first, before
// the directory it works in.
class CrashRestore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
        // The stored bytes are kept so that tests can show the file stays untouched until a save.
        store = readBytes(dir / "STORE.LOC");
        // The crash file: the store with Monday's opening on line 1 moved to 06:30a, written
        // after the store's file.
        records::LocationRecord crashed = records::decodeLocationRecord(store);
        crashed.line(1).start(1) = "06:30a";
        records::LocationBytes bytes = records::encodeLocationRecord(crashed);
        writeBytes(dir / "TERVA.CRS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // The two files are written moments apart and might carry the same time, which the rule
        // refuses. Setting the store back five minutes makes the crash file clearly later.
        std::filesystem::last_write_time(dir / "STORE.LOC",
                                         std::filesystem::last_write_time(dir / "TERVA.CRS") - std::chrono::minutes(5));
    }
    void start() {
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
    }
    TempDirectory dir;
    std::vector<uint8_t> store;
    ProgramRun run;
};

TEST_F(CrashRestore, YesMakesTheCrashFileTheUnsavedWorkingCopy) {
    start();
    ASSERT_TRUE(run.waitFor("holds changes to STORE.LOC that were never saved.")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains((dir / "TERVA.CRS").string()));
    ASSERT_TRUE(run.idle());
    run.type(kit::charKey('y'));
    ASSERT_TRUE(run.waitFor("06:30a")) << run.dump();
    // Accepting changes only the copy in memory. The file is written later, by the save at the
    // exit.
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), store);  // not saved yet
    // Saved at the exit like any change.
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(kit::charKey('y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    // The restored time has reached the file, so the program treated the restored copy as changed
    // and offered to save it.
    EXPECT_EQ(records::decodeLocationRecord(readBytes(dir / "STORE.LOC")).line(1).start(1), "06:30a");
}

TEST_F(CrashRestore, NoLeavesTheLocationAndTheCrashFileAsTheyAre) {
    const std::vector<uint8_t> crash = readBytes(dir / "TERVA.CRS");
    start();
    ASSERT_TRUE(run.waitFor("holds changes to STORE.LOC that were never saved.")) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(kit::charKey('n'));
    ASSERT_TRUE(run.idle());
    // Checked once the program is idle again. Looked for right after the key, the time could be
    // missing just because the screen was not drawn yet.
    EXPECT_FALSE(run.screen().frameContains("06:30a")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), store);
    // Answering No does not use up the crash file, so the work in it is still there afterwards.
    EXPECT_EQ(readBytes(dir / "TERVA.CRS"), crash);
}

TEST_F(CrashRestore, AShortCrashFileIsPassedOverWithoutAWord) {
    std::vector<uint8_t> cut = readBytes(dir / "TERVA.CRS");
    // 100 bytes are far too few for a location record, so there is nothing to decode and compare
    // with the store.
    cut.resize(100);
    writeBytes(dir / "TERVA.CRS", cut);
    start();
    ASSERT_TRUE(run.waitFor("Harbour Street Shop")) << run.dump();
    ASSERT_TRUE(run.idle());
    // The location is already shown and the program idle, so a question about the crash file would
    // be on the screen by now.
    EXPECT_FALSE(run.screen().frameContains("Crash file")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

}  // namespace
