// The command shell and the holiday program run from the program: what the child gets, what
// follows its run, and the messages when it cannot run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "external/run_external.h"
#include "files/data_directories.h"
#include "program_harness.h"
#include "terminal/keys.h"
#include "terminal/macros.h"
#include "ui/state.h"

using namespace shell_test;
namespace key = kit::key;
namespace fs = std::filesystem;

namespace {

void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Unsets what would pick another shell than the stand-in, for the test's lifetime.
struct ShellEnvironment {
    explicit ShellEnvironment(const fs::path& shell) {
        unsetenv("COMSPEC");
        setenv("SHELL", shell.c_str(), 1);
    }
    ~ShellEnvironment() { unsetenv("SHELL"); }
};

bool waitForFile(const fs::path& path, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void startAt(ProgramRun& run, const std::string& programPath = "/nonexistent/bin/tervalonplan") {
    shell::ProgramArgs args;
    args.programPath = programPath;
    run.start(args);
    ASSERT_TRUE(run.waitFor("Shell test")) << run.dump();
}

}  // namespace

// F9 runs SHELL with the shell's PROMPT and PS1, in the start-up directory; a directory change
// in the shell becomes the start-up directory afterwards, and the screen comes back as it was.
TEST(DosShell, RunsTheShellWithItsPromptAndTheStartUpDirectoryFollows) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    fs::create_directory(dir / "elsewhere");
    const fs::path record = dir / "child.txt";
    writeScript(dir / "stand-in-shell",
                "{ echo \"PROMPT=$PROMPT\"; echo \"PS1=$PS1\"; echo \"PWD=$(pwd)\"; } > '" + record.string() +
                    ".part'\n"
                    "mv '" + record.string() + ".part' '" + record.string() + "'\n"
                    "cd elsewhere\nsleep 0.6\nexit 3\n");
    ShellEnvironment environment(dir / "stand-in-shell");
    ProgramRun run;
    startAt(run);
    ASSERT_TRUE(run.idle());
    const std::string before = run.dump();
    run.type(key::F(9));
    ASSERT_TRUE(waitForFile(record)) << run.dump();
    const std::string seen = fileText(record);
    EXPECT_NE(seen.find("PROMPT=Type EXIT to return...$P$G\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("PS1=Type EXIT to return...$PWD> \n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("PWD=" + fs::canonical(dir.path()).string() + "\n"), std::string::npos) << seen;
    ASSERT_TRUE(run.idle());
    // The shell's exit status is its own business: no error is shown for 3.
    EXPECT_FALSE(run.screen().frameContains("Error detected")) << run.dump();
    EXPECT_EQ(run.dump(), before);
    EXPECT_EQ(files::directories().startupDirectory, fs::canonical(dir / "elsewhere").string() + "/");
    // The program's own environment is left alone.
    EXPECT_EQ(std::getenv("PROMPT"), nullptr);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// A copy of the program started inside the shell refuses to run (the exit code 254 of the
// program; the process status is 0, as for every ending) and says why.
TEST(DosShell, ACopyStartedInsideTheShellRefusesToRun) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    const fs::path status = dir / "status.txt";
    writeScript(dir / "stand-in-shell", std::string("'") + TERVA_BINARY_DIR + "/tervalonplan' </dev/null >'" +
                                            status.string() + ".part' 2>&1\n"
                                            "echo \"status $?\" >> '" + status.string() + ".part'\nmv '" + status.string() +
                                            ".part' '" + status.string() + "'\n");
    ShellEnvironment environment(dir / "stand-in-shell");
    ProgramRun run;
    startAt(run);
    run.idle();
    run.type(key::F(9));
    ASSERT_TRUE(waitForFile(status)) << run.dump();
    EXPECT_NE(fileText(status).find("Already running a copy of Tervalonplan.......Type EXIT to return to it\n"), std::string::npos)
        << fileText(status);
    EXPECT_NE(fileText(status).find("status 0\n"), std::string::npos) << fileText(status);
    // It wrote nothing: no crash file, the business file untouched.
    EXPECT_FALSE(fs::exists(dir / "TERVA.CRS"));
    ASSERT_TRUE(run.idle());
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST(DosShell, AShellThatCannotBeStartedIsReportedAfterTheScreenIsBack) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    ShellEnvironment environment(dir / "no-such-shell");
    ProgramRun run;
    startAt(run);
    run.idle();
    run.type(key::F(9));
    ASSERT_TRUE(run.waitFor("Error in shell execution......Press <Esc>")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Shell test")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// Changed macros are offered for saving before the shell runs; N keeps them only until the
// macro file is read again afterwards.
TEST(DosShell, ChangedMacrosAreOfferedForSavingFirstAndReadAgainAfterwards) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    const fs::path ran = dir / "ran.txt";
    writeScript(dir / "stand-in-shell", "echo ran > '" + ran.string() + "'\n");
    ShellEnvironment environment(dir / "stand-in-shell");
    ProgramRun run;
    startAt(run);
    ASSERT_TRUE(typeUntil(run, key::CtrlEnter, "Recording...")) << run.dump();
    run.type(kit::charKey('x'));
    ASSERT_TRUE(typeUntil(run, key::CtrlEnter, "Macro name: ")) << run.dump();
    run.type(kit::charKey('m'));
    ASSERT_TRUE(typeUntil(run, key::Enter, "Press the key macro should be assigned to")) << run.dump();
    run.idle();
    run.type(key::Alt('Q'));
    ASSERT_TRUE(run.idle());
    ASSERT_NE(kit::macros().find(key::Alt('Q')), 0);
    run.type(key::F(9));
    ASSERT_TRUE(run.waitFor("Save new macros? (Y/N)")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("Warning")) << run.dump();
    EXPECT_FALSE(fs::exists(ran));
    run.idle();
    run.type(kit::charKey('N'));
    ASSERT_TRUE(waitForFile(ran)) << run.dump();
    ASSERT_TRUE(run.idle());
    EXPECT_EQ(kit::macros().find(key::Alt('Q')), 0);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

TEST(HolidayMaintenance, AMissingHolidayProgramIsReported) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    ProgramRun run;
    startAt(run);
    ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Holiday maintenance")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('H'), "Could not find FESTLIST.EXE...Press <Esc>")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// The holiday program is found in the data directory and beside the program, in that order
// after the current directory, and gets no shell prompt.
TEST(HolidayMaintenance, TheHolidayProgramIsLookedForInTheDataDirectoryThenBesideTheProgram) {
    TempDirectory dir;
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "bin");
    writeDefaultBusinessFile(dir / "data");
    writeLocationFile(dir.path(), "TEST", "Shell test");
    setenv("TERVA", (dir / "data").c_str(), 1);
    const fs::path record = dir / "which.txt";
    auto program = [&](const fs::path& path, const std::string& name) {
        writeScript(path, "echo \"" + name + " PROMPT=$PROMPT\" > '" + record.string() + ".part'\nmv '" + record.string() +
                              ".part' '" + record.string() + "'\n");
    };
    program(dir / "bin" / "festlist", "beside");
    struct Case {
        const char* expected;
    } cases[] = {{"beside PROMPT="}, {"data PROMPT="}};
    for (const Case& c : cases) {
        if (std::string(c.expected).starts_with("data")) program(dir / "data" / "Festlist.exe", "data");
        fs::remove(record);
        ProgramRun run;
        startAt(run, (dir / "bin" / "tervalonplan").string());
        ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Holiday maintenance")) << run.dump();
        run.idle();
        run.type(kit::charKey('H'));
        ASSERT_TRUE(waitForFile(record)) << run.dump();
        EXPECT_EQ(fileText(record), std::string(c.expected) + "\n");
        ASSERT_TRUE(run.idle());
        EXPECT_FALSE(run.screen().frameContains("Error detected")) << run.dump();
        quitWithoutSaving(run);
        EXPECT_EQ(run.finish().exitCode, 0);
    }
    unsetenv("TERVA");
}

// F9 inside a view runs the shell too, and the view goes on afterwards.
TEST(DosShell, F9InsideAViewRunsTheShellAndTheViewGoesOn) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    const fs::path ran = dir / "ran.txt";
    writeScript(dir / "stand-in-shell", "echo ran > '" + ran.string() + "'\n");
    ShellEnvironment environment(dir / "stand-in-shell");
    ProgramRun run;
    startAt(run);
    ASSERT_TRUE(typeUntil(run, key::Alt('J'), "Home-First")) << run.dump();
    run.idle();
    run.type(key::F(9));
    ASSERT_TRUE(waitForFile(ran)) << run.dump();
    ASSERT_TRUE(run.idle());
    EXPECT_TRUE(run.screen().frameContains("Home-First")) << run.dump();
    run.type(key::Esc);
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}

// Without TERVA the holiday program is told the data directory, which stays where the program
// started even after a directory change in the shell.
TEST(HolidayMaintenance, TheHolidayProgramIsToldTheDataDirectory) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "TEST", "Shell test");
    fs::create_directory(dir / "elsewhere");
    const fs::path record = dir / "terva.txt";
    writeScript(dir / "elsewhere" / "festlist", "echo \"TERVA=$TERVA\" > '" + record.string() + ".part'\nmv '" +
                                                    record.string() + ".part' '" + record.string() + "'\n");
    writeScript(dir / "stand-in-shell", "cd elsewhere\nsleep 0.6\n");
    ShellEnvironment environment(dir / "stand-in-shell");
    ProgramRun run;
    startAt(run);
    ASSERT_TRUE(run.idle());
    run.type(key::F(9));
    ASSERT_TRUE(run.idle(8000));
    ASSERT_TRUE(typeUntil(run, kit::charKey('O'), "Holiday maintenance")) << run.dump();
    run.idle();
    run.type(kit::charKey('H'));
    ASSERT_TRUE(waitForFile(record)) << run.dump();
    EXPECT_EQ(fileText(record), "TERVA=" + fs::canonical(dir.path()).string() + "/\n");
    ASSERT_TRUE(run.idle());
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);
}
