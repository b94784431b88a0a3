// The schedule grid and the location picker on a large data set: a full page of the grid drawn
// with its names looked up among 999 employees (8 lines on 25 rows, 21 on 50; target under
// 2 ms), and the location picker listing 100 location files with their stored names (target
// under 20 ms). Both run on the headless back-end in a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "schedule/location_management.h"
#include "schedule/run_state.h"
#include "schedule/schedule_grid.h"
#include "shell/run_state.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "ui/file_error_handler.h"
#include "ui/screen_setup.h"
#include "ui/state.h"

namespace {

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// 999 employees, and a location whose 60 lines name employees from the end of the key file,
// so that every lookup reads the keys to their end.
struct GridData {
    std::filesystem::path dir;
    GridData() {
        char pattern[] = "/tmp/terva-bench-grid-XXXXXX";
        dir = mkdtemp(pattern);
        std::vector<uint8_t> employees, keys;
        for (int i = 0; i < 999; ++i) {
            records::EmployeeRecord employee = records::newEmployeeRecord();
            employee.firstName = "First" + std::to_string(i);
            employee.lastName = "Last" + std::to_string(i);
            employee.employeeCode = static_cast<int16_t>(i + 1);
            employee.recordNumber = i;
            employee.fullName = employee.firstName + "   " + employee.lastName;
            records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
            records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
            employees.insert(employees.end(), e.begin(), e.end());
            keys.insert(keys.end(), k.begin(), k.end());
        }
        writeFile(dir / "TERVA.EMP", employees.data(), employees.size());
        writeFile(dir / "TERVA.KEY", keys.data(), keys.size());
        records::LocationRecord location = records::newLocationRecord();
        location.locationName = "Benchmark location";
        location.weekStartDate = 46011;
        for (int line = 1; line <= records::kScheduleLineCount; ++line) {
            location.line(line).employeeCode = static_cast<int16_t>(1000 - line);
            for (int day = 1; day <= 7; ++day) location.line(line).start(day) = "09:00a", location.line(line).end(day) = "05:00p";
        }
        records::LocationBytes bytes = records::encodeLocationRecord(location);
        for (int i = 0; i < 100; ++i) {
            std::string name = "LOC" + std::to_string(i) + ".LOC";
            writeFile(dir / name, bytes.data(), bytes.size());
        }
        std::filesystem::current_path(dir);
        files::location().record = location;
        files::location().path = (dir / "LOC0.LOC").string();
        files::location().loaded = true;
    }
    ~GridData() {
        std::error_code ignored;
        std::filesystem::current_path("/tmp", ignored);
        std::filesystem::remove_all(dir, ignored);
    }
};

// The program's screen and state on a headless back-end of the given rows.
void setUp(kit::HeadlessBackend& backend, int rows, const GridData& data) {
    kit::installBackend(&backend);
    backend.setKeepTypeAhead(true);
    kit::screen().resize(rows, 80);
    files::directories().startupDirectory = data.dir.string() + "/";
    files::directories().dataDirectory = data.dir.string() + "/";
    files::business().datePicture = "mm/dd/yy";
    ui::FileErrorWindow fileErrors;
    files::createEmployeeFilesWhenMissing(fileErrors);
    ui::setUpScreen(ui::WindowPositions{});
}

GridData& data() {
    static GridData instance;
    return instance;
}

void SchedulePageWithNames(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    kit::HeadlessBackend backend(rows);
    shell::ProgramState fresh;
    setUp(backend, rows, data());
    schedule::scheduleDrawFrame();
    int first = 1;
    const int perPage = schedule::gridState().perPage;
    for (auto _ : state) {
        schedule::scheduleDrawPage(first);
        first = first + perPage > 60 ? 1 : first + perPage;
    }
    state.counters["lines"] = perPage;
    kit::installBackend(nullptr);
}
BENCHMARK(SchedulePageWithNames)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

void LocationPickerOverHundredFiles(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend, 25, data());
    for (auto _ : state) {
        backend.type({kit::key::Esc});
        benchmark::DoNotOptimize(schedule::pickLocation(""));
    }
    kit::installBackend(nullptr);
}
BENCHMARK(LocationPickerOverHundredFiles)->Unit(benchmark::kMillisecond);

// The list shows only the entries that fit its window; this is the text of all 100, as a
// scroll through the whole list makes them.
void LocationEntriesOfHundredFiles(benchmark::State& state) {
    kit::HeadlessBackend backend(25);
    shell::ProgramState fresh;
    setUp(backend, 25, data());
    const std::string here = data().dir.string() + "/";
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(schedule::locationEntryText(here, kit::FileEntry{"LOC" + std::to_string(i) + ".LOC", false}));
    kit::installBackend(nullptr);
}
BENCHMARK(LocationEntriesOfHundredFiles)->Unit(benchmark::kMillisecond);

}  // namespace
