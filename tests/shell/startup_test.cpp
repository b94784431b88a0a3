// Start-up in its documented order, and the endings it can lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "terminal/keys.h"
#include "program_harness.h"
#include "store/default_business.h"
#include "shell/exit_report.h"
#include "shell/run_state.h"

using namespace shell_test;
namespace key = kit::key;

// Each test here lays out files in a temporary directory, and sometimes the environment, before
// run.start(), because start-up is where they take effect. It then drives the program by waiting
// for screen text and typing keys. finish() gives the exit code and the closing report, and the
// files on disk show how far start-up got. Here the directory stays empty, so the run must end
// before it creates any employee file.
TEST(Startup, WithoutBusinessFileEndsWith255AndItsMessage) {
    TempDirectory dir;
    ProgramRun run;
    run.start();
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_EQ(outcome.report, "Cannot find business file....Abnormal abort");
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.CRS"));
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.EMP"));
}

TEST(Startup, InsideItsOwnShellEndsWith254WithoutTakingTheScreen) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    setenv("PROMPT", "Type EXIT to return...$P$G", 1);
    ProgramRun run;
    run.start();
    shell::ProgramOutcome outcome = run.finish();
    // The variable belongs to the whole test process, so it is removed once the run has ended;
    // left in place it would reach the tests that follow.
    unsetenv("PROMPT");
    EXPECT_EQ(outcome.exitCode, 254);
    EXPECT_FALSE(outcome.restoreScreen);
    EXPECT_EQ(outcome.report, "Already running a copy of Tervalonplan.......Type EXIT to return to it");
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.EMP"));
}

// The counterpart of the test above: PROMPT is set, but to a plain "$P$G" without the EXIT text,
// so its mere presence must not end the program.
TEST(Startup, AnotherPromptIsNoObstacle) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    // With TEST already on disk, start-up goes to the menu instead of stopping to ask for a new
    // location's name.
    writeLocationFile(dir.path(), "TEST", "Prompt test");
    setenv("PROMPT", "$P$G", 1);
    ProgramRun run;
    run.start();
    // EXPECT rather than ASSERT, so that a failure here still goes on to quit the program and
    // unset PROMPT.
    EXPECT_TRUE(run.waitFor("View screen"));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    unsetenv("PROMPT");
}

TEST(Startup, CreatesEmptyEmployeeFilesAndTheDefaultLocation) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeBytes(dir / "TERVA.HOL", {});  // no holidays, and no message about them
    ProgramRun run;
    run.start();
    // A new location asks for its name first.
    ASSERT_TRUE(run.waitFor("Description: ")) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(key::Esc);
    quitWithoutSaving(run);
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.report, "");
    // Zero bytes means that the files are created but hold no record yet.
    EXPECT_EQ(std::filesystem::file_size(dir / "TERVA.EMP"), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir / "TERVA.KEY"), 0u);
    // The run quit without saving, so this file comes from start-up making the location, not from
    // a save at the end. It already has the full size of one record.
    ASSERT_TRUE(std::filesystem::exists(dir / "TEST.LOC"));
    EXPECT_EQ(std::filesystem::file_size(dir / "TEST.LOC"), records::kLocationRecordSize);
}

TEST(Startup, DataDirectoryFromTervaGetsItsSlash) {
    TempDirectory dir;
    std::filesystem::create_directory(dir / "data");
    writeDefaultBusinessFile(dir / "data");
    // The location goes in the start-up directory and not in data, so reaching the menu also shows
    // where locations are looked for.
    writeLocationFile(dir.path(), "TEST", "Data directory test");
    // The path is passed without a trailing slash. If the program merely joined the strings it
    // would make a name like "dataTERVA.EMP", and the check for TERVA.EMP inside data would fail.
    setenv("TERVA", (dir.path() / "data").c_str(), 1);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("View screen")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    unsetenv("TERVA");
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "TERVA.EMP"));
    EXPECT_TRUE(std::filesystem::exists(dir / "TEST.LOC"));  // locations stay in the start-up directory
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.EMP"));
}

