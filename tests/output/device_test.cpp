/*
 * Checks how a device number becomes a destination and what an output channel then delivers to it.
 * The first test covers the mapping alone, with an environment passed in as a function. The others
 * build a destination by hand, open a channel on it, write lines, close it and compare the bytes
 * that arrived in a temporary directory or the result codes. A command is started by the first
 * line written, not by the open, so its failures show in a write or in the close. The last test
 * reads process ids from a file to see that stopped commands are really gone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "output/device.h"
#include "output_fixture.h"

using namespace outputtest;
using output::Destination;
using output::PageWidth;

namespace {

// The map is captured by value, so the lookup stays usable after the argument is gone. An absent
// name gives nullopt, which is how the tests present an unset variable.
output::EnvLookup environment(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

class DeviceFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        char pattern[] = "/tmp/terva-device-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(OutputDevice, UnsetDevicesAreTheSpoolerAndTheSystemsPortsAndVariablesNameFilesOrCommands) {
    const auto none = environment({});
    struct Case {
        uint8_t device;
        Destination::Kind kind;
        const char* path;
    };
    // The first and last number of each group are tried: 1 and 3 give lp0 and lp2, 4 and 6 give
    // ttyS0 and ttyS2.
    for (const Case& c : {Case{1, Destination::Kind::Device, "/dev/lp0"}, Case{3, Destination::Kind::Device, "/dev/lp2"},
                          Case{4, Destination::Kind::Device, "/dev/ttyS0"}, Case{6, Destination::Kind::Device, "/dev/ttyS2"}}) {
        Destination d = output::destinationOf(c.device, PageWidth::Normal, none);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.path, c.path);
        EXPECT_FALSE(d.utf8());
        EXPECT_TRUE(d.takesSetupText());
    }
    Destination prn = output::destinationOf(0, PageWidth::Wide, none);
    EXPECT_TRUE(prn.spooler);
    ASSERT_FALSE(prn.argv.empty());
    EXPECT_EQ(prn.argv[0], "lp");
    EXPECT_NE(std::find(prn.argv.begin(), prn.argv.end(), "landscape"), prn.argv.end());
    EXPECT_TRUE(prn.utf8());
    EXPECT_FALSE(prn.takesSetupText());
    // A number outside the known devices gets the same spooler command as 0.
    EXPECT_EQ(output::destinationOf(9, PageWidth::Normal, none).argv, output::destinationOf(0, PageWidth::Normal, none).argv);

    // A leading bar makes the value a command, split at blanks. The double blank after nc and the
    // one at the end must not produce empty arguments, so exactly five remain.
    const auto set = environment({{"TERVA_LPT2", "/srv/print/lpt2.txt"}, {"TERVA_COM1", "|nc  -q 1 printer 9100 "}});
    Destination file = output::destinationOf(2, PageWidth::Normal, set);
    EXPECT_EQ(file.kind, Destination::Kind::File);
    EXPECT_EQ(file.path, "/srv/print/lpt2.txt");
    EXPECT_TRUE(file.utf8());
    EXPECT_TRUE(file.takesSetupText());
    Destination command = output::destinationOf(4, PageWidth::Normal, set);
    EXPECT_EQ(command.kind, Destination::Kind::Command);
    EXPECT_EQ(command.argv, (std::vector<std::string>{"nc", "-q", "1", "printer", "9100"}));
    EXPECT_FALSE(command.spooler);
    EXPECT_EQ(output::deviceVariable(5), "TERVA_COM2");
}

TEST_F(DeviceFiles, AFileGetsUtf8LinesAndTheRawSetUpADeviceGetsCp437WithCarriageReturns) {
    // Eight bytes in code page 437: three line-drawing bytes, a blank, three letters and 0x82. The
    // file must receive them translated to UTF-8, the device exactly as they are here.
    const std::string line = std::string("\xDA\xC4\xBF caf\x82", 8);  // ┌─┐ café
    Destination file{Destination::Kind::File, (dir / "out.txt").string(), {}};
    // An ordinary file serves as the device here, because the kind of the destination and not its
    // path decides the encoding and the line ends.
    Destination device{Destination::Kind::Device, (dir / "device.bin").string(), {}};
    writeBytes(dir / "out.txt", {'o', 'l', 'd', '\n'});
    writeBytes(dir / "device.bin", {});
    for (Destination* d : {&file, &device}) {
        output::OutputChannel channel;
        ASSERT_EQ(channel.open(*d), 0);
        EXPECT_EQ(channel.writeSetup("\x1b(s16H", true), 0);
        EXPECT_EQ(channel.writeLine(line), 0);
        EXPECT_EQ(channel.writeLine("\f"), 0);
        EXPECT_EQ(channel.close(), 0);
    }
    // The setup text and the form feed each get a line end of their own, "\n" in the file and
    // "\r\n" on the device.
    EXPECT_EQ(readText(dir / "out.txt"), "old\n\x1b(s16H\n\u250C\u2500\u2510 caf\u00E9\n\f\n");  // appended
    EXPECT_EQ(readText(dir / "device.bin"), "\x1b(s16H\r\n" + line + "\r\n\f\r\n");
}

TEST_F(DeviceFiles, AFileThatIsEmptiedIsNeverALinkOrAPipe) {
    // The managers report replaces REPORT in the shared data directory.
    writeBytes(dir / "precious", {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(dir / "precious", dir / "REPORT");
    // No process reads this pipe, so an open for writing that blocked would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0666), 0);
    for (const char* name : {"REPORT", "PIPE"}) {
        Destination report{Destination::Kind::File, (dir / name).string(), {}};
        report.replace = true;
        output::OutputChannel channel;
        EXPECT_NE(channel.open(report), 0) << name;
    }
    // Shows that the refusal came before anything was emptied through the link.
    EXPECT_EQ(readText(dir / "precious"), "keep");
    // With the link gone the same name must work, and the open has to create the file.
    std::filesystem::remove(dir / "REPORT");
    Destination report{Destination::Kind::File, (dir / "REPORT").string(), {}};
    report.replace = true;
    output::OutputChannel channel;
    ASSERT_EQ(channel.open(report), 0);
    EXPECT_EQ(channel.writeLine("total"), 0);
    EXPECT_EQ(channel.close(), 0);
    EXPECT_EQ(readText(dir / "REPORT"), "total\n");
}

TEST_F(DeviceFiles, ACommandGetsEachPrintAsOneJobAndItsFailuresAreResults) {
    const std::string target = (dir / "job.txt").string();
    // tee -a appends its input to the target, so that file shows exactly what the command was
    // given.
    Destination tee{Destination::Kind::Command, "", {"tee", "-a", target}};
    {
        output::OutputChannel channel;
        ASSERT_EQ(channel.open(tee), 0);
        // The literal is split because E is a hexadecimal digit and would otherwise be taken into
        // the escape. The call answers 0, yet the text must not appear in the job, as the
        // comparison below shows.
        EXPECT_EQ(channel.writeSetup("\x1b" "E", true), 0);  // no printer codes for a command
        EXPECT_EQ(channel.writeLine("\xC4 line"), 0);
        EXPECT_EQ(channel.close(), 0);
    }
    // Read straight after the close, so close must not return before the command has ended.
    EXPECT_EQ(readText(target), "\u2500 line\n");

    // This one channel is opened again and again from here on, the first time after a failed write
    // without a close between, so a failure must leave it ready for another open.
    output::OutputChannel channel;
    Destination missing{Destination::Kind::Command, "", {"no-such-printer-program-here"}};
    ASSERT_EQ(channel.open(missing), 0);  // started with the first line
    EXPECT_EQ(channel.writeLine("x"), platform::result::FileNotFound);

    Destination refusing{Destination::Kind::Command, "", {"false"}};
    ASSERT_EQ(channel.open(refusing), 0);
    // A job the command refused: the line fails when the command is gone already, else the close.
    const platform::Result written = channel.writeLine("x");
    const platform::Result closed = channel.close();
    EXPECT_TRUE(written != 0 || closed != 0);

    // A command that ends early: the writes fail (and SIGPIPE does not end the program).
    struct sigaction defaultAction {}, previous {};
    // SIGPIPE is put back to its default, which would end the test program if a write to the
    // closed pipe let it through. The former action is restored once this part is done.
    defaultAction.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaultAction, &previous);
    Destination early{Destination::Kind::Command, "", {"true"}};
    ASSERT_EQ(channel.open(early), 0);
    platform::Result result = 0;
    // The first writes may succeed, either because the command has not ended yet or because the
    // pipe still takes them. The pauses give it up to a second to go.
    for (int i = 0; i < 200 && result == 0; ++i) {
        result = channel.writeLine(std::string(4000, 'x'));
        if (result == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(result, 0);
    channel.close();
    sigaction(SIGPIPE, &previous, nullptr);

    Destination nowhere{Destination::Kind::File, (dir / "missing" / "out.txt").string(), {}};
    EXPECT_NE(channel.open(nowhere), 0);
}

namespace {

// Whether the process is still running (a zombie left for its parent to reap is not).
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter follows the command name, which stands in parentheses and may contain some
    // itself, hence the search from the end. In "123 (sh) S 1" the last one is at 7 and the letter
    // at 9. For a process that is gone the file cannot be read, the text is empty and the answer
    // is false.
    const std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

// Waits up to about two seconds, since a killed process can remain visible for a moment after the
// channel has closed.
bool goneSoon(pid_t pid) {
    for (int i = 0; i < 200 && running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !running(pid);
}

// The pids a command wrote into path, once it wrote count of them.
std::vector<pid_t> pidsIn(const std::filesystem::path& path, std::size_t count) {
    // The file is read from the start each round, so pids seen before are not counted twice. After
    // about two seconds it returns what there is, possibly fewer than count, so the caller must
    // check the size.
    std::vector<pid_t> pids;
    for (int i = 0; i < 200 && pids.size() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        pids.clear();
        for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    }
    return pids;
}

TEST_F(DeviceFiles, ACommandThatDoesNotEndIsStoppedWithEverythingItStarted) {
    // Each writes its own pid and that of the sleep it started: one that ends on SIGTERM, one
    // that ignores it (and passes that on to its sleep), so that only SIGKILL of its process
    // group ends them.
    const std::string pids = (dir / "pids").string();
    // The first echo starts the file and the second adds to it; the final wait keeps the shell
    // alive as long as its sleep.
    const std::string script = "echo $$ > " + pids + "; sleep 1000 & echo $! >> " + pids + "; wait";
    struct Case {
        const char* name;
        std::string script;
        output::CommandWait wait;
    };
    // Counted by the last case alone: the question answers yes twice and no the third time. The
    // check for exactly 3 after the loop also shows that it is not asked again after a no.
    int asked = 0;
    const Case cases[] = {
        {"past the end time", script, {{}, 200}},
        {"ignoring SIGTERM", "trap '' TERM; " + script, {{}, 200}},
        // The shell ends on SIGTERM, the sleep it started ignores it.
        {"leaving a child that ignores SIGTERM",
         "echo $$ > " + pids + "; (trap '' TERM; exec sleep 1000) & echo $! >> " + pids + "; wait", {{}, 200}},
        // The waiting stops when the question says so, long before the end time.
        {"stopped when asked", script, {[&asked] { return ++asked < 3; }, 600000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pids left by the case before would satisfy pidsIn at once and be checked in place of the
        // new ones.
        std::filesystem::remove(pids);
        output::OutputChannel channel;
        ASSERT_EQ(channel.open(Destination{Destination::Kind::Command, "", {"sh", "-c", c.script}}, c.wait), 0);
        ASSERT_EQ(channel.writeLine("a page"), 0);
        // Both pids are awaited before the close. Otherwise the command could be stopped before it
        // had started its sleep, and the case would prove nothing about children.
        const std::vector<pid_t> started = pidsIn(pids, 2);
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(channel.close(), platform::result::WriteFault);
        EXPECT_TRUE(channel.commandStopped());
        EXPECT_FALSE(channel.isOpen());
        for (pid_t pid : started) EXPECT_TRUE(goneSoon(pid)) << pid;
    }
    EXPECT_EQ(asked, 3);

    // A command that takes no input holds the writes once the pipe is full: the question is
    // asked there too, and no stop the one that ended by itself.
    int writesAsked = 0;
    output::OutputChannel channel;
    ASSERT_EQ(channel.open(Destination{Destination::Kind::Command, "", {"sleep", "1000"}},
                           {[&writesAsked] { return ++writesAsked < 3; }, 600000}),
              0);
    platform::Result written = 0;
    // sleep never reads its input, so the pipe fills and a write has to wait. A thousand lines are
    // about a million bytes, far more than a pipe holds by default on Linux, so the loop cannot
    // end without reaching that point.
    for (int i = 0; i < 1000 && written == 0; ++i) written = channel.writeLine(std::string(1000, 'x'));
    EXPECT_EQ(written, platform::result::WriteFault);
    EXPECT_TRUE(channel.commandStopped());
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(writesAsked, 3);
    ASSERT_EQ(channel.open(Destination{Destination::Kind::Command, "", {"true"}}), 0);
    // Either call may fail, depending on how soon the command ends, so the results are not
    // checked. What counts is that the mark left by the stopped command is cleared by a new open.
    channel.writeLine("x");
    channel.close();
    EXPECT_FALSE(channel.commandStopped());
}

}  // namespace
