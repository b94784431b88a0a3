// Two stations: two real processes (forked children, each running the program headless) on one
// data directory, loading, changing and saving the same location and adding employees. A save
// over another station's save asks first; a file the other holds is waited for in the "Network
// has locked file" window; no reader ever sees a torn record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "platform/record_file.h"
#include "program_harness.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "terminal/headless_backend.h"
#include "terminal/keys.h"

using namespace shell_test;
namespace fs = std::filesystem;
namespace key = kit::key;

namespace {

constexpr std::string_view kOtherStation = "Location was changed at another station. Save anyway? (Y/N)";
constexpr std::string_view kLocked = "Network has locked file";

// One step of a station: wait for a text (none: go on at once), then type keys. A step with a
// barrier first tells the test it got there and waits for the test's go.
struct Step {
    std::string waitFor;
    std::vector<kit::KeyWord> keys;
    bool barrier = false;
};

// What a station counted, sent back through its pipe.
struct Tally {
    int questions = 0;     // the other-station question, answered with answer
    int lockedWindows = 0;  // answered R
    int cycles = 0;
    int otherErrors = 0;    // any other critical file error: a failure
};

std::vector<kit::KeyWord> text(std::string_view letters) {
    std::vector<kit::KeyWord> keys;
    for (char c : letters) keys.push_back(kit::charKey(c));
    return keys;
}

// Renames the location in memory (Options, "Change location name").
std::vector<Step> rename(const std::string& name) {
    std::vector<kit::KeyWord> typed = {key::Ctrl('Y')};
    for (kit::KeyWord k : text(name)) typed.push_back(k);
    typed.push_back(key::Enter);
    return {{"", {kit::charKey('O')}}, {"Change location name", {kit::charKey('L')}}, {"Description: ", typed},
            {"Starting date: ", {key::Enter}}, {name, {}}};
}

// Saves through the week switch to the next week and comes back without saving that one. The
// first time the next week is made, from the jobs' default times (N to starting from this one).
std::vector<Step> saveAndReload(const std::string& name, bool nextWeekMade = true) {
    std::vector<Step> steps = {{name, {key::Tab}},
                               {"-Menu", {key::Alt('N')}},
                               {"Save (Y/N)....<Esc> to abort", {kit::charKey('Y')}}};
    if (nextWeekMade) steps.push_back({"New week: start from this week's jobs and lines? (Y/N)", {kit::charKey('N')}});
    steps.push_back({"12/29/25", {key::Alt('P')}});  // the next week of the fixture's
    steps.push_back({"Save (Y/N)....<Esc> to abort", {kit::charKey('N')}});
    steps.push_back({"-Menu", {key::Esc}});
    return steps;
}

// Adds an employee with code (Employees, "Add a new employee", the form filled and accepted).
std::vector<Step> addEmployee(int code) {
    std::vector<kit::KeyWord> form;
    auto typed = [&form](std::string_view letters) {
        for (char c : letters) form.push_back(kit::charKey(c));
    };
    auto keys = [&form](kit::KeyWord k, int times = 1) {
        for (int i = 0; i < times; ++i) form.push_back(k);
    };
    typed("Ann");
    keys(key::Tab);
    typed("Q");
    keys(key::Tab);
    typed("Code" + std::to_string(code));
    keys(key::Tab, 6);
    typed("5551234567");
    keys(key::Tab, 3);
    typed("123456789");
    keys(key::Tab);
    keys(key::Ctrl('Y'));  // the code suggested may have several places
    typed(std::to_string(code));
    keys(key::Tab);
    // Leaving the code reads the key file, which the other station may hold: its "Network has
    // locked file" window throws away the keys typed ahead, as it should. The rest is typed once
    // the check is through (waitFor answers the window with R meanwhile).
    std::vector<kit::KeyWord> checked;
    std::swap(form, checked);
    keys(key::Ctrl('Y'));
    typed("4");
    keys(key::Tab);
    typed("m");
    keys(key::Enter);
    keys(key::Backspace, 6);
    typed("900a");
    keys(key::Tab);
    keys(key::Backspace, 6);
    typed("500p");
    keys(key::Tab);
    keys(key::Backspace);
    typed("y");
    keys(key::F(10));
    keys(key::Tab);
    typed("su");
    keys(key::F(10));
    return {{"", {kit::charKey('E')}}, {"Add a new employee", {kit::charKey('A')}}, {"First name: ", checked}, {"", form},
            {"Enter new employees or edit/delete employees.", {}}};
}

class Station {
public:
    using Script = std::function<std::vector<Step>(int cycle)>;
    Station(const fs::path& dir, std::vector<Step> steps, char answer, int repeatMs)
        : Station(dir, [steps](int) { return steps; }, answer, repeatMs) {}
    Station(const fs::path& dir, Script script, char answer, int repeatMs)
        : dir_(dir), script_(std::move(script)), answer_(answer), repeatMs_(repeatMs) {}

