// The whole program on what others (or bad luck) leave in its directories: links planted under
// the names it writes, pipes where data files belong, location names that are directories,
// endings before any location was loaded, a demo asked for over a real data set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "program_harness.h"
#include "records/business_record.h"
#include "store/default_business.h"
#include "cli/demo_data.h"
#include "shell/exit_report.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace key = kit::key;

namespace {

// Prepares a temporary directory with links, pipes, directories or damaged files, lets the code
// work on it, and compares messages, exit codes and the bytes left on disk. The tests with a
// ProgramRun start the program, wait for a text, type the key that answers it, and read the files
// back after finish. The crash file and demo tests call the shell functions directly instead.
// These bytes fill files that have to come through a test unchanged.
const std::vector<uint8_t> kPrecious = {'u', 's', 'e', 'r', ' ', 'd', 'a', 't', 'a'};

TEST(HostileFiles, ALinkNamedLikeTheBackupIsReplacedNotWrittenThrough) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "STORE", "Linked store");
    writeBytes(dir / "precious", kPrecious);
    // The load itself writes the backup, so the run meets this link without any save being asked
    // for.
    std::filesystem::create_symlink(dir / "precious", dir / "STORE.BAK");
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "STORE";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Linked store")) << run.dump();
    // Quitting without saving keeps STORE.LOC as it was loaded, which lets the new backup be
    // compared with it byte for byte below.
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    EXPECT_EQ(readBytes(dir / "precious"), kPrecious);
    // The backup took the link's place instead.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "STORE.BAK"));
    EXPECT_EQ(readBytes(dir / "STORE.BAK"), readBytes(dir / "STORE.LOC"));
}

TEST(HostileFiles, APipeNamedLikeADataFileIsRefusedAtOnceWithWhatItIs) {
    for (const char* name : {"TERVA.BUS", "TERVA.KEY"}) {
        SCOPED_TRACE(name);
        TempDirectory dir;
        // The business file is left out just when the pipe takes its name. The TERVA.KEY case
        // needs a good one, or start-up would stop before it reached the key file.
        if (std::string(name) != "TERVA.BUS") writeDefaultBusinessFile(dir.path());
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0666), 0);
        ProgramRun run;
        run.start();
        // Opening a pipe for reading normally blocks until a writer comes, and none comes here.
        // The limit of 3000 turns such a hang into a failed test.
        ASSERT_TRUE(run.waitFor("Not a regular file (pipe or device)", 3000)) << run.dump();
        EXPECT_TRUE(run.screen().frameContains(name));
        run.idle();
        run.type(key::Esc);
        shell::ProgramOutcome outcome = run.finish();
        EXPECT_EQ(outcome.exitCode, 5);
        EXPECT_NE(outcome.report.find("No location was loaded"), std::string::npos) << outcome.report;
    }
}

TEST(HostileFiles, APipeNamedLikeTheMacroFileDoesNotHoldStartUp) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Macro pipe");
    // Unlike a pipe in a data file's place, this one brings up no message to answer: the
    // location's title has to appear with no key typed.
    ASSERT_EQ(mkfifo((dir / "TERVA.MAC").c_str(), 0666), 0);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("Macro pipe", 3000)) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST(HostileFiles, LocationNamesThatAreDirectoriesOrLeadNowhereMakeNoFiles) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"/", "Location name is a directory...Press <Esc>"},
        {"..", "Location name is a directory...Press <Esc>"},
        {"sub", "Location name is a directory...Press <Esc>"},
        {"nodir/STORE", "Location directory not found...Press <Esc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        writeDefaultBusinessFile(dir.path());
        std::filesystem::create_directory(dir / "sub");
        // This path lies outside the temporary directory and may exist before the test, so the
        // check below compares it with its earlier state instead of demanding that it is absent.
        const bool rootHadLoc = std::filesystem::exists("/.LOC");
        ProgramRun run;
        shell::ProgramArgs args;
        args.location = c.name;
        run.start(args);
        ASSERT_TRUE(run.waitFor(c.message)) << run.dump();
        run.type(key::Esc);
        // The program stays up after the message, and leaving it from there is a normal end with
        // code 0, unlike the code 5 of a start-up that fails on a pipe.
        quitWithoutSaving(run);
        EXPECT_EQ(run.finish().exitCode, 0);
        EXPECT_EQ(std::filesystem::exists("/.LOC"), rootHadLoc);
        EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "...LOC"));
        // An extension simply added to the name "sub" would give sub.LOC beside the directory; the
        // next two checks rule out a created "nodir" and a file inside "sub".
        EXPECT_FALSE(std::filesystem::exists(dir / "sub.LOC"));
        EXPECT_FALSE(std::filesystem::exists(dir / "nodir"));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
    }
}

