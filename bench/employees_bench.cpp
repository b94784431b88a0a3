// The employee database with 999 employees: a page of the employee view drawn in its three
// layouts (target under 2 ms), each sort order of the key file (under 20 ms), a pack with its
// crash-safe writing (new files flushed and renamed into place; under 100 ms), and the writes
// of an add and an edit (under 5 ms each). All on the headless back-end in a temporary
// directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "core/bench_data.h"
#include "employees/employee_sort.h"
#include "employees/employee_view.h"
#include "employees/run_state.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/employee_pack.h"
#include "shell/run_state.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "ui/file_error_handler.h"
#include "ui/screen_setup.h"
#include "ui/state.h"

namespace {

// Builds one set of random employees in memory and times the program's employee code on files
// written from it. The set is made at the first call of data(), and the benchmarks share it and
// its directory. Each benchmark makes a back-end and a ProgramState, then calls setUp, which
// writes the files anew and points the program at them, and uninstalls the back-end after its
// loop. The sort, pack and add loops also put the files back between passes with the timer paused;
// the edit loop rewrites the same record in place.
constexpr int kEmployees = 999;

// Holds the employee and key files as byte images, so restore() can bring back the same starting
// state without encoding a record again.
struct EmployeeData {
    std::filesystem::path dir;
    std::vector<uint8_t> employees, shuffledKeys;
    EmployeeData() {
        char pattern[] = "/tmp/terva-bench-emp-XXXXXX";
        dir = mkdtemp(pattern);
        bench_data::writeBusiness(dir);
        // The fixed seed repeats the same draws on each run, which keeps timings comparable.
        // Adding or removing a random() call changes the data drawn after it.
        std::mt19937 random(3);
        std::vector<records::KeyRecord> keys;
        for (int i = 0; i < kEmployees; ++i) {
            records::EmployeeRecord e = records::newEmployeeRecord();
            e.firstName = "First" + std::to_string(random() % 1000);
            e.lastName = "Last" + std::to_string(random() % 1000);
            e.employeeCode = static_cast<int16_t>(random() % 999 + 1);
            e.preferenceCode = static_cast<uint8_t>(random() % 10);
            // The remainder is at most 899999998, so the number lies between 100000000 and
            // 999999998 and has nine digits.
            e.socialSecurity = std::to_string(100000000 + random() % 899999999);
            e.phone = "5551234567";
            e.recordNumber = i;
            e.fullName = files::buildFullName(e);
            records::EmployeeBytes b = records::encodeEmployeeRecord(e);
            employees.insert(employees.end(), b.begin(), b.end());
            keys.push_back(records::keyForEmployee(e, i));
            // Marks the keys of records 0, 10, 20 up to 990, 100 in total. The employee's bytes
            // are already encoded, so the mark is in the key alone.
            if (i % 10 == 0) records::markDeleted(keys.back());
        }
        // Only the keys change places; the employee records stay in record number order, and a key
        // finds its record by the number it carries.
        std::shuffle(keys.begin(), keys.end(), random);
        for (const records::KeyRecord& k : keys) {
            records::KeyBytes b = records::encodeKeyRecord(k);
            shuffledKeys.insert(shuffledKeys.end(), b.begin(), b.end());
        }
        restore();
    }
    void restore() const {
        bench_data::writeBytes(dir / "TERVA.EMP", employees.data(), employees.size());
        bench_data::writeBytes(dir / "TERVA.KEY", shuffledKeys.data(), shuffledKeys.size());
    }
    ~EmployeeData() {
        std::error_code ignored;
        // Steps out of the directory before it is removed. The error_code overloads keep a failure
        // from throwing out of the destructor.
        std::filesystem::current_path("/tmp", ignored);
        std::filesystem::remove_all(dir, ignored);
    }
};

EmployeeData& data() {
    static EmployeeData instance;
    return instance;
}

void setUp(kit::HeadlessBackend& backend) {
    kit::installBackend(&backend);
    backend.setKeepTypeAhead(true);
    kit::screen().resize(25, 80);
    std::filesystem::current_path(data().dir);
    files::directories().startupDirectory = data().dir.string() + "/";
    files::directories().dataDirectory = data().dir.string() + "/";
    files::business().datePicture = "mm/dd/yy";
    // Undoes what an earlier benchmark did to the files, and comes before the call below so that
    // it finds both in place.
    data().restore();
    ui::FileErrorWindow fileErrors;
    files::createEmployeeFilesWhenMissing(fileErrors);
    ui::setUpScreen(ui::WindowPositions{});
}

void EmployeeViewPage(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend);
    const int perPage = employees::rowsPerPage(25);
    int32_t start = 0;
    for (auto _ : state) {
        employees::drawPage(start);
        // With 20 rows a page, start would run 0, 20 and so on to 980; 980 + 20 passes 999, so the
        // first page follows.
        start = start + perPage >= kEmployees ? 0 : start + perPage;
    }
    state.counters["rows"] = perPage;
    // The back-end is a local object, so the installed pointer must be cleared before it goes out
    // of scope.
    kit::installBackend(nullptr);
}
BENCHMARK(EmployeeViewPage)->Unit(benchmark::kMicrosecond);

void SortOrder(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend);
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, the second pass would sort keys that the first had already put in order.
        data().restore();
        state.ResumeTiming();
        if (employees::sortKeyFile(order) != employees::SortStatus::Success) state.SkipWithError("sort failed");
    }
    kit::installBackend(nullptr);
}
BENCHMARK(SortOrder)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void Pack(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend);
    for (auto _ : state) {
        state.PauseTiming();
        // A pack replaces the files, so each pass needs the full pair with its marked keys again.
        // Opening and closing them stays inside the timing.
        data().restore();
        state.ResumeTiming();
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles files(fileErrors);
        files.open(true, true, platform::kReadWriteDenyAll);
        if (files::rewriteEmployeeFiles(files, true) != files::RewriteResult::Done) state.SkipWithError("pack failed");
        files.close();
    }
    kit::installBackend(nullptr);
}
BENCHMARK(Pack)->Unit(benchmark::kMillisecond);

void AddWrite(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend);
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = "Added";
    e.employeeCode = 5;
    e.fullName = files::buildFullName(e);
    int appended = 0;
    for (auto _ : state) {
        // Limits the growth of the files: the 1000th pass restores them before its own add, so at
        // most 1000 added employees pile up.
        if (++appended == 1000) {
            state.PauseTiming();
            data().restore();
            appended = 0;
            state.ResumeTiming();
        }
        ui::FileErrorWindow fileErrors;
        files::appendEmployee(e, fileErrors);
    }
    kit::installBackend(nullptr);
}
BENCHMARK(AddWrite)->Unit(benchmark::kMicrosecond);

void EditWrite(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend);
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyWrite);
    // Reads the key in position 500 and then the record it names, since the shuffle separated key
    // positions from record numbers. The files are closed before the loop, as rewriteEmployee is
    // not handed them.
    records::KeyRecord key;
    files.readKey(key, true, 500);
    records::EmployeeRecord e;
    files.readEmployee(e, true, key.recordNumber);
    files.close();
    for (auto _ : state) {
        // Alternates the city between A and B, so each pass writes a record that differs from the
        // one before.
        e.city = e.city == "A" ? "B" : "A";
        ui::FileErrorWindow fileErrors;
        files::rewriteEmployee(e, key, 500, fileErrors);
    }
    kit::installBackend(nullptr);
}
BENCHMARK(EditWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
