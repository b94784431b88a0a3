// Kill tests: a real process (a forked child running the program headless) is killed with
// SIGKILL as it starts its n-th file operation, for every n of a write the program makes;
// afterwards each file it wrote holds its old content or its new one, nothing between, and the
// program starts on what is left.
//
// A scenario names a data set, the keys that lead to the write, and the files to watch. To add
// one (the employee pack and sort, say), add an entry to kScenarios: its prepare writes the data
// set, its keys are typed ahead in order (every question takes them as they come), and watched
// lists the files whose content must stay whole. The run without a kill gives the new contents
// and the number of operations to kill at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/record_file.h"
#include "program_harness.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "store/default_business.h"
#include "terminal/headless_backend.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace fs = std::filesystem;
namespace key = kit::key;

namespace {

using Contents = std::map<std::string, std::optional<std::vector<uint8_t>>>;  // nothing: no such file

struct Scenario {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::vector<kit::KeyWord> keys;
    std::vector<std::string> watched;
    const char* location = "STORE";
};

std::vector<kit::KeyWord> text(std::string_view letters) {
    std::vector<kit::KeyWord> keys;
    for (char c : letters) keys.push_back(kit::charKey(c));
    return keys;
}

std::vector<kit::KeyWord> join(std::initializer_list<std::vector<kit::KeyWord>> parts) {
    std::vector<kit::KeyWord> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

void storeDataSet(const fs::path& dir) {
    writeDefaultBusinessFile(dir);
    writeLocationFile(dir, "STORE", "Before the kill");
}

std::vector<uint8_t> employees(int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.firstName = "First" + std::to_string(i);
        employee.lastName = "Last" + std::to_string(i);
        employee.employeeCode = static_cast<int16_t>(10 + i);
        employee.recordNumber = i;
        const records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    return bytes;
}

std::vector<uint8_t> keysOf(int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.employeeCode = static_cast<int16_t>(10 + i);
        const records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
        bytes.insert(bytes.end(), k.begin(), k.end());
    }
    return bytes;
}

const std::vector<kit::KeyWord> kQuitSaving = {key::Esc, kit::charKey('Y'), kit::charKey('Y')};

const Scenario kScenarios[] = {
    // The load writes the backup; Options, "Change location name", then the exit saves.
    {"location save and backup", storeDataSet,
     join({{kit::charKey('O'), kit::charKey('L'), key::Ctrl('Y')}, text("After the kill"), {key::Enter, key::Enter},
           kQuitSaving}),
     {"STORE.LOC", "STORE.BAK"}},
    // Options, "Change business data": a new name, F10 saves the record.
    {"business save", storeDataSet,
     join({{kit::charKey('O'), kit::charKey('B'), key::Ctrl('Y')}, text("Killed Cafe"), {key::F(10)},
           {key::Esc, kit::charKey('N')}}),
     {"TERVA.BUS"}},
    // One employee more than keys: start-up rebuilds the key file.
    {"key rebuild",
     [](const fs::path& dir) {
         storeDataSet(dir);
         writeBytes(dir / "TERVA.EMP", employees(3));
         writeBytes(dir / "TERVA.KEY", keysOf(2));
     },
     {key::Esc, kit::charKey('Y'), key::Esc, key::Esc, kit::charKey('N')},
     {"TERVA.EMP", "TERVA.KEY"}},
};

Contents contentsOf(const fs::path& dir, const std::vector<std::string>& names) {
    Contents contents;
    for (const std::string& name : names)
        contents[name] = fs::exists(dir / name) ? std::optional(readBytes(dir / name)) : std::nullopt;
    return contents;
}

// Runs the program in a child in dir with keys typed ahead; killAt 0 lets it run to its end.
// Answers the child's status and, through the pipe, how many operations it started.
struct ChildEnd {
    int status = -1;
    long operations = -1;
};

ChildEnd runChild(const fs::path& dir, const std::vector<kit::KeyWord>& keys, const char* location, long killAt) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (chdir(dir.c_str()) != 0) _exit(90);
        if (!freopen("/dev/null", "w", stdout)) _exit(91);
        static kit::HeadlessBackend backend(25);
        backend.setIdleLimitMs(0);
        backend.setKeepTypeAhead(true);
        for (kit::KeyWord k : keys) backend.type(k);
        shell::ProgramArgs args;
        args.programPath = "tervalonplan";
        args.location = location;
        platform::killAtOperation(killAt);
        int code = 0;
        try {
            code = shell::runProgram(args, backend).exitCode;
        } catch (const kit::NoMoreKeys&) {
            code = 100;
        }
        const long operations = platform::operationsStarted();
        (void)!write(fds[1], &operations, sizeof operations);
        _exit(code);
    }
    close(fds[1]);
    ChildEnd end;
    if (read(fds[0], &end.operations, sizeof end.operations) != sizeof end.operations) end.operations = -1;
    close(fds[0]);
    waitpid(pid, &end.status, 0);
    return end;
}

class KillTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(KillTest, EveryFileIsWholeAtEveryKillPointAndTheProgramStartsOnIt) {
    const Scenario& scenario = GetParam();
    TempDirectory scratch;
    // The run without a kill: the new contents, and how many operations there are to kill at.
    const fs::path full = scratch / "full";
    fs::create_directory(full);
    scenario.prepare(full);
    const Contents before = contentsOf(full, scenario.watched);
    const ChildEnd whole = runChild(full, scenario.keys, scenario.location, 0);
    ASSERT_TRUE(WIFEXITED(whole.status)) << whole.status;
    ASSERT_EQ(WEXITSTATUS(whole.status), 0) << "the scenario's keys do not end the program";
    ASSERT_GT(whole.operations, 0);
    const Contents after = contentsOf(full, scenario.watched);
    ASSERT_NE(before, after) << "the scenario writes nothing";

    const std::vector<kit::KeyWord> quit = {key::Esc, key::Esc, key::Esc, kit::charKey('N'), key::Esc,
                                            kit::charKey('N'), key::Esc, kit::charKey('N')};
    int killed = 0;
    for (long n = 1; n <= whole.operations; ++n) {
        SCOPED_TRACE(std::string(scenario.name) + ", killed at operation " + std::to_string(n));
        const fs::path dir = scratch / ("kill" + std::to_string(n));
        fs::create_directory(dir);
        scenario.prepare(dir);
        const ChildEnd end = runChild(dir, scenario.keys, scenario.location, n);
        ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << end.status;
        ++killed;
        const Contents left = contentsOf(dir, scenario.watched);
        for (const std::string& name : scenario.watched)
            EXPECT_TRUE(left.at(name) == before.at(name) || left.at(name) == after.at(name))
                << name << " is neither its old nor its new content ("
                << (left.at(name) ? std::to_string(left.at(name)->size()) + " bytes" : "missing") << ")";
        // The program starts on what is left and ends normally.
        const ChildEnd next = runChild(dir, quit, scenario.location, 0);
        ASSERT_TRUE(WIFEXITED(next.status)) << next.status;
        EXPECT_TRUE(WEXITSTATUS(next.status) == 0 || WEXITSTATUS(next.status) == 100) << WEXITSTATUS(next.status);
        fs::remove_all(dir);
    }
    EXPECT_EQ(killed, whole.operations);
}

INSTANTIATE_TEST_SUITE_P(Writes, KillTest, ::testing::ValuesIn(kScenarios), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