TEST(HostileFiles, TheCrashFileIsReplacedOnlyWholeAndNeverThroughALink) {
    TempDirectory dir;
    std::vector<uint8_t> record(8216, 0x33);
    writeBytes(dir / "precious", kPrecious);
    std::filesystem::create_symlink(dir / "precious", dir / "TERVA.CRS");
    // The call is given no path. It writes to the current directory, which has to be the temporary
    // one for the checks below to find the file.
    EXPECT_EQ(shell::writeCrashFile(record), shell::CrashSave::Saved);
    EXPECT_EQ(readBytes(dir / "precious"), kPrecious);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "TERVA.CRS"));
    EXPECT_EQ(readBytes(dir / "TERVA.CRS"), record);
    // Nothing to save: the earlier crash file stays.
    EXPECT_EQ(shell::writeCrashFile({}), shell::CrashSave::NothingToSave);
    EXPECT_EQ(readBytes(dir / "TERVA.CRS"), record);
    // The two entries are "precious" and TERVA.CRS; a temporary file left behind by the
    // replacement would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2)
        << "no work file left";
}

TEST(HostileFiles, TheCrashFileGoesToTheDataDirectoryWhenTheCurrentOneTakesNone) {
    TempDirectory dir;
    std::filesystem::create_directory(dir / "data");
    std::filesystem::create_directory(dir / "TERVA.CRS");  // the current directory cannot take it
    // The directory is handed over with its trailing slash, and the report below shows the path
    // with a single slash before TERVA.CRS.
    shell::setCrashFallbackDirectory((dir / "data").string() + "/");
    std::vector<uint8_t> record(8216, 0x44);
    EXPECT_EQ(shell::writeCrashFile(record), shell::CrashSave::SavedInDataDirectory);
    EXPECT_EQ(readBytes(dir / "data" / "TERVA.CRS"), record);
    // The report is given just the outcome, so the path in its text comes from the fallback
    // setting, which must still be in place here.
    shell::ReportBuffer tail;
    shell::buildReportTail(tail, shell::CrashSave::SavedInDataDirectory);
    EXPECT_NE(tail.str().find("Crash information saved in " + (dir / "data").string() + "/TERVA.CRS"),
              std::string::npos)
        << tail.str();
    // The setting outlives the test and has to be cleared for the ones that follow. The checks
    // above are EXPECTs, so a failure among them still reaches this line, where a failed ASSERT
    // would return early.
    shell::setCrashFallbackDirectory("");
}

TEST(HostileFiles, TheDemoRefusesADirectoryHoldingDataFiles) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeBytes(dir / "STORE.LOC", kPrecious);
    const std::vector<uint8_t> business = readBytes(dir / "TERVA.BUS");
    const std::string problem = shell::makeDemoData(dir.path().string());
    EXPECT_NE(problem.find("already holds data files"), std::string::npos) << problem;
    EXPECT_EQ(readBytes(dir / "TERVA.BUS"), business);
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), kPrecious);
    // The employee file was not there before, so its absence shows that the refusal left no part
    // of the demo behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.EMP"));
    // A fresh directory still gets the demo.
    EXPECT_EQ(shell::makeDemoData((dir / "fresh").string()), "");
    // Nothing created "fresh" beforehand: makeDemoData makes the directory as well as the files in
    // it.
    EXPECT_TRUE(std::filesystem::exists(dir / "fresh" / "CAFE.LOC"));
}

}  // namespace

