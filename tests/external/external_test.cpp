// Which shell runs, where the holiday program is found, the environment the child gets, and
// the child's run itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "external/environment_copy.h"
#include "external/run_external.h"
#include "platform/child_process.h"

namespace fs = std::filesystem;

namespace {

// Owns one fresh directory per test and deletes it with all its contents in the destructor, so it
// goes away also when a failed ASSERT leaves the test early.
struct TempDir {
    TempDir() {
        // mkdtemp writes the generated name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/terva-external-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string dir(const std::string& name) {
        fs::create_directories(path / name);
        // The trailing slash is part of the contract: callers build file names by plain
        // concatenation, as in data + "FestList.Exe".
        return (path / name).string() + "/";
    }
    fs::path path;
};

void touch(const std::string& path) { std::ofstream(path) << "#!/bin/sh\n"; }

}  // namespace

TEST(ShellProgram, ComspecThenShellThenBinSh) {
    struct Case {
        const char* comspec;
        const char* shell;
        const char* expected;
    } cases[] = {{"/opt/cmd", "/bin/zsh", "/opt/cmd"}, {"", "/bin/zsh", "/bin/zsh"}, {"", "", "/bin/sh"}};
    for (const Case& c : cases) {
        external::EnvironmentCopy environment;
        // Both variables are set in every round, so the values of the machine running the test
        // cannot decide the outcome. An empty value counts as not set: with COMSPEC empty the
        // choice falls to SHELL, with both empty to /bin/sh.
        environment.set("COMSPEC", c.comspec);
        environment.set("SHELL", c.shell);
        EXPECT_EQ(external::shellProgram(environment), c.expected);
    }
}

TEST(EnvironmentCopy, SetReplacesInPlaceOrAddsAtTheEndAndLeavesTheProcessAlone) {
    // Has to come before the copy is constructed: the copy then already holds the name, so the
    // first set below replaces an entry and only the second one adds to the count.
    setenv("TERVA_COPY_TEST", "before", 1);
    external::EnvironmentCopy environment;
    const size_t count = environment.strings().size();
    environment.set("TERVA_COPY_TEST", "after");
    // The value itself contains an equals sign; only the first one in "TERVA_COPY_NEW=x=y"
    // separates name from value.
    environment.set("TERVA_COPY_NEW", "x=y");
    EXPECT_EQ(environment.strings().size(), count + 1);
    EXPECT_EQ(environment.strings().back(), "TERVA_COPY_NEW=x=y");
    EXPECT_EQ(environment.get("TERVA_COPY_TEST"), "after");
    EXPECT_EQ(environment.get("TERVA_COPY"), std::nullopt);  // a prefix is not the name
    EXPECT_STREQ(std::getenv("TERVA_COPY_TEST"), "before");
    unsetenv("TERVA_COPY_TEST");
}

TEST(FindHolidayProgram, FirstDirectoryThatHoldsItUnderEitherNameInAnyCase) {
    TempDir temp;
    const std::string current = temp.dir("current"), data = temp.dir("data"), beside = temp.dir("bin");
    EXPECT_EQ(external::findHolidayProgram({current, data, beside}), std::nullopt);
    // The directories are filled from the last to the first, so each new file must win over the
    // one found before it.
    touch(beside + "festlist");
    EXPECT_EQ(external::findHolidayProgram({current, data, beside}), beside + "festlist");
    touch(data + "FestList.Exe");
    EXPECT_EQ(external::findHolidayProgram({current, data, beside}), data + "FestList.Exe");
    fs::create_directory(current + "festlist");  // a directory is not the program
    // The empty entry in the middle must not end the search: current offers only a directory of
    // that name, "" offers nothing, and data is still reached.
    EXPECT_EQ(external::findHolidayProgram({current, "", data}), data + "FestList.Exe");
}

// Interrupts, which this process ignores while the child runs, reach the child as usual.
TEST(RunChild, AnswersTheExitStatusASignalOrThatItNeverRan) {
    TempDir temp;
    const std::string script = temp.dir("s") + "child";
    struct Case {
        const char* body;
        // A child ended by a signal answers 128 plus the signal number, as shells do: SIGTERM is
        // 15, giving 143, and SIGINT is 2, giving 130.
        int result;
    } cases[] = {{"exit 7\n", 7}, {"kill -TERM $$\n", 128 + SIGTERM}, {"kill -INT $$\n", 128 + SIGINT}};
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement. A script still open for
        // writing could not be executed on Linux.
        std::ofstream(script) << "#!/bin/sh\n" << c.body;
        fs::permissions(script, fs::perms::owner_all);
        EXPECT_EQ(platform::runChild(script, {script}, {}).result, c.result) << c.body;
    }
    // An exit status fits in one byte, so a result above 255 cannot be mistaken for anything a
    // child answered.
    EXPECT_GT(platform::runChild(temp.path.string() + "/missing", {}, {}).result, 255);
}

TEST(RunChild, FollowsTheChildsWorkingDirectory) {
    TempDir temp;
    const std::string script = temp.dir("s") + "child", target = temp.dir("target");
    // The pause keeps the child alive in its new directory for a while; a process that has ended
    // no longer has a working directory to look up.
    std::ofstream(script) << "#!/bin/sh\ncd '" << target << "'\nsleep 0.2\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::ChildRun run = platform::runChild(script, {script}, {}, 10);
    EXPECT_EQ(run.result, 0);
    // The expected path has its symbolic links resolved, because /tmp is itself a link on some
    // systems.
    EXPECT_EQ(run.lastDirectory, fs::canonical(target).string() + "/");
}