TEST(Startup, WrongBusinessVersionShowsItsMessageAndEndsWith467) {
    TempDirectory dir;
    // Starting from 1024 zero bytes and changing only the tag leaves the version as the one thing
    // the test sets on purpose.
    records::BusinessRecord business = records::decodeBusinessRecord(std::vector<uint8_t>(1024, 0));
    business.versionTag = {'1', '9', '9'};
    records::BusinessBytes bytes = records::encodeBusinessRecord(business);
    // Colours all zero and the rest of the record empty: the record still loads.
    writeBytes(dir / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Wrong business file version...Press <Esc>")) << run.dump();
    run.type(key::Esc);
    shell::ProgramOutcome outcome = run.finish();
    // The outcome carries the full number. A POSIX process status keeps only eight bits, where 467
    // would show as 211 (467 - 256).
    EXPECT_EQ(outcome.exitCode, 467);
    // Only the fixed words are matched, because the address after them is not a value to rely on.
    EXPECT_NE(outcome.report.find("Error code is 467 at address "), std::string::npos) << outcome.report;
    EXPECT_NE(outcome.report.find("Please include the above information if you wish assistance.\n"), std::string::npos);
    // No location was loaded yet: there is nothing to save, and the report says so.
    EXPECT_NE(outcome.report.find("No location was loaded: no crash information saved, TERVA.CRS left as it was\n"),
              std::string::npos) << outcome.report;
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.CRS"));
    // The business file is never written because of it.
    EXPECT_EQ(readBytes(dir / "TERVA.BUS"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(Startup, ShortBusinessFileIsAWrongVersionAndStaysAsItWas) {
    TempDirectory dir;
    // At 100 bytes the file ends long before the version tag, which sits in the last three bytes
    // of a 1024-byte record (offsets 1021 to 1023).
    std::vector<uint8_t> shortFile(100, 0x41);
    writeBytes(dir / "TERVA.BUS", shortFile);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Wrong business file version...Press <Esc>")) << run.dump();
    run.idle();
    run.type(key::Esc);
    EXPECT_EQ(run.finish().exitCode, 467);
    // Comparing all the bytes also catches a file that was padded to full size or replaced with
    // defaults.
    EXPECT_EQ(readBytes(dir / "TERVA.BUS"), shortFile);
}

TEST(Startup, FiftyRowScreenModePlacesFrameAndHelpLineAtTheBottom) {
    TempDirectory dir;
    records::BusinessRecord business = shell::defaultBusinessRecord();
    // The record asks for the tall screen and the harness is given 50 rows to go with it; the
    // frame checks below rely on both.
    business.screenMode = 12;
    records::BusinessBytes bytes = records::encodeBusinessRecord(business);
    writeBytes(dir / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    writeLocationFile(dir.path(), "TEST", "Tall screen");
    ProgramRun run(50);
    run.start();
    ASSERT_TRUE(run.waitFor("Tall screen")) << run.dump();
    ASSERT_TRUE(run.idle());
    kit::Screen frame = run.screen().lastFrame();
    EXPECT_EQ(frame.rows(), 50);
    // Rows count from 1, so with H = 50 the frame closes on row 49 and row 50 is left for the help
    // line.
    EXPECT_EQ(frame.get(49, 1).ch, 0xC8);  // the view frame's bottom-left corner on row H - 1
    EXPECT_NE(frame.rowText(50).find("Alt-F1 for help index"), std::string::npos);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A business record of random bytes that passes the version check (nonsense colours, screen
// mode, device, window positions off the screen), with location and employee files of odd
// sizes: the program starts, shows its menu and ends without writing any of them.
TEST(Startup, NonsenseBusinessRecordAndOddSizedFilesRewriteNothing) {
    TempDirectory dir;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The files
    // share this one generator, so changing the size or order of one changes the bytes of those
    // drawn after it.
    std::mt19937 random(7);
    auto garbage = [&random](size_t size) {
        std::vector<uint8_t> bytes(size);
        // The cast keeps the low eight bits of each 32-bit draw.
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        return bytes;
    };
    std::vector<uint8_t> business = garbage(1024);
    // The tag "200" goes in the record's last three bytes. Without it the run would end at the
    // version message, as in the tests above, and never try the other fields.
    business[1021] = '2', business[1022] = '0', business[1023] = '0';
    // The contents stay in memory next to their names, so the same list both writes the files and
    // serves as the reference for the comparison at the end.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"TERVA.BUS", business}, {"TEST.LOC", garbage(5000)}, {"TERVA.EMP", garbage(50)}, {"TERVA.KEY", garbage(30)}};
    for (const auto& [name, bytes] : files) writeBytes(dir / name, bytes);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Location file is incomplete..Press <Esc>")) << run.dump();
    // The message, then the new location's name and start date, each left with Esc.
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index", 8)) << run.dump();
    // The menu's text has to be there whatever colours and window positions the random record
    // holds.
    EXPECT_TRUE(run.screen().frameContains("Employees   Change view")) << run.dump();
    quitWithoutSaving(run);
    shell::ProgramOutcome outcome = run.finish();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.report, "");
    // Whole contents are compared, so a rewrite of the same length is noticed too, and the file's
    // name is added to a failure.
    for (const auto& [name, bytes] : files) EXPECT_EQ(readBytes(dir / name), bytes) << name;
    // No crash file, together with exit code 0 and an empty report, shows that the run ended
    // normally and not through the error path.
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.CRS"));
}