namespace {

TEST(HostileFiles, ADamagedLocationLoadsWithAWarningAndLeavesTheBackupAlone) {
    // Bytes the program never writes inside the record, or any bytes after it (a location is one
    // record; the 3 GB file is sparse and costs no disk).
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damageRecord;
        // Added by growing the file, so the extra bytes read as zeros. The 3 GB case is 3221225472
        // bytes, beyond a signed 32-bit size; the uintmax_t operand keeps the shift from
        // overflowing int.
        uintmax_t appended;
    };
    const Case cases[] = {
        {"bad fields",
         [](std::vector<uint8_t>& bytes) {
             // The two offsets come to 1551 and 72. Nothing is appended in this case, so the file
             // keeps its size and the damage can be noticed from the contents alone.
             bytes[1047 + 101 * 4 + 100] = 200;  // a job number no location has
             bytes[36 * 2] = 99;                 // a description length past its field
         },
         0},
        {"100 KB appended", [](std::vector<uint8_t>&) {}, 100 * 1024},
        {"3 GB sparse", [](std::vector<uint8_t>&) {}, uintmax_t{3} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        writeDefaultBusinessFile(dir.path());
        writeLocationFile(dir.path(), "STORE", "Damaged store");
        std::vector<uint8_t> bytes = readBytes(dir / "STORE.LOC");
        // Copied before damageRecord changes bytes in place, so the backup on disk is the good
        // record and differs from the damaged one.
        const std::vector<uint8_t> backup = bytes;
        writeBytes(dir / "STORE.BAK", backup);
        c.damageRecord(bytes);
        writeBytes(dir / "STORE.LOC", bytes);
        const uintmax_t size = bytes.size() + c.appended;
        std::filesystem::resize_file(dir / "STORE.LOC", size);
        ProgramRun run;
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
        ASSERT_TRUE(run.waitFor("Location file is damaged..Press <Esc>")) << run.dump();
        run.type(key::Esc);
        ASSERT_TRUE(run.waitFor("Damaged store")) << run.dump();
        quitWithoutSaving(run);
        EXPECT_EQ(run.finish().exitCode, 0);
        // A load normally writes the backup. Here that would replace the last good copy with the
        // damaged record.
        EXPECT_EQ(readBytes(dir / "STORE.BAK"), backup);
        EXPECT_EQ(std::filesystem::file_size(dir / "STORE.LOC"), size);
        // Reads just one record's length from the front; readBytes would pull the whole 3 GB case
        // into memory.
        std::ifstream file(dir / "STORE.LOC", std::ios::binary);
        std::vector<uint8_t> record(bytes.size());
        file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
        EXPECT_EQ(record, bytes);
    }
}

TEST(HostileFiles, SavingALocationWithBytesAfterItsRecordLeavesTheRecordAlone) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "STORE", "Grown store");
    const std::vector<uint8_t> record = readBytes(dir / "STORE.LOC");
    std::filesystem::resize_file(dir / "STORE.LOC", record.size() + 100 * 1024);
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "STORE";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Location file is damaged..Press <Esc>")) << run.dump();
    run.type(key::Esc);
    ASSERT_TRUE(run.waitFor("Grown store")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(kit::charKey('Y'));
    EXPECT_EQ(run.finish().exitCode, 0);
    // Equality covers the length too: the 102400 added bytes are gone after the save, and the
    // record in front of them is unchanged.
    EXPECT_EQ(readBytes(dir / "STORE.LOC"), record);
}

}  // namespace

namespace {

TEST(HostileFiles, AnEmptyOrShortBusinessFileIsReportedInReadableColours) {
    for (size_t size : {size_t{0}, size_t{100}}) {
        SCOPED_TRACE(size);
        TempDirectory dir;
        writeBytes(dir / "TERVA.BUS", std::vector<uint8_t>(size, 0));
        ProgramRun run;
        run.start();
        ASSERT_TRUE(run.waitFor("Wrong business file version...Press <Esc>")) << run.dump();
        const kit::Screen frame = run.screen().lastFrame();
        for (int r = 1; r <= frame.rows(); ++r) {
            const std::string::size_type at = frame.rowText(r).find("Wrong business file version");
            if (at == std::string::npos) continue;
            // find counts from 0 and Screen::get from 1, hence the added 1.
            const uint8_t attribute = frame.get(r, static_cast<int>(at) + 1).attr;
            // The low four bits are the text colour and bits 4 to 6 the background; bit 7 is
            // masked off. 0x77 would fail with 7 against 7, while 0x1F passes with 15 against 1.
            EXPECT_NE(attribute & 0x0F, (attribute >> 4) & 0x07) << "text and background alike: " << int(attribute);
        }
        run.type(key::Esc);
        EXPECT_EQ(run.finish().exitCode, 467);
    }
}

TEST(HostileFiles, AScreenModeTallerThanTheTerminalUsesItsRowsAndSaysSoOnce) {
    TempDirectory dir;
    records::BusinessRecord business = shell::defaultBusinessRecord();
    business.screenMode = 7;  // 43 rows, on a terminal of 25
    const records::BusinessBytes bytes = records::encodeBusinessRecord(business);
    writeBytes(dir / "TERVA.BUS", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    writeLocationFile(dir.path(), "TEST", "Tall mode");
    // The terminal is given its 25 rows here, so the 43 rows the record asks for cannot fit.
    ProgramRun run(25);
    run.start();
    ASSERT_TRUE(run.waitFor("Screen rows cut to terminal...Press <Esc>")) << run.dump();
    EXPECT_EQ(run.screen().lastFrame().rows(), 25);
    run.type(key::Esc);
    ASSERT_TRUE(run.waitFor("Tall mode")) << run.dump();
    run.idle();
    // The location is on screen by now, so a second showing of the message after the load would be
    // caught here.
    EXPECT_FALSE(run.screen().frameContains("Screen rows cut"));
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
    // The cut to 25 rows applies to this run alone; writing it back would change the stored mode
    // for a taller terminal.
    EXPECT_EQ(readBytes(dir / "TERVA.BUS"), std::vector<uint8_t>(bytes.begin(), bytes.end())) << "the mode is kept";
}

}  // namespace
