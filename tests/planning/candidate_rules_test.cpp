// Who can work a line: a week where each reason occurs once, its order and reasons; and the
// list checked against the verification run over files (an employee called able verifies
// clean when put on the line, one called unable brings the error of the reason).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rules/week_fixtures.h"
#include "rules/week_verification.h"
#include "planning/candidate_rules.h"
#include "support/file_bytes.h"

namespace {

using weektest::setJob;
using weektest::setLine;
using weektest::worker;

// The verification of the week on real files: the other locations in a directory, the loaded
// one beside them, as --verify --all runs it.
class CandidateWeek : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/terva-candidates-XXXXXX";
        dir = mkdtemp(pattern);
        business = weektest::business();  // open 08:00a to 06:00p, closed Saturday and Sunday
        holidayDay = 5;                   // Friday of the week is a holiday
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void addOther(const std::string& fileName, const records::LocationRecord& record) {
        test_support::writeBytes(dir / fileName, [&] {
            records::LocationBytes bytes = records::encodeLocationRecord(record);
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        }());
    }

    const records::EmployeeRecord* find(int16_t code) const {
        for (const records::EmployeeRecord& e : employees)
            if (e.employeeCode == code) return &e;
        return nullptr;
    }

    checking::WeekVerificationInputs inputs(const records::LocationRecord& loaded) const {
        return {business,
                loaded,
                (dir / "STORE.LOC").string(),
                "STORE.LOC",
                dir.string() + "/",
                [this](int16_t code) { return find(code); },
                [this](int day, uint16_t) { return day == holidayDay; },
                [](const std::string& path, records::LocationRecord& record) {
                    std::vector<uint8_t> bytes = test_support::readBytes(path);
                    if (bytes.size() < records::kLocationRecordSize) return false;
                    record = records::decodeLocationRecord(bytes);
                    return true;
                }};
    }

    std::vector<planning::Candidate> candidates(const records::LocationRecord& loaded, int line, int day) {
        const checking::WeekVerificationInputs in = inputs(loaded);
        others = checking::otherLocationsOfWeek(in, loaded.weekStartDate);
        const planning::PlanningWeek week{business, loaded, "STORE.LOC", others.ofTheWeek, in.lookup, in.holiday};
        return planning::lineCandidates(week, line, day, employees);
    }

    // The codes of the errors the verification finds on the loaded location's line.
    std::string errorsOnLine(const records::LocationRecord& loaded, int line, int day) {
        std::string codes;
        for (const records::ErrorRecord& error : verify(loaded))
            if (error.locationFile == "STORE.LOC" && error.line == line && (day == 0 || error.day == 0 || error.day == day))
                codes += error.code;
        return codes;
    }
    // Bookings refused elsewhere in the loaded location (a later line meeting the one asked for
    // is where the verification reports the clash).
    int conflictsElsewhere(const records::LocationRecord& loaded, int line, int day) {
        int count = 0;
        for (const records::ErrorRecord& error : verify(loaded))
            if (error.locationFile == "STORE.LOC" && error.line != line && (day == 0 || error.day == day) &&
                (error.code == 'T' || error.code == 'A'))
                ++count;
        return count;
    }
    std::vector<records::ErrorRecord> verify(const records::LocationRecord& loaded) {
        uint8_t sequence = 0;
        return checking::verifyWeek(inputs(loaded), {true, loaded.weekStartDate}, {}, sequence).errors;
    }

    std::filesystem::path dir;
    records::BusinessRecord business;
    int holidayDay = 0;
    std::vector<records::EmployeeRecord> employees;
    checking::OtherLocations others;
};

TEST_F(CandidateWeek, EachReasonOnceInTheOrderOfHoursAndPreference) {
    records::LocationRecord store = weektest::emptyLocation();
    setJob(store, 1, "08:00a", "04:00p", 3);
    setLine(store, 1, 1, records::kNoEmployee, "08:00a", "04:00p", {2, 3});  // the line asked for: Tue, Wed
    setLine(store, 3, 1, 101, "08:00a", "04:00p", {1});                      // 101 works Monday here
    records::LocationRecord cafe = weektest::emptyLocation();
    setJob(cafe, 1, "08:00a", "04:00p", 0);
    setLine(cafe, 1, 1, 106, "08:00a", "04:00p", {2});  // 106 works Tuesday at the cafe
    addOther("CAFE.LOC", cafe);

    employees = {worker(101, 0), worker(102, 1), worker(103, 2, 4), worker(104, 3), worker(105, 4), worker(106, 5),
                 worker(107, 6, 2)};
    employees[3].daysOff = "T";
    employees[4].block(3, 1) = {"06:00a", "02:00p", 1};

    EXPECT_EQ(planning::renderCandidates(candidates(store, 1, 0)),
              "102 able 0:00\n"
              "103 able 0:00\n"
              "101 able 8:00\n"
              "104 no 0:00 off Tue\n"
              "105 no 0:00 not available Wed 8:00a-4:00p\n"
              "107 no 0:00 level 2, needs 3\n"
              "106 no 8:00 at CAFE Tue 8:00a-4:00p\n");
    // On Wednesday's field only Wednesday counts: the day off and the cafe are on Tuesday.
    EXPECT_EQ(planning::renderCandidates(candidates(store, 1, 3)),
              "102 able 0:00\n"
              "104 able 0:00\n"
              "103 able 0:00\n"
              "101 able 8:00\n"
              "106 able 8:00\n"
              "105 no 0:00 not available Wed 8:00a-4:00p\n"
              "107 no 0:00 level 2, needs 3\n");
}

