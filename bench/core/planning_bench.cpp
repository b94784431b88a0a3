// Who can work a line and the week's hours over a busy week: 999 employees available every
// day, 100 other locations with all 60 lines booked (bench_data's busy week), the rules run on
// records in memory and once with the other locations read from their files.
// Targets: the candidates for one line under 10 ms; the hours over 100 locations under 20 ms;
// copying a week forward with its check (the new week verified with the 100 other locations of
// its week, read from their files) under 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"
#include "rules/week_verification.h"
#include "store/record_read.h"
#include "platform/file_failure.h"
#include "planning/candidate_rules.h"
#include "planning/week_copy.h"
#include "planning/week_hours_rules.h"

namespace {

constexpr uint16_t kWeek = 46375;  // Monday 21 December 2026

struct BusyWeek {
    records::BusinessRecord business = shell::defaultBusinessRecord();
    std::vector<records::EmployeeRecord> employees;
    std::vector<checking::WeekLocation> others;
    records::LocationRecord loaded = bench_data::fullLocation(100, kWeek);

    BusyWeek() {
        for (int i = 0; i < 999; ++i) {
            records::EmployeeRecord e = records::newEmployeeRecord();
            e.employeeCode = static_cast<int16_t>(i + 1);
            e.recordNumber = i;
            e.preferenceCode = static_cast<uint8_t>(i % 10);
            e.firstName = "First" + std::to_string(i);
            for (int d = 1; d <= 7; ++d) e.block(d, 1) = {"  Any ", "  Any ", 1};
            employees.push_back(e);
        }
        for (int n = 0; n < 100; ++n)
            others.push_back({"LOC" + std::to_string(n) + ".LOC", bench_data::fullLocation(n, kWeek)});
        loaded.line(7).employeeCode = records::kNoEmployee;
    }
    const records::EmployeeRecord* find(int16_t code) const {
        return code >= 1 && code <= 999 ? &employees[static_cast<std::size_t>(code - 1)] : nullptr;
    }
    planning::PlanningWeek week(std::span<const checking::WeekLocation> locations) const {
        return {business, loaded, "LOADED.LOC", locations, [this](int16_t code) { return find(code); },
                [](int, uint16_t) { return false; }};
    }
};

const BusyWeek& busyWeek() {
    static const BusyWeek week;
    return week;
}

void BM_CandidatesForOneLine(benchmark::State& state) {
    const BusyWeek& data = busyWeek();
    const planning::PlanningWeek week = data.week(data.others);
    for (auto _ : state) benchmark::DoNotOptimize(planning::lineCandidates(week, 7, 0, data.employees));
}
BENCHMARK(BM_CandidatesForOneLine)->Unit(benchmark::kMillisecond);

// The same with the 100 other locations read from their files as --candidates reads them.
void BM_CandidatesReadingTheWeek(benchmark::State& state) {
    const BusyWeek& data = busyWeek();
    char pattern[] = "/tmp/terva-bench-planning-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    bench_data::writeFullWeek(dir, kWeek);
    const checking::WeekVerificationInputs inputs{
        data.business, data.loaded, (dir / "LOADED.LOC").string(), "LOADED.LOC", dir.string() + "/",
        [&](int16_t code) { return data.find(code); }, [](int, uint16_t) { return false; },
        [](const std::string& path, records::LocationRecord& record) {
            platform::GiveUpPolicy policy;
            return !files::readLocationFile(path, policy, record);
        }};
    for (auto _ : state) {
        const checking::OtherLocations others = checking::otherLocationsOfWeek(inputs, kWeek);
        benchmark::DoNotOptimize(planning::lineCandidates(data.week(others.ofTheWeek), 7, 0, data.employees));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CandidatesReadingTheWeek)->Unit(benchmark::kMillisecond);

void BM_HoursOverHundredLocations(benchmark::State& state) {
    const BusyWeek& data = busyWeek();
    for (auto _ : state) benchmark::DoNotOptimize(planning::weekHours(data.business, data.others, data.employees, [](int, uint16_t) { return false; }));
}
BENCHMARK(BM_HoursOverHundredLocations)->Unit(benchmark::kMillisecond);

// One week copied forward and checked: the other locations of the new week read from their
// files, the verification run over them and the copy; nothing written.
void BM_CopyWeekForwardWithItsCheck(benchmark::State& state) {
    const BusyWeek& data = busyWeek();
    char pattern[] = "/tmp/terva-bench-copy-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    bench_data::writeFullWeek(dir, static_cast<uint16_t>(kWeek + 7));
    const checking::WeekVerificationInputs source{
        data.business, data.loaded, (dir / "LOADED.LOC").string(), "LOADED.LOC", dir.string() + "/",
        [&](int16_t code) { return data.find(code); }, [](int, uint16_t) { return false; },
        [](const std::string& path, records::LocationRecord& record) {
            platform::GiveUpPolicy policy;
            return !files::readLocationFile(path, policy, record);
        }};
    std::size_t conflicts = 0;
    for (auto _ : state) {
        const planning::WeekCopyPlan plan =
            planning::planWeekCopies(source, 1, [](const std::string& path) { return std::filesystem::exists(path); });
        conflicts = plan.weeks.empty() ? 0 : plan.weeks.front().conflicts.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["conflicts"] = static_cast<double>(conflicts);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CopyWeekForwardWithItsCheck)->Unit(benchmark::kMillisecond);

}  // namespace
