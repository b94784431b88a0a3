// Start on a real pseudo-terminal that never answers the keyboard query, to the first frame: the
// kit's demo ("Key: ----") and the program on the demo data set (the schedule under its title
// window).
// Target: under 10 ms; nothing waits for the terminal's answer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/e2e/pty_session.h"

namespace {

struct DemoDirectory {
    std::filesystem::path dir;
    DemoDirectory() {
        char pattern[] = "/tmp/terva-ptystart-bench-XXXXXX";
        dir = mkdtemp(pattern);
        std::string command = std::string(TERVA_BINARY_DIR) + "/tervalonplan --make-demo " + dir.string();
        if (std::system(command.c_str()) != 0) dir.clear();
    }
    ~DemoDirectory() {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
};

void firstFrame(benchmark::State& state, const std::vector<std::string>& argv, const char* frameText,
                const std::string& directory) {
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        e2e::PtySession session(argv, "xterm-256color", {{"TERVA", directory}}, directory);
        bool shown = session.started() && session.readUntil(frameText, 5000);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (!shown) {
            state.SkipWithError("the first frame did not come");
            break;
        }
    }
}

void FirstFrameOfTheKitDemo(benchmark::State& state) {
    firstFrame(state, {std::string(TERVA_BINARY_DIR) + "/kitdemo"}, "Key: ----", "");
}

void FirstFrameOfTheProgram(benchmark::State& state) {
    static DemoDirectory demo;
    if (demo.dir.empty()) {
        state.SkipWithError("no demo data set");
        return;
    }
    firstFrame(state, {std::string(TERVA_BINARY_DIR) + "/tervalonplan", "STORE"}, "View screen", demo.dir.string());
}

BENCHMARK(FirstFrameOfTheKitDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstFrameOfTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
