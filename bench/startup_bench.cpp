// Start-up to the first complete screen (menu, view frame, the location's schedule, the menu
// waiting for a key) with 999 employees and 100 location files in the directory, the program
// running headless. Target: under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"
#include "kit/headless_backend.h"
#include "shell/default_business.h"
#include "shell/program.h"

namespace {

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The data set, made once in a temporary directory that is also made current.
std::filesystem::path makeDataSet() {
    char pattern[] = "/tmp/terva-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    records::BusinessBytes business = records::encodeBusinessRecord(shell::defaultBusinessRecord());
    writeFile(dir / "TERVA.BUS", business.data(), business.size());
    std::vector<uint8_t> employees, keys;
    for (int i = 0; i < 999; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.firstName = "First" + std::to_string(i);
        employee.lastName = "Last" + std::to_string(i);
        employee.employeeCode = static_cast<int16_t>(i + 1);
        employee.recordNumber = i;
        records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
        employees.insert(employees.end(), e.begin(), e.end());
        keys.insert(keys.end(), k.begin(), k.end());
    }
    writeFile(dir / "TERVA.EMP", employees.data(), employees.size());
    writeFile(dir / "TERVA.KEY", keys.data(), keys.size());
    const records::HolidayKey holidayKeys[] = {records::holidayKey(1, 1), records::holidayKey(12, 25)};
    std::vector<uint8_t> holidays = records::encodeHolidayFile(holidayKeys);
    writeFile(dir / "TERVA.HOL", holidays.data(), holidays.size());
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = "Benchmark location";
    location.weekStartDate = 46010;
    records::LocationBytes bytes = records::encodeLocationRecord(location);
    for (int i = 0; i < 100; ++i) {
        std::string name = i == 0 ? "TEST.LOC" : "LOC" + std::to_string(i) + ".LOC";
        writeFile(dir / name, bytes.data(), bytes.size());
    }
    std::filesystem::current_path(dir);
    return dir;
}

struct DataSet {
    std::filesystem::path dir = makeDataSet();
    ~DataSet() {
        std::error_code ignored;
        std::filesystem::current_path("/tmp", ignored);
        std::filesystem::remove_all(dir, ignored);
    }
};

void StartupToFirstScreen(benchmark::State& state) {
    static DataSet data;
    for (auto _ : state) {
        kit::HeadlessBackend backend;
        backend.setIdleLimitMs(5000);
        auto begin = std::chrono::steady_clock::now();
        std::future<shell::ProgramOutcome> run =
            std::async(std::launch::async, [&backend] { return shell::runProgram(shell::ProgramArgs{}, backend); });
        bool shown = backend.waitForText("Benchmark location", 5000) && backend.waitForText("Alt-F1 for help index", 5000) &&
                     backend.waitUntilIdle(5000);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (!shown) {
            state.SkipWithError("the first screen did not appear");
            backend.setIdleLimitMs(1);
            run.wait();
            break;
        }
        backend.type(kit::key::Esc);
        backend.waitForText("Save (Y/N)", 5000);
        backend.waitUntilIdle(5000);
        backend.type(kit::charKey('N'));
        run.get();
    }
}
BENCHMARK(StartupToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
