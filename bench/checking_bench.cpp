// Verification and automatic scheduling over a week of many locations: 999 employees (or
// twice as many), 100 other locations (or 200) with all 60 lines booked, the program's files
// read and written as the commands do, without a screen. Beside them the floor: every file of
// the data set read once. Targets: one location under 5 ms, all schedules under 100 ms (aim:
// within 5x the floor), 30 jobs scheduled in both passes under 200 ms, and about linear growth
// in locations and employees; with the other locations at most 2 times the run without them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "checking/automation.h"
#include "checking/verification.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "platform/directory.h"
#include "support/scratch_directory.h"
#include "platform/record_file.h"
#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"
#include "timeutil/times.h"
#include "ui/state.h"

namespace {

constexpr uint16_t kWeek = 46375;  // Monday 21 December 2026

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <typename Bytes>
void append(std::vector<uint8_t>& out, const Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string clock(int hour) { return timeutil::formatTime(hour * 100); }

// A location of the week with all 60 lines booked: two one-hour lines per job, each employee's
// lines of the week in hours of their own, so that the week is nearly free of errors.
records::LocationRecord bookedLocation(int number, int employees) {
    records::LocationRecord l = records::newLocationRecord();
    l.weekStartDate = kWeek;
    for (int j = 1; j <= 30; ++j) {
        l.jobs[j].startTime = clock(8);
        l.jobs[j].endTime = clock(10);
        l.jobs[j].preferenceLevel = static_cast<uint8_t>(j % 10);
    }
    for (int i = 1; i <= 60; ++i) {
        records::ScheduleLine& line = l.line(i);
        const int n = number * 60 + i;
        line.jobNumber = static_cast<uint8_t>((i - 1) % 30 + 1);
        line.employeeCode = static_cast<int16_t>(n % employees + 1);
        // The two lines of a job an hour apart.
        const int slot = (n / employees) % 5 * 2 + (i > 30 ? 1 : 0);
        for (int d = 1; d <= 7; ++d) {
            if (d >= 6) {
                line.start(d) = line.end(d) = std::string(timeutil::kOff);
                continue;
            }
            line.start(d) = clock(8 + slot);
            line.end(d) = clock(9 + slot);
        }
    }
    return l;
}

// The location to schedule: 29 jobs of four hours, and one from 06:00a to 11:30p that no one
// covers whole, so that the first pass fails and the part-time pass runs (and fails too: no
// one's time block starts where the first part ends).
records::LocationRecord locationToSchedule() {
    records::LocationRecord l = records::newLocationRecord();
    l.weekStartDate = kWeek;
    for (int j = 1; j <= 29; ++j) {
        l.jobs[j].startTime = clock(j % 2 ? 8 : 13);
        l.jobs[j].endTime = clock(j % 2 ? 12 : 17);
        l.jobs[j].preferenceLevel = static_cast<uint8_t>(j % 10);
    }
    l.jobs[30].startTime = clock(6);
    l.jobs[30].endTime = "11:30p";
    l.jobs[30].preferenceLevel = 0;
    return l;
}

struct DataSet {
    ScratchDirectory scratch{"terva-check-bench"};
    std::filesystem::path dir = scratch.path();
    records::LocationRecord loaded;
    records::LocationRecord toSchedule;
};

// Made once per shape, in a directory of its own.
DataSet& dataSet(int locations, int employees) {
    static std::map<std::pair<int, int>, DataSet> made;
    auto found = made.find({locations, employees});
    if (found != made.end()) return found->second;
    DataSet set;
    records::BusinessRecord business;
    business.businessStart = clock(8);
    business.businessEnd = clock(18);
    business.closedDays = "SU";
    business.datePicture = "mm/dd/yy";
    business.versionTag = {'2', '0', '0'};
    writeFile(set.dir / "TERVA.BUS", std::vector<uint8_t>(records::encodeBusinessRecord(business).begin(),
                                                          records::encodeBusinessRecord(business).end()));
    std::vector<uint8_t> emp, key;
    for (int i = 0; i < employees; ++i) {
        records::EmployeeRecord e = records::newEmployeeRecord();
        e.firstName = "First" + std::to_string(i);
        e.lastName = "Last" + std::to_string(i);
        e.employeeCode = static_cast<int16_t>(i + 1);
        e.recordNumber = i;
        e.preferenceCode = static_cast<uint8_t>(i % 10);
        for (int d = 1; d <= 7; ++d) {
            // Half the staff works mornings, half all day; a few late evenings.
            e.block(d, 1) = i % 2 ? records::TimeBlock{clock(6), clock(14), 1} : records::TimeBlock{clock(6), clock(23), 1};
            if (i % 2) e.block(d, 2) = {clock(12), clock(23), 1};
            if (i % 20 == 0) e.block(d, 2) = {clock(23), "11:30p", 1};  // (these are all even)
            e.dayTotal(d) = 16 * 3600;
        }
        append(emp, records::encodeEmployeeRecord(e));
        append(key, records::encodeKeyRecord(records::keyForEmployee(e, i)));
    }
    writeFile(set.dir / "TERVA.EMP", emp);
    writeFile(set.dir / "TERVA.KEY", key);
    const records::HolidayKey holidays[] = {records::holidayKey(1, 1), records::holidayKey(7, 4)};
    writeFile(set.dir / "TERVA.HOL", records::encodeHolidayFile(holidays));
    for (int n = 1; n <= locations; ++n) {
        const records::LocationBytes bytes = records::encodeLocationRecord(bookedLocation(n, employees));
        writeFile(set.dir / ("LOC" + std::to_string(n) + ".LOC"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    set.loaded = bookedLocation(0, employees);
    set.toSchedule = locationToSchedule();
    const records::LocationBytes bytes = records::encodeLocationRecord(set.loaded);
    writeFile(set.dir / "TEST.LOC", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return made.emplace(std::make_pair(locations, employees), std::move(set)).first->second;
}

// The program-wide state the commands read: directories, the business record, the loaded
// location.
void enter(DataSet& set) {
    std::filesystem::current_path(set.dir);
    files::directories() = {set.dir.string() + "/", set.dir.string() + "/"};
    platform::GiveUpPolicy giveUp;
    files::readBusinessRecord(giveUp);
    files::location().record = set.loaded;
    files::location().path = (set.dir / "TEST.LOC").string();
    files::location().loaded = true;
}

void readFloor(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    std::vector<uint8_t> buffer(2 << 20);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const platform::DirEntry& entry : platform::searchDirectory(set.dir.string() + "/", "*.*", 0)) {
            if (entry.name.rfind("TERVA.", 0) == 0 && entry.name != "TERVA.EMP" && entry.name != "TERVA.KEY" &&
                entry.name != "TERVA.HOL")
                continue;
            platform::RecordFile file;
            file.open((set.dir / entry.name).string(), 1, platform::kReadDenyWrite);
            int32_t count = 0;
            file.readRecords(buffer, count);
            total += static_cast<std::size_t>(count);
        }
        benchmark::DoNotOptimize(total);
    }
}

void verifyOne(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    for (auto _ : state) benchmark::DoNotOptimize(checking::verifyWithWorkFiles({false, timeutil::kNoDate}));
}

void verifyAll(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    uint64_t errors = 0;
    for (auto _ : state) benchmark::DoNotOptimize(errors = checking::verifyWithWorkFiles({true, kWeek}));
    state.counters["errors"] = static_cast<double>(errors);
}

void automate(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    checking::AutomateOutcome outcome;
    for (auto _ : state) {
        files::location().record = set.toSchedule;
        outcome = checking::automateWithoutDialogue({true, kWeek, true});
    }
    state.counters["firstPass"] = outcome.firstPass;
    state.counters["partTimePass"] = outcome.partTimePass;
}

void shapes(benchmark::internal::Benchmark* b) {
    b->Args({100, 999})->Args({200, 999})->Args({100, 1998})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(readFloor)->Apply(shapes);
BENCHMARK(verifyOne)->Apply(shapes);
BENCHMARK(verifyAll)->Apply(shapes);
BENCHMARK(automate)->Apply(shapes);

namespace {
// The same check without the work files: what creating, writing and deleting them costs.
void verifyAllInMemory(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    for (auto _ : state) benchmark::DoNotOptimize(checking::verifyWithoutDialogue({true, kWeek}).errors.size());
}
void verifyOneInMemory(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    for (auto _ : state) benchmark::DoNotOptimize(checking::verifyWithoutDialogue({false, kWeek}).errors.size());
}
}  // namespace
BENCHMARK(verifyOneInMemory)->Args({100, 999})->Unit(benchmark::kMillisecond);
BENCHMARK(verifyAllInMemory)->Args({100, 999})->Unit(benchmark::kMillisecond);

namespace {
// The same without the other locations' bookings.
void automateAlone(benchmark::State& state) {
    DataSet& set = dataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    enter(set);
    checking::AutomateOutcome outcome;
    for (auto _ : state) {
        files::location().record = set.toSchedule;
        outcome = checking::automateWithoutDialogue({false, kWeek, true});
    }
    state.counters["firstPass"] = outcome.firstPass;
    state.counters["partTimePass"] = outcome.partTimePass;
}
}  // namespace
BENCHMARK(automateAlone)->Args({100, 999})->Args({100, 1998})->Unit(benchmark::kMillisecond);

namespace {
// Both runs side by side, 100 other locations and none, with their ratio: what the other
// locations add (target: at most 2 times the run without them).
void automateWithAndWithoutOtherLocations(benchmark::State& state) {
    DataSet& set = dataSet(100, 999);
    enter(set);
    double with = 0, without = 0;
    for (auto _ : state) {
        for (bool others : {true, false}) {
            files::location().record = set.toSchedule;
            auto begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(checking::automateWithoutDialogue({others, kWeek, true}));
            (others ? with : without) += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["with_ms"] = with / n * 1000;
    state.counters["without_ms"] = without / n * 1000;
    state.counters["ratio"] = without > 0 ? with / without : 0;
}
}  // namespace
BENCHMARK(automateWithAndWithoutOtherLocations)->Unit(benchmark::kMillisecond)->Iterations(30);
