// The command line of the real binary: --help, --version, --init and a bad option.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each test starts the built program as a child process through a shell and judges it by its exit
// status, its output and the files it leaves. The fixture gives each test a fresh directory, and
// run changes into it before the program starts, so relative paths lead there. TERVA reaches the
// program through the environment argument of run; a test that passes none inherits whatever the
// test process has.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// A status of -1 stands for no exit code: the pipe could not be opened, or a signal ended the
// shell.
struct Result {
    int status = -1;
    std::string output;
};

// Runs the binary with a shell command line (stderr joined to stdout) in directory.
Result run(const std::string& arguments, const std::filesystem::path& directory, const std::string& environment = "") {
    // The environment text stands before the quoted program, so it can be an assignment such as
    // TERVA='/x' or a command prefix such as env -u TERVA. With && the program does not start if
    // cd fails. The paths are wrapped in single quotes and so must not contain one.
    std::string command = "cd '" + directory.string() + "' && " + environment + " '" + kBinary + "' " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    // The output has been read to its end by now; closing the pipe earlier could end a child that
    // is still writing with SIGPIPE and spoil the status.
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/terva-cli-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Cli, HelpDescribesUsageAndEnvironment) {
    Result r = run("--help", dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("[LOCATION]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--init"), std::string::npos);
    // The blank after TERVA matters: a mention of TERVA.BUS alone would not satisfy the search.
    EXPECT_NE(r.output.find("TERVA "), std::string::npos);
}

// --help and the manual page describe the same options the same way.
TEST_F(Cli, HelpAndManualPageListTheSameOptionsAndWeekRule) {
    Result help = run("--help", dir);
    ASSERT_EQ(help.status, 0);
    std::ifstream in(std::string(TERVA_SOURCE_DIR) + "/doc/man/tervalonplan.1");
    std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manual.empty());
    struct Said {
        std::string inHelp, inManual;
    };
    for (const Said& said : {Said{"--make-demo DIR", ".B tervalonplan \\-\\-make\\-demo\n.I DIR"},
                             Said{"--verify [--all [--week DATE]] LOCATION", ".RB [ \\-\\-all\n.RB [ \\-\\-week\n.IR DATE ]]"},
                             Said{"the week that holds DATE: the locations whose week starts within\n               DATE - 6 days to DATE",
                                  "The week that holds\n.IR DATE :\nthe locations whose week start date lies within\n.IR DATE \\-6\ndays to\n.IR DATE ."}}) {
        EXPECT_NE(help.output.find(said.inHelp), std::string::npos) << said.inHelp << "\n" << help.output;
        EXPECT_NE(manual.find(said.inManual), std::string::npos) << said.inManual;
    }
    // And a demo made as the help says can be verified right away.
    ASSERT_EQ(run("--make-demo demo", dir).status, 0);
    EXPECT_EQ(run("--verify STORE", dir / "demo", "TERVA=.").status, 0);
}

// The help is read in an 80-column terminal, and its exit statuses, like the manual page's,
// are those of every mode that runs without one.
TEST_F(Cli, HelpFitsTheTerminalAndItsStatusesCoverEveryMode) {
    Result help = run("--help", dir);
    ASSERT_EQ(help.status, 0);
    // The lines that hold the program's path (the usage line, the demo's command) and the
    // examples are commands to copy whole: only the rest must fit, wherever the program lies.
    std::istringstream lines(help.output.substr(0, help.output.find("Examples:")));
    const std::string programPath = help.output.substr(7, help.output.find(' ', 7) - 7);
    ASSERT_EQ(help.output.rfind("Usage: ", 0), 0u) << help.output;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(programPath) == std::string::npos) { EXPECT_LE(line.size(), 80u) << line; }
    }

    std::ifstream in(std::string(TERVA_SOURCE_DIR) + "/doc/man/tervalonplan.1");
    std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t statusesAt = manual.find(".SH EXIT STATUS");
    ASSERT_NE(statusesAt, std::string::npos);
    const std::string statuses = manual.substr(statusesAt, manual.find(".SH", statusesAt + 1) - statusesAt);
    // The help's lines are filled to the width, so its words are compared as one line.
    std::string helpStatuses = help.output.substr(help.output.find("The program always ends"));
    std::replace(helpStatuses.begin(), helpStatuses.end(), '\n', ' ');
    for (const char* mode : {"export", "verify", "candidates", "hours", "copy-week", "optimise"}) {
        EXPECT_NE(helpStatuses.find(std::string("--") + mode), std::string::npos) << mode << "\n" << helpStatuses;
        std::string inManual = "\\-\\-";
        for (const char* c = mode; *c != '\0'; ++c) inManual += *c == '-' ? std::string("\\-") : std::string(1, *c);
        EXPECT_NE(statuses.find(inManual), std::string::npos) << mode << "\n" << statuses;
    }
    EXPECT_NE(helpStatuses.find("job-days left uncovered, --optimise"), std::string::npos) << helpStatuses;
    EXPECT_NE(statuses.find("job-days left uncovered"), std::string::npos) << statuses;
}

