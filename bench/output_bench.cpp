// Printing every location of a week (100 locations of 60 lines, 999 employees) to a file
// through the whole dialogue, mode A; target under 200 ms. The managers report's reading and
// summing of a journal of 10 000 records; target under 100 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/bench_data.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "files/run_state.h"
#include "output/journal.h"
#include "output/managers_report.h"
#include "output/run_state.h"
#include "output/schedule_print.h"
#include "records/journal_record.h"
#include "records/location_record.h"
#include "shell/run_state.h"
#include "terminal/backend.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "ui/file_error_handler.h"
#include "ui/screen_setup.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace {

// Times two output paths on data made for the purpose: the schedule print, driven through its
// dialogue by queued keys, and the managers report, computed from a journal file. The print needs
// the full program state, which PrintDataSet sets up and takes down around the loop. The report
// needs only a data directory and a ProgramState, so it runs without a back-end. Both put their
// files in a temporary directory and publish the size of the result as a counter.
constexpr timeutil::DateNumber kWeek = 46011;

// A data directory with the files, made current, and the program's state set up on the
// headless screen.
struct PrintDataSet {
    shell::ProgramState fresh;
    std::filesystem::path dir;
    kit::HeadlessBackend backend{25};

    PrintDataSet() {
        char pattern[] = "/tmp/terva-print-bench-XXXXXX";
        dir = mkdtemp(pattern);
        bench_data::writeBusiness(dir);
        bench_data::writeEmployees(dir, 999);
        bench_data::writeFullWeek(dir, kWeek);
        std::filesystem::current_path(dir);
        // The back-end is installed before the screen is resized and the windows are set up, and
        // the directories are set before the business record is read.
        kit::installBackend(&backend);
        backend.setKeepTypeAhead(true);
        kit::screen().resize(25, 80);
        files::directories().startupDirectory = dir.string() + "/";
        files::directories().dataDirectory = dir.string() + "/";
        platform::GiveUpPolicy giveUp;
        files::readBusinessRecord(giveUp);
        ui::FileErrorWindow fileErrors;
        files::createEmployeeFilesWhenMissing(fileErrors);
        ui::setUpScreen(ui::WindowPositions{});
        // Makes a location current directly in the program's state, so the print starts with one
        // loaded and no key has to pick it.
        files::location().record = bench_data::fullLocation(0, kWeek);
        files::location().path = (dir / "LOC0.LOC").string();
        files::location().loaded = true;
        // Sends the printout to a file in the data directory, where the benchmark measures and
        // deletes it. The last argument replaces a value already in the environment.
        setenv("TERVA_PRN", (dir / "printed.txt").c_str(), 1);
    }
    ~PrintDataSet() {
        unsetenv("TERVA_PRN");
        while (kit::topWindow()) kit::eraseTopWindow();
        kit::installBackend(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Mode A without verification never reviews: the program's steps with a review screen that
// shows nothing.
struct NoReviewScreen : checking::ReviewScreen {
    void showScheduleView() override {}
    void drawPage(int) override {}
    void editCell(int, int, uint8_t) override {}
};

void PrintWeekModeA(benchmark::State& state) {
    PrintDataSet data;
    NoReviewScreen noReview;
    output::VerifiedPrintSteps steps(noReview);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        // The keys are queued first because printSchedule runs on this same thread, and nothing
        // could type them once its dialogue is waiting.
        data.backend.type({'A', kit::key::Enter, kit::key::Esc});
        output::printSchedule(false, steps);
        state.PauseTiming();
        // file_size throws when the file is missing, so a print that produced nothing stops the
        // run instead of reporting a time.
        bytes = std::filesystem::file_size(data.dir / "printed.txt");
        // The printout and the journal are removed so that neither carries over into the next
        // pass.
        std::filesystem::remove(data.dir / "printed.txt");
        std::filesystem::remove(data.dir / "TERVA.JNL");
        state.ResumeTiming();
    }
    state.counters["printed_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PrintWeekModeA)->Unit(benchmark::kMillisecond);

void ManagersReportOf10000Records(benchmark::State& state) {
    char pattern[] = "/tmp/terva-report-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    shell::ProgramState fresh;
    files::directories().dataDirectory = dir.string() + "/";
    std::vector<uint8_t> journal;
    // Fills the journal to exactly 10000 records, each kJournalRecordSize bytes. At 60 lines a
    // location, n = 0 to 165 give 9960 records and n = 166 gives the last 40, where the inner
    // condition stops it.
    for (int n = 0; journal.size() < 10000 * records::kJournalRecordSize; ++n) {
        const records::LocationRecord location = bench_data::fullLocation(n, kWeek);
        for (int l = 1; l <= 60 && journal.size() < 10000 * records::kJournalRecordSize; ++l) {
            records::JournalBytes bytes = records::encodeJournalRecord(records::journalRecordOf(location, l));
            journal.insert(journal.end(), bytes.begin(), bytes.end());
        }
    }
    bench_data::writeBytes(dir / "TERVA.JNL", journal.data(), journal.size());
    std::size_t lines = 0;
    for (auto _ : state) {
        // A new reader for each pass makes the timing cover opening and reading the file as well
        // as the sums and the report's lines.
        output::JournalReader reader;
        reader.open();
        const output::ReportTotals totals = output::sumJournal(reader.readAll());
        reader.close();
        lines = output::reportLines(totals, kWeek, "MM/DD/YY", {}).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["report_lines"] = static_cast<double>(lines);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(ManagersReportOf10000Records)->Unit(benchmark::kMillisecond);

}  // namespace
