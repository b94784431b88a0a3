// Copying a week forward: the new weeks' names, dates and Off days, and the conflicts the
// verification finds in each with the other location files of its week, on real files; the
// plan writes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "rules/week_fixtures.h"
#include "rules/week_verification.h"
#include "planning/week_copy.h"
#include "support/file_bytes.h"
#include "timeutil/dates.h"

namespace {

using weektest::setJob;
using weektest::setLine;
using weektest::worker;

class WeekCopy : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/terva-weekcopy-XXXXXX";
        dir = mkdtemp(pattern);
        business = weektest::business();  // closed Saturday and Sunday
        store = weektest::emptyLocation();
        setJob(store, 1, "08:00a", "04:00p");
        setLine(store, 1, 1, 101, "08:00a", "04:00p", {1, 2, 3, 6});
        setLine(store, 2, 1, 102, "08:00a", "04:00p", {4});
        employees = {worker(101, 0), worker(102, 1)};
        nextWeek = static_cast<uint16_t>(timeutil::addDays(store.weekStartDate, 7));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& fileName, const records::LocationRecord& record) {
        const records::LocationBytes bytes = records::encodeLocationRecord(record);
        test_support::writeBytes(dir / fileName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::set<std::string> filesThere() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    planning::WeekCopyPlan plan(const std::string& loadedName, int weeks) {
        const checking::WeekVerificationInputs source{
            business,
            store,
            (dir / loadedName).string(),
            loadedName,
            dir.string() + "/",
            [this](int16_t code) -> const records::EmployeeRecord* {
                for (const records::EmployeeRecord& e : employees)
                    if (e.employeeCode == code) return &e;
                return nullptr;
            },
            // Wednesday of the next week is a holiday, and no day of this one.
            [this](int day, uint16_t week) { return day == 3 && week == nextWeek; },
            [](const std::string& path, records::LocationRecord& record) {
                const std::vector<uint8_t> bytes = test_support::readBytes(path);
                if (bytes.size() != records::kLocationRecordSize) return false;
                record = records::decodeLocationRecord(bytes);
                return true;
            }};
        return planning::planWeekCopies(source, weeks, [](const std::string& path) { return std::filesystem::exists(path); });
    }
    // "line day code" of each conflict.
    static std::string render(const std::vector<records::ErrorRecord>& errors) {
        std::string text;
        for (const records::ErrorRecord& e : errors)
            text += e.locationFile + " " + std::to_string(e.line) + " " + std::to_string(e.day) + " " + e.code + "\n";
        return text;
    }

    std::filesystem::path dir;
    records::BusinessRecord business;
    records::LocationRecord store;
    std::vector<records::EmployeeRecord> employees;
    uint16_t nextWeek = 0;
};

TEST_F(WeekCopy, NewWeeksOverAHolidayAClosedDayAndAConflictAtAnotherLocation) {
    write("STORE.LOC", store);
    // The cafe this week books 102 on Thursday (another week: no conflict for the copy); next
    // week it books 101 on Tuesday, as the copied line does.
    records::LocationRecord cafe = weektest::emptyLocation();
    setJob(cafe, 1, "08:00a", "04:00p");
    setLine(cafe, 1, 1, 102, "08:00a", "04:00p", {4});
    write("CAFE.LOC", cafe);
    records::LocationRecord cafeNext = cafe;
    cafeNext.weekStartDate = nextWeek;
    setLine(cafeNext, 1, 1, 101, "10:00a", "02:00p", {2});
    write("CAFE0.LOC", cafeNext);
    records::LocationRecord old = weektest::emptyLocation();
    old.locationName = "old third week";
    write("STORE1.LOC", old);
    const std::set<std::string> before = filesThere();

    const planning::WeekCopyPlan copies = plan("STORE.LOC", 2);
    ASSERT_EQ(copies.weeks.size(), 2u);
    EXPECT_TRUE(copies.refusal.empty());
    const planning::PlannedWeek& first = copies.weeks[0];
    const planning::PlannedWeek& second = copies.weeks[1];
    EXPECT_EQ(first.fileName, "STORE0.LOC");
    EXPECT_EQ(first.path, (dir / "STORE0.LOC").string());
    EXPECT_FALSE(first.exists);
    EXPECT_EQ(second.fileName, "STORE1.LOC");
    EXPECT_TRUE(second.exists);
    EXPECT_EQ(first.record.weekStartDate, nextWeek);
    EXPECT_EQ(second.record.weekStartDate, timeutil::addDays(store.weekStartDate, 14));

    // Same jobs and lines; the holiday (next week's Wednesday) and the closed Saturday Off.
    const records::ScheduleLine& line = first.record.line(1);
    EXPECT_EQ(line.employeeCode, 101);
    EXPECT_EQ(line.jobNumber, 1);
    EXPECT_EQ(line.start(1), "08:00a");
    EXPECT_EQ(line.start(2), "08:00a");
    for (int day : {3, 6}) {
        EXPECT_EQ(line.start(day), "  Off ") << day;
        EXPECT_EQ(line.end(day), "  Off ") << day;
    }
    EXPECT_EQ(first.record.line(2), store.line(2));
    EXPECT_EQ(first.record.jobs, store.jobs);
    EXPECT_EQ(first.record.locationName, store.locationName);
    EXPECT_EQ(second.record.line(1).start(3), "08:00a") << "the holiday is next week's only";
    EXPECT_EQ(second.record.line(1).start(6), "  Off ");

    // The verification's findings on each new week: 101 at the cafe on Tuesday (T) in the
    // first only; in both Friday's job time not covered (H) and nobody until closing (N); no
    // H on the holiday. The cafe's own findings are not the copy's.
    EXPECT_EQ(render(first.conflicts), "STORE0.LOC 1 2 T\nSTORE0.LOC 1 5 H\nSTORE0.LOC 0 0 N\n");
    EXPECT_EQ(render(second.conflicts), "STORE1.LOC 1 5 H\nSTORE1.LOC 0 0 N\n");
    // Each with the error review's second line, where it has one.
    ASSERT_EQ(first.causes.size(), first.conflicts.size());
    EXPECT_EQ(first.causes[0], "Also booked on CAFE0.LOC, line 1");
    EXPECT_EQ(first.causes[2], "");
    EXPECT_EQ(filesThere(), before) << "the plan writes nothing";
}

TEST_F(WeekCopy, NoWeekPastTheTenth) {
    write("STORE8.LOC", store);
    const planning::WeekCopyPlan copies = plan("STORE8.LOC", 3);
    ASSERT_EQ(copies.weeks.size(), 1u);
    EXPECT_EQ(copies.weeks[0].fileName, "STORE9.LOC");
    EXPECT_EQ(copies.refusal, "Cannot add any more weeks.....Press <Esc>");
}

}  // namespace