    void start() {
        if (pipe(toStation_) != 0 || pipe(fromStation_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) runInChild();
        close(toStation_[0]);
        close(fromStation_[1]);
    }
    // Waits for the station to reach its next barrier.
    bool reached() {
        char c = 0;
        return read(fromStation_[0], &c, 1) == 1 && c == 'b';
    }
    void go() { (void)!write(toStation_[1], "g", 1); }
    // Waits for the end: the tally, and whether the program ended with status 0.
    bool finish(Tally& tally) {
        char c = 0;
        const bool ended = read(fromStation_[0], &c, 1) == 1 && c == 't' &&
                           read(fromStation_[0], &tally, sizeof tally) == sizeof tally;
        waitpid(pid_, &status_, 0);
        const int status = status_;
        close(toStation_[1]);
        close(fromStation_[0]);
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    [[noreturn]] void runInChild() {
        close(toStation_[1]);
        close(fromStation_[0]);
        if (chdir(dir_.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(90);
        static kit::HeadlessBackend backend(25);
        backend.setIdleLimitMs(20000);
        std::thread driver([this] { drive(backend); });
        shell::ProgramArgs args;
        args.programPath = "tervalonplan";
        args.location = "STORE";
        const int code = shell::runProgram(args, backend).exitCode;
        // The driver answers the exit question last; it still reports its tally.
        driver.join();
        _exit(code);
    }

    // Waits for text while answering the two windows another station may bring up.
    bool waitFor(kit::HeadlessBackend& backend, const std::string& wanted, Tally& tally) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!backend.waitUntilIdle(2000)) continue;
            if (backend.frameContains(kOtherStation)) {
                ++tally.questions;
                backend.type(kit::charKey(answer_));
            } else if (backend.frameContains(kLocked)) {
                ++tally.lockedWindows;
                backend.type(kit::charKey('R'));
            } else if (wanted != "Description: " && backend.frameContains("Description: ")) {
                // The next week is new (its name is asked) unless the other station made it.
                backend.type(key::Enter);
            } else if (backend.frameContains("Critical file error")) {
                ++tally.otherErrors;
                return false;
            } else if (wanted.empty() || backend.frameContains(wanted)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // What the station showed when it gave up or its program ended early, for the failure report.
    static void dumpScreen(kit::HeadlessBackend& backend, const std::string& why) {
        const kit::Screen frame = backend.lastFrame();
        std::string shown = why + "\n";
        for (int r = 1; r <= frame.rows(); ++r) shown += frame.rowText(r) + "\n";
        writeBytes("station-" + std::to_string(getpid()) + ".screen", std::vector<uint8_t>(shown.begin(), shown.end()));
    }

    void drive(kit::HeadlessBackend& backend) {
        Tally tally;
        bool ok = waitFor(backend, " Quit ", tally);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(repeatMs_);
        do {
            for (const Step& step : script_(tally.cycles)) {
                if (!ok) break;
                if (step.barrier) {
                    (void)!write(fromStation_[1], "b", 1);
                    char c = 0;
                    ok = read(toStation_[0], &c, 1) == 1;
                }
                ok = ok && waitFor(backend, step.waitFor, tally);
                if (ok)
                    for (kit::KeyWord k : step.keys) backend.type(k);
            }
            if (ok) ++tally.cycles;
            // A repeating station makes two cycles at least, however slow the machine: the
            // stress test counts on both stations having saved over each other.
        } while (ok && (std::chrono::steady_clock::now() < until || (repeatMs_ > 0 && tally.cycles < 2)));
        // Program exit without saving.
        if (ok) ok = waitFor(backend, "", tally);
        if (ok) {
            backend.type({key::Esc});
            ok = waitFor(backend, "Save (Y/N)....<Esc> to return to program", tally);
            backend.type({kit::charKey('N')});
        }
        if (!ok) dumpScreen(backend, "gave up");
        (void)!write(fromStation_[1], "t", 1);
        (void)!write(fromStation_[1], &tally, sizeof tally);
        if (!ok) _exit(3);
    }

    fs::path dir_;
    Script script_;
    char answer_;
    int repeatMs_;

public:
    int status_ = -1;  // the wait status of the ended child

private:
    pid_t pid_ = -1;
    int toStation_[2] = {-1, -1}, fromStation_[2] = {-1, -1};
};

std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// The screens of stations that gave up.
std::string screens(const fs::path& dir) {
    std::string all;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".screen") {
            const std::vector<uint8_t> bytes = readBytes(entry.path());
            all += entry.path().filename().string() + ":\n" + std::string(bytes.begin(), bytes.end());
        }
    return all;
}

std::string nameOnDisk(const fs::path& path) {
    return records::decodeLocationRecord(readBytes(path)).locationName;
}

TEST(TwoStations, ASaveOverTheOtherStationsSaveAsksAndNKeepsItsWork) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "STORE", "Before");
    writeBytes(dir / "TERVA.HOL", {});
    // Both load STORE; A saves first; then B saves, answers N, and its work stays unsaved.
    Station a(dir.path(), concat({rename("Station A"), {{"", {}, true}}, saveAndReload("Station A")}), 'Y', 0);
    // N at the question: B stays on its week, its edits in memory, still in the grid.
    Station b(dir.path(),
              concat({rename("Station B"), {{"", {}, true}},
                      {{"Station B", {key::Tab}},
                       {"-Menu", {key::Alt('N')}},
                       {"Save (Y/N)....<Esc> to abort", {kit::charKey('Y')}},
                       {"Station B", {}},
                       {"-Menu", {key::Esc}}}}),
              'N', 0);
    a.start();
    b.start();
    ASSERT_TRUE(a.reached()) << screens(dir.path());
    ASSERT_TRUE(b.reached()) << screens(dir.path());
    a.go();
    Tally ta, tb;
    ASSERT_TRUE(a.finish(ta)) << screens(dir.path());
    EXPECT_EQ(nameOnDisk(dir / "STORE.LOC"), "Station A");
    b.go();
    ASSERT_TRUE(b.finish(tb)) << screens(dir.path());
    EXPECT_EQ(ta.questions, 0);
    EXPECT_EQ(tb.questions, 1) << "B's save would have overwritten A's unasked";
    EXPECT_EQ(nameOnDisk(dir / "STORE.LOC"), "Station A");
}

TEST(TwoStations, BothSavingAndAddingEmployeesOverAndOverNeverTearARecordAndWaitOnlyInTheLockedWindow) {
    TempDirectory dir;
    writeDefaultBusinessFile(dir.path());
    writeLocationFile(dir.path(), "STORE", "Before");
    writeBytes(dir / "TERVA.HOL", {});
    // The next week is there already (its date that of the fixture's week + 7), so that no
    // station is asked how to make it, whichever comes first.
    {
        records::LocationRecord next = records::newLocationRecord();
        next.locationName = "Next";
        next.weekStartDate = 46011 + 7;
        const records::LocationBytes bytes = records::encodeLocationRecord(next);
        writeBytes(dir / "STORE0.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Each cycle also adds an employee: codes from 100 at A, from 300 at B.
    Station a(
        dir.path(), [](int cycle) { return concat({rename("Station A"), saveAndReload("Station A", false), addEmployee(100 + cycle)}); },
        'Y', 2000);
    Station b(
        dir.path(), [](int cycle) { return concat({rename("Station B"), saveAndReload("Station B", false), addEmployee(300 + cycle)}); },
        'Y', 2000);
    a.start();
    b.start();
    // A third reader samples the location while both work: always a whole, sound record.
    std::atomic<bool> stop = false;
    int samples = 0, torn = 0;
    std::thread reader([&] {
        while (!stop) {
            platform::RecordFile file;
            if (file.open((dir / "STORE.LOC").string(), records::kLocationRecordSize, platform::kReadDenyWrite) == 0) {
                records::LocationBytes bytes{};
                int32_t count = 0;
                if (file.size(count) == 0 && count == 1 && file.read(bytes) == 0) {
                    ++samples;
                    const std::string name = records::decodeLocationRecord(bytes).locationName;
                    if (records::inspectLocationBytes(bytes).any() ||
                        (name != "Before" && name != "Station A" && name != "Station B"))
                        ++torn;
                } else {
                    ++torn;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Tally ta, tb;
    const bool endedA = a.finish(ta), endedB = b.finish(tb);
    stop = true;
    reader.join();
    EXPECT_TRUE(endedA) << a.status_ << screens(dir.path());
    EXPECT_TRUE(endedB) << b.status_ << screens(dir.path());
    EXPECT_GE(ta.cycles, 1);
    EXPECT_GE(tb.cycles, 1);
    EXPECT_GE(ta.cycles + tb.cycles, 3);
    EXPECT_EQ(ta.otherErrors + tb.otherErrors, 0);
    EXPECT_GT(samples, 0);
    EXPECT_EQ(torn, 0);
    const std::string last = nameOnDisk(dir / "STORE.LOC");
    EXPECT_TRUE(last == "Station A" || last == "Station B") << last;
    // The employee files: whole records only, one key per employee, every added code once.
    const std::vector<uint8_t> emp = readBytes(dir / "TERVA.EMP"), keys = readBytes(dir / "TERVA.KEY");
    ASSERT_EQ(emp.size() % records::kEmployeeRecordSize, 0u);
    ASSERT_EQ(keys.size() % records::kKeyRecordSize, 0u);
    const size_t count = emp.size() / records::kEmployeeRecordSize;
    EXPECT_EQ(keys.size() / records::kKeyRecordSize, count);
    EXPECT_EQ(count, static_cast<size_t>(ta.cycles + tb.cycles));
    std::set<int> codes;
    for (size_t n = 0; n < count; ++n) {
        const records::EmployeeRecord employee = records::decodeEmployeeRecord(
            std::span<const uint8_t>(emp).subspan(n * records::kEmployeeRecordSize, records::kEmployeeRecordSize));
        EXPECT_EQ(employee.lastName, "Code" + std::to_string(employee.employeeCode));
        codes.insert(employee.employeeCode);
    }
    EXPECT_EQ(codes.size(), count) << "an employee saved twice or over another";
    for (int i = 0; i < ta.cycles; ++i) EXPECT_TRUE(codes.count(100 + i)) << 100 + i;
    for (int i = 0; i < tb.cycles; ++i) EXPECT_TRUE(codes.count(300 + i)) << 300 + i;
    // How often a save found the other station's save and asked depends on how the two happen
    // to interleave (on a loaded machine they may not at all); that it asks is the test above.
    RecordProperty("questions", ta.questions + tb.questions);
    RecordProperty("locked windows", ta.lockedWindows + tb.lockedWindows);
}

}  // namespace
