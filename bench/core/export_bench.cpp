// Exporting a week with 100 fully booked locations (60 lines each) and 999 employees, from the
// files to the text, in both formats. Target: under 100 ms.
//
// The same with 800 locations, run as the program itself with its output to a file, against
// the floor of cat of every input file and writing as many bytes as the export wrote. Targets:
// at most 3 times the floor, and under 30 MB of memory at the peak (the export streams).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "records/location_record.h"
#include "cli/command_line_modes.h"
#include "timeutil/dates.h"

extern char** environ;

namespace {

constexpr uint16_t kWeek = 46011;  // a Monday

std::string weekArgument() {
    std::optional<timeutil::CivilDate> start = timeutil::partsOfDate(kWeek);
    char week[16];
    std::snprintf(week, sizeof week, "%04d-%02d-%02d", start->year, start->month, start->day);
    return week;
}

// The data set holds no pack's new files, so no pack is left to complete.
std::optional<std::string> noPackToComplete(const std::string&) { return std::nullopt; }

struct ExportDataSet {
    std::filesystem::path dir;
    explicit ExportDataSet(int locations) {
        char pattern[] = "/tmp/terva-export-bench-XXXXXX";
        dir = mkdtemp(pattern);
        bench_data::writeBusiness(dir);
        bench_data::writeEmployees(dir, 999);
        bench_data::writeFullWeek(dir, kWeek, locations);
    }
    ~ExportDataSet() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void exportWeek(benchmark::State& state, const char* format) {
    static ExportDataSet data(100);
    std::error_code ignored;
    std::filesystem::path before = std::filesystem::current_path(ignored);
    std::filesystem::current_path(data.dir);
    setenv("TERVA", data.dir.c_str(), 1);
    shell::ProgramArgs args;
    args.action = shell::ProgramAction::Export;
    args.exportFormat = format;
    args.week = weekArgument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        int status = shell::runExportMode(args, out, err, noPackToComplete);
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

double secondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Runs a program with its standard output on a file; true when it ended well.
bool runTool(const std::vector<std::string>& argv, const std::string& output) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

// What no export can beat: cat of every file of the data set, and writing as many bytes as the
// export wrote into the output, 64 KB at a time.
double floorSeconds(const std::filesystem::path& dir, const std::filesystem::path& output, std::size_t bytes) {
    std::vector<std::string> cat = {"cat"};
    for (const auto& entry : std::filesystem::directory_iterator(dir)) cat.push_back(entry.path().string());
    const std::vector<char> buffer(1 << 16, 'x');
    auto begin = std::chrono::steady_clock::now();
    if (!runTool(cat, "/dev/null")) return 0;
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; fd >= 0 && done < bytes;) {
        ssize_t n = write(fd, buffer.data(), std::min(buffer.size(), bytes - done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || close(fd) != 0) return 0;
    return secondsSince(begin);
}

// The high-water mark of a traced child's memory, read as it ends. A child's own ru_maxrss would
// start from this process's size, which a spawned child's count inherits.
long peakKbAtExit(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Runs the program's export with its standard output on output: its time, peak memory, status.
struct Run {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};
Run runProgram(const std::filesystem::path& dir, const std::filesystem::path& output, const char* format) {
    const std::string program = std::string(TERVA_BINARY_DIR) + "/tervalonplan";
    const std::string week = weekArgument();
    Run run;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0 || chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERVA", dir.c_str(), 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execl(program.c_str(), program.c_str(), "--export", format, "--week", week.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at the exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) run.peakKb = peakKbAtExit(pid);
        int pass = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(pass)));
    }
    run.seconds = secondsSince(begin);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void exportAgainstFloor(benchmark::State& state, const char* format) {
    static ExportDataSet data(800);
    const std::filesystem::path output = data.dir.string() + ".out";
    double exportSeconds = 0, floor = 0;
    long peakKb = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Run run = runProgram(data.dir, output, format);
        if (run.status != 0) {
            state.SkipWithError("the export failed");
            break;
        }
        std::error_code ignored;
        bytes = std::filesystem::file_size(output, ignored);
        double cheapest = floorSeconds(data.dir, output, bytes);
        if (cheapest <= 0) {
            state.SkipWithError("the floor could not be measured (cat, or the output file)");
            break;
        }
        state.SetIterationTime(run.seconds);
        exportSeconds += run.seconds;
        floor += cheapest;
        peakKb = std::max(peakKb, run.peakKb);
    }
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    double n = static_cast<double>(state.iterations());
    state.counters["export_ms"] = exportSeconds / n * 1000;
    state.counters["floor_ms"] = floor / n * 1000;
    state.counters["ratio"] = floor > 0 ? exportSeconds / floor : 0;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
    state.counters["output_MB"] = static_cast<double>(bytes) / (1 << 20);
}

void ExportCsvOf800LocationsAgainstTheFloor(benchmark::State& state) { exportAgainstFloor(state, "csv"); }
void ExportIcalOf800LocationsAgainstTheFloor(benchmark::State& state) { exportAgainstFloor(state, "ical"); }
BENCHMARK(ExportCsvOf800LocationsAgainstTheFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExportIcalOf800LocationsAgainstTheFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
