// Exporting a week with 100 fully booked locations (60 lines each) and 999 employees, from the
// files to the text, in both formats. Target: under 100 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench_data.h"
#include "kit/dates.h"
#include "records/location_record.h"
#include "shell/command_line_modes.h"

namespace {

struct ExportDataSet {
    std::filesystem::path dir;
    ExportDataSet() {
        char pattern[] = "/tmp/terva-export-bench-XXXXXX";
        dir = mkdtemp(pattern);
        bench_data::writeBusiness(dir);
        bench_data::writeEmployees(dir, 999);
        // The week number must match the one exportWeek turns into its week argument, or the
        // export would ask for a week these files do not hold.
        bench_data::writeFullWeek(dir, 46010);
    }
    ~ExportDataSet() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The static data set is built on the first call, before timing starts, and serves both formats.
// The working directory and TERVA point at it only during the run; the old directory is put back
// at the end.
void exportWeek(benchmark::State& state, const char* format) {
    static ExportDataSet data;
    std::error_code ignored;
    std::filesystem::path before = std::filesystem::current_path(ignored);
    std::filesystem::current_path(data.dir);
    setenv("TERVA", data.dir.c_str(), 1);
    shell::ProgramArgs args;
    args.action = shell::ProgramAction::Export;
    args.exportFormat = format;
    std::optional<kit::CivilDate> start = kit::partsOfDate(46010);
    char week[16];
    // Zero padding gives a fixed form, so month 3 becomes "03". A four-digit year makes ten
    // characters and the terminator, which fit in 16.
    std::snprintf(week, sizeof week, "%04d-%02d-%02d", start->year, start->month, start->day);
    args.week = week;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Fresh streams in each iteration keep the output from piling up, so the byte count is
        // that of a single export.
        std::ostringstream out, err;
        int status = shell::runExportMode(args, out, err);
        if (status != 0) state.SkipWithError(err.str().c_str());
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
    unsetenv("TERVA");
    std::filesystem::current_path(before, ignored);
}

void ExportWeekCsv(benchmark::State& state) { exportWeek(state, "csv"); }
void ExportWeekIcal(benchmark::State& state) { exportWeek(state, "ical"); }
BENCHMARK(ExportWeekCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportWeekIcal)->Unit(benchmark::kMillisecond);

}  // namespace