TEST_F(CandidateWeek, ReasonsOfTheLineItselfReachEveryone) {
    employees = {worker(101, 0)};
    struct Case {
        std::initializer_list<int> days;
        int job;
        std::string reason;
    };
    const Case cases[] = {
        {{5}, 1, "holiday Fri"},
        {{6}, 1, "closed Sat"},
        {{1}, 2, "job 2 has no times"},
        {{1}, 0, "no job on the line"},
    };
    for (const Case& c : cases) {
        records::LocationRecord store = weektest::emptyLocation();
        setJob(store, 1, "08:00a", "04:00p", 0);
        setLine(store, 1, c.job, records::kNoEmployee, "08:00a", "04:00p", c.days);
        const std::vector<planning::Candidate> list = candidates(store, 1, 0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FALSE(list[0].able);
        EXPECT_EQ(list[0].reason, c.reason);
    }
    // Another line of the same job at the same time: the job is filled, whoever is put there.
    records::LocationRecord store = weektest::emptyLocation();
    setJob(store, 1, "08:00a", "04:00p", 0);
    employees = {worker(101, 0), worker(102, 1)};
    setLine(store, 1, 1, 102, "08:00a", "04:00p", {1});
    setLine(store, 2, 1, records::kNoEmployee, "10:00a", "02:00p", {1});
    EXPECT_EQ(planning::renderCandidates(candidates(store, 2, 0)),
              "101 no 0:00 job filled Mon 8:00a-4:00p\n"
              "102 no 8:00 at STORE Mon 8:00a-4:00p\n");
    EXPECT_EQ(errorsOnLine([&] {
                  records::LocationRecord placed = store;
                  placed.line(2).employeeCode = 101;
                  return placed;
              }(),
                          2, 0),
              "A");
}

// The list and the verification agree on random weeks: each employee put on each line verifies
// without an error of the employee's own (F P Y D L O T A) on the line, and without a clash
// more on another line, exactly when the list calls them able.
TEST_F(CandidateWeek, AbleExactlyWhenTheVerificationFindsNothingOnTheLine) {
    weektest::Generator generate(20);
    employees = generate.employees(12);
    const uint16_t week = 46375;
    addOther("CAFE.LOC", generate.location(12, week));
    addOther("DELI.LOC", generate.location(12, week));
    addOther("LATER.LOC", generate.location(12, week + 7));  // another week: left out by both
    const records::LocationRecord store = generate.location(12, week);
    int able = 0, unable = 0;
    for (int line = 1; line <= 60; line += 3) {
        for (int day : {0, 2}) {
            records::LocationRecord emptied = store;
            emptied.line(line).employeeCode = records::kNoEmployee;
            const int clashesBefore = conflictsElsewhere(emptied, line, day);
            for (const planning::Candidate& c : candidates(store, line, day)) {
                records::LocationRecord placed = store;
                placed.line(line).employeeCode = c.code;
                std::string own;
                for (char code : errorsOnLine(placed, line, day))
                    if (std::string("FPYDLOTA").find(code) != std::string::npos) own += code;
                if (conflictsElsewhere(placed, line, day) > clashesBefore) own += "+T elsewhere";
                if (store.line(line).jobNumber == records::kNoJob ||
                    store.jobOf(store.line(line)).startTime == timeutil::kOff ||
                    store.jobOf(store.line(line)).endTime == timeutil::kOff)
                    continue;  // no job or no job times: the verification answers I for anyone
                SCOPED_TRACE("line " + std::to_string(line) + " day " + std::to_string(day) + " code " +
                             std::to_string(c.code) + " reason " + c.reason);
                EXPECT_EQ(c.able, own.empty()) << own;
                (c.able ? able : unable)++;
            }
        }
    }
    EXPECT_GT(able, 20);
    EXPECT_GT(unable, 20);
}

}  // namespace
