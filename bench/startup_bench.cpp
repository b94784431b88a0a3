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

#include "core/bench_data.h"
#include "records/holiday_record.h"
#include "records/location_record.h"
#include "shell/program.h"
#include "terminal/headless_backend.h"

namespace {

// The data set, made once in a temporary directory that is also made current.
std::filesystem::path makeDataSet() {
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/terva-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    bench_data::writeBusiness(dir);
    bench_data::writeEmployees(dir, 999);
    const records::HolidayKey holidayKeys[] = {records::holidayKey(1, 1), records::holidayKey(12, 25)};
    std::vector<uint8_t> holidays = records::encodeHolidayFile(holidayKeys);
    bench_data::writeBytes(dir / "TERVA.HOL", holidays.data(), holidays.size());
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = "Benchmark location";
    location.weekStartDate = 46011;
    records::LocationBytes bytes = records::encodeLocationRecord(location);
    // The 100 files hold the same bytes and differ only in name: TEST.LOC, then LOC1.LOC to
    // LOC99.LOC.
    for (int i = 0; i < 100; ++i) {
        std::string name = i == 0 ? "TEST.LOC" : "LOC" + std::to_string(i) + ".LOC";
        bench_data::writeBytes(dir / name, bytes.data(), bytes.size());
    }
    // runProgram gets default arguments that name no directory, so the data directory is made
    // current instead.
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

// Runs the program on a second thread while this one watches its screen. The time is taken by
// hand, from just before the thread starts until the texts have appeared and the program is idle,
// so closing it down is not counted.
void StartupToFirstScreen(benchmark::State& state) {
    static DataSet data;
    for (auto _ : state) {
        kit::HeadlessBackend backend;
        backend.setIdleLimitMs(5000);
        auto begin = std::chrono::steady_clock::now();
        std::future<shell::ProgramOutcome> run =
            std::async(std::launch::async, [&backend] { return shell::runProgram(shell::ProgramArgs{}, backend); });
        // The waits run in order and stop at the first that fails.
        bool shown = backend.waitForText("Benchmark location", 5000) && backend.waitForText("Alt-F1 for help index", 5000) &&
                     backend.waitUntilIdle(5000);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (!shown) {
            state.SkipWithError("the first screen did not appear");
            // The thread uses the back-end by reference, so it must have ended before the loop is
            // left and the back-end destroyed.
            backend.setIdleLimitMs(1);
            run.wait();
            break;
        }
        // Leaves the program as a user would: Esc, then N once the save question is on screen.
        // run.get() waits for the end and passes on an exception from the program.
        backend.type(kit::key::Esc);
        backend.waitForText("Save (Y/N)", 5000);
        backend.waitUntilIdle(5000);
        backend.type(kit::charKey('N'));
        run.get();
    }
}
// UseManualTime makes the report use the values given to SetIterationTime.
BENCHMARK(StartupToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// Defines the main function that runs the benchmarks registered in the files linked with this one.
BENCHMARK_MAIN();