// Each option's description comes right after its own usage line: a usage line with no
// description of its own is followed by its description, not by the next option.
TEST_F(Cli, HelpDescribesEachOptionBelowItsOwnUsage) {
    Result help = run("--help", dir);
    ASSERT_EQ(help.status, 0);
    std::istringstream lines(help.output.substr(0, help.output.find("\nEnvironment:")));
    std::string line, previous;
    while (std::getline(lines, line)) {
        const bool usage = line.rfind("  --", 0) == 0;
        const bool previousWithoutDescription = previous.rfind("  --", 0) == 0 && previous.find("   ", 4) == std::string::npos;
        EXPECT_FALSE(usage && previousWithoutDescription) << previous << "\n" << line;
        previous = line;
    }
    // The planning modes' descriptions say what each does.
    const std::size_t hours = help.output.find("  --hours ");
    ASSERT_NE(hours, std::string::npos);
    EXPECT_EQ(help.output.find("the week's hours per employee", hours), help.output.find('\n', hours) + 1 + 15)
        << help.output;
}

TEST_F(Cli, VersionNamesTheProgram) {
    Result r = run("--version", dir);
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 tries only the start of the text, so this checks a prefix and lets
    // anything follow it.
    EXPECT_EQ(r.output.rfind("Tervalonplan 2.0", 0), 0u) << r.output;
}

TEST_F(Cli, InitWritesTheBusinessFileOnceIntoTheDataDirectory) {
    std::filesystem::create_directory(dir / "data");
    // TERVA points below the working directory, so the last check of this test can tell which of
    // the two places was written to.
    Result first = run("--init", dir, "TERVA='" + (dir / "data").string() + "'");
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(first.output.find("Wrote a default business file"), std::string::npos) << first.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "TERVA.BUS"));
    EXPECT_EQ(std::filesystem::file_size(dir / "data" / "TERVA.BUS"), 1024u);
    std::ifstream in(dir / "data" / "TERVA.BUS", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The tag fills the last three bytes, 1021 to 1023, of the 1024.
    EXPECT_EQ(bytes.substr(1021, 3), "200");
    // And an empty holiday file, which the first load reads as no holidays without a message.
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "TERVA.HOL")) << first.output;
    EXPECT_EQ(std::filesystem::file_size(dir / "data" / "TERVA.HOL"), 0u);

    Result second = run("--init", dir, "TERVA='" + (dir / "data").string() + "'");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.output.find("already there"), std::string::npos) << second.output;
    // Both files exist by now, so the second run must not report writing a holiday file either.
    EXPECT_EQ(second.output.find("holiday"), std::string::npos) << second.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.BUS"));
}

TEST_F(Cli, InitWithoutTervaWritesIntoTheCurrentDirectory) {
    // env -u drops a TERVA inherited from the tester's own shell, which would otherwise send the
    // file somewhere else.
    Result r = run("--init", dir, "env -u TERVA");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "TERVA.BUS"));
}

TEST_F(Cli, UnknownOptionIsAUsageError) {
    Result r = run("--frobnicate", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown option --frobnicate"), std::string::npos) << r.output;
}

TEST_F(Cli, WithoutBusinessFileTheProgramSaysSoAndEndsWithStatusZero) {
    // No terminal is needed: the program ends before it takes the screen over... or just after.
    Result r = run("< /dev/null", dir, "env -u TERVA TERM=xterm");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("Cannot find business file....Abnormal abort"), std::string::npos) << r.output;
    // Where it was looked for and how to make one.
    EXPECT_NE(r.output.find("no TERVA.BUS in " + std::filesystem::canonical(dir).string() + "/"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--init' writes a default one"), std::string::npos) << r.output;
}

TEST_F(Cli, StartedFromItsOwnShellItRefusesWithStatusZero) {
    // The single quotes keep the shell from expanding $P and $G, so the program sees the prompt
    // text exactly as written.
    Result r = run("< /dev/null", dir, "PROMPT='Type EXIT to return...$P$G'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("Already running a copy of Tervalonplan.......Type EXIT to return to it"), std::string::npos)
        << r.output;
}

TEST_F(Cli, MakeDemoWritesAConsistentDataSet) {
    Result r = run("--make-demo demo", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* name : {"TERVA.BUS", "TERVA.EMP", "TERVA.KEY", "TERVA.HOL", "STORE.LOC", "CAFE.LOC"})
        EXPECT_TRUE(std::filesystem::exists(dir / "demo" / name)) << name;
    // Each employee record of 786 bytes has one key of 60 bytes. The next check fixes the count:
    // 12 * 786 = 9432 bytes, so 12 keys are expected here.
    EXPECT_EQ(std::filesystem::file_size(dir / "demo" / "TERVA.EMP") / 786, std::filesystem::file_size(dir / "demo" / "TERVA.KEY") / 60);
    EXPECT_EQ(std::filesystem::file_size(dir / "demo" / "TERVA.EMP"), 12u * 786u);
}

}  // namespace
