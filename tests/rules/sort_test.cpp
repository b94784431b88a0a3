/*
 * Checks the sort engine on plain ints, then the comparison rules for keys and employees, then the
 * sorting and marking of schedule lines. The engine takes a limit and three callbacks: the first
 * feeds elements with release, the second compares them, the third draws the sorted elements with
 * take. A limit of 0 stands for no limit here. The schedule tests share a fixture of blank lines
 * and three employees, and the sort finds the employees through a lookup callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "rules/sort_engine.h"
#include "rules/sort_orders.h"
#include "timeutil/times.h"

namespace {

using employees::SortEngine;
using employees::SortStatus;

// Sorts values through the engine and answers what get received.
std::vector<int> engineSort(const std::vector<int>& values, uint16_t max, SortStatus& status,
                            std::function<bool(int, int)> less = std::less<int>{}) {
    SortEngine<int> engine;
    std::vector<int> out;
    status = engine.sort(
        max,
        [&](SortEngine<int>& e) {
            // release answers false once the engine refuses an element, and feeding stops there.
            for (int v : values)
                if (!e.release(v)) return;
        },
        less,
        [&](SortEngine<int>& e) {
            // take fills v and answers false when nothing is left, which ends the loop before v is
            // used again.
            int v = 0;
            while (e.take(v)) out.push_back(v);
        });
    return out;
}

TEST(SortEngineTest, OrdersRandomSortedReversedAndEqualInputs) {
    std::mt19937 random(7);
    std::vector<std::vector<int>> inputs;
    std::vector<int> shuffled(9000);
    for (int& v : shuffled) v = static_cast<int>(random() % 5000);
    inputs.push_back(shuffled);
    std::vector<int> ascending(5000);
    for (int i = 0; i < 5000; ++i) ascending[static_cast<std::size_t>(i)] = i;
    inputs.push_back(ascending);
    inputs.push_back(std::vector<int>(ascending.rbegin(), ascending.rend()));
    inputs.push_back(std::vector<int>(4097, 3));  // more than one page of equal elements
    inputs.push_back({2, 1});
    for (const std::vector<int>& input : inputs) {
        SortStatus status{};
        std::vector<int> out = engineSort(input, 0, status);
        EXPECT_EQ(status, SortStatus::Success);
        std::vector<int> expected = input;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(out, expected) << input.size();
    }
}

TEST(SortEngineTest, EmptyMakesNoComparisonAndGetReceivesNothing) {
    SortEngine<int> engine;
    bool gotAny = false;
    int compared = 0;
    SortStatus status = engine.sort(
        0, [](SortEngine<int>&) {},
        [&](int a, int b) {
            ++compared;
            return a < b;
        },
        [&](SortEngine<int>& e) {
            int v;
            gotAny = e.take(v);
        });
    EXPECT_EQ(status, SortStatus::Success);
    EXPECT_FALSE(gotAny);
    EXPECT_EQ(compared, 0);
}

TEST(SortEngineTest, MoreThanTheMaximumIsStatus2AndGetNeverRuns) {
    SortEngine<int> engine;
    bool getRan = false;
    int refusedAt = -1;
    // With a limit of 3 the values 0, 1 and 2 are accepted and the fourth release, of value 3, is
    // refused. The overflow shows in the status, and the output callback is skipped.
    SortStatus status = engine.sort(
        3,
        [&](SortEngine<int>& e) {
            for (int i = 0; i < 5; ++i)
                if (!e.release(i)) {
                    refusedAt = i;
                    return;
                }
        },
        std::less<int>{}, [&](SortEngine<int>&) { getRan = true; });
    EXPECT_EQ(status, SortStatus::TooManyRecords);
    EXPECT_EQ(refusedAt, 3);
    EXPECT_FALSE(getRan);
}

TEST(SortEngineTest, ATestThatIsNoOrderStillEndsWithEveryElementOnce) {
    // Order 5's test leaves unreadable numbers incomparable with everything: no strict weak
    // order, but the engine must neither lose nor repeat an element.
    std::vector<int> values;
    // Every seventh value, 43 of the 300, is -1. The rest are distinct, as 37 and 300 share no
    // factor.
    for (int i = 0; i < 300; ++i) values.push_back(i % 7 == 0 ? -1 : (i * 37) % 300);
    SortStatus status{};
    // Here 3 is less than 5, yet -1 is neither less nor greater than either, so being incomparable
    // does not carry over from pair to pair.
    std::vector<int> out = engineSort(values, 0, status, [](int a, int b) { return a >= 0 && b >= 0 && a < b; });
    EXPECT_EQ(status, SortStatus::Success);
    // Sorting both copies with plain < compares their contents alone and leaves the engine's order
    // out of the test.
    std::vector<int> a = values, b = out;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

records::KeyRecord key(std::string name, int16_t code, uint8_t preference, std::string ss) {
    records::KeyRecord k;
    k.name = std::move(name);
    k.code = code;
    k.preference = preference;
    k.socialSecurity = std::move(ss);
    return k;
}

TEST(SortOrderTest, KeyOrdersCompareAsDocumented) {
    struct Case {
        int order;
        records::KeyRecord a, b;
        bool less;
    };
    // Orders 1 and 2 compare the first or the last word of the name without regard to case, and
    // equal words are less in neither direction. Order 3 compares the signed code, so -9 precedes
    // 1; order 4 compares the preference and ignores the code. Order 5 compares numbers, not text:
    // 23456789 is below 123456789 although its first digit is larger. Order 6 has no comparison
    // and answers false.
    const Case cases[] = {
        {1, key("Ann        B Zed       ", 1, 0, ""), key("bob        A Able      ", 1, 0, ""), true},
        {1, key("ANN        B Zed       ", 1, 0, ""), key("ann        A Able      ", 1, 0, ""), false},
        {1, key("An         B Zed       ", 1, 0, ""), key("Ann        A Able      ", 1, 0, ""), true},  // a prefix is less
        {2, key("Ann        B Zed       ", 1, 0, ""), key("Bob        A Able      ", 1, 0, ""), false},
        {2, key("Bob        A Able      ", 1, 0, ""), key("Ann        B Zed       ", 1, 0, ""), true},
        {2, key("Ann        B Smith     ", 1, 0, ""), key("Bob        A smith     ", 1, 0, ""), false},  // equal words
        {2, key("Bob        A smith     ", 1, 0, ""), key("Ann        B Smith     ", 1, 0, ""), false},
        {3, key("", -9, 0, ""), key("", 1, 0, ""), true},  // deleted keys first
        {3, key("", 5, 0, ""), key("", 5, 0, ""), false},
        {4, key("", 9, 2, ""), key("", 1, 3, ""), true},
        {5, key("", 1, 0, "123456789"), key("", 1, 0, "23456789"), false},
        {5, key("", 1, 0, "23456789"), key("", 1, 0, "123456789"), true},
        {5, key("", 1, 0, ""), key("", 1, 0, "123456789"), false},  // empty never reads
        {5, key("", 1, 0, "123456789"), key("", 1, 0, ""), false},
        {5, key("", 1, 0, "12345678 "), key("", 1, 0, "923456789"), false},  // a trailing blank fails
        {6, key("A", 1, 0, ""), key("B", 2, 1, ""), false},
    };
    for (const Case& c : cases) EXPECT_EQ(employees::keyLess(c.order, c.a, c.b), c.less) << c.order << " " << c.a.name;
}

TEST(SortOrderTest, WordsOfANameAndEmployeeOrderTwoTakesTheFirstNameOnEqualLastNames) {
    EXPECT_EQ(employees::firstWord("Ann        B Zed       "), "Ann");
    EXPECT_EQ(employees::lastWord("Ann        B Zed       "), "Zed");
    EXPECT_EQ(employees::lastWord("   "), "");
    records::EmployeeRecord a, b;
    // The last names differ only in case and count as equal, so the first names decide: ann before
    // Bob. keyLess has no such second step for order 2.
    a.lastName = "smith";
    a.firstName = "Bob";
    b.lastName = "Smith";
    b.firstName = "ann";
    EXPECT_TRUE(employees::employeeLess(2, b, a));
    EXPECT_FALSE(employees::employeeLess(2, a, b));
    EXPECT_TRUE(employees::employeeLess(1, b, a));
}

// Gives each test blank lines and three employees whose first-name order (Amy 2, Bob 3, Zoe 1)
// differs from their last-name order (Able 1, Baker 3, Cole 2), so a sort by the wrong name shows
// in the codes.
class ScheduleLineSortTest : public ::testing::Test {
protected:
    records::LocationRecord location;
    std::map<int16_t, records::EmployeeRecord> staff;

    void SetUp() override {
        for (records::ScheduleLine& line : location.lines) {
            line.employeeCode = records::kNoEmployee;
            line.jobNumber = records::kNoJob;
            for (int d = 1; d <= 7; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
        }
        addEmployee(1, "Zoe", "Able");
        addEmployee(2, "Amy", "Cole");
        addEmployee(3, "Bob", "Baker");
    }
    void addEmployee(int16_t code, const std::string& first, const std::string& last) {
        records::EmployeeRecord e;
        e.employeeCode = code;
        e.firstName = first;
        e.lastName = last;
        staff[code] = e;
    }
    // workDay 0 leaves the days as they are; 1 to 7 puts a 09:00a to 05:00p shift on that day,
    // counted from Monday.
    void setLine(int n, int16_t code, uint8_t job, int workDay = 0) {
        location.line(n).employeeCode = code;
        location.line(n).jobNumber = job;
        if (workDay) {
            location.line(n).start(workDay) = "09:00a";
            location.line(n).end(workDay) = "05:00p";
        }
    }
    employees::EmployeeLookup lookup() {
        // The answer points into staff, and a std::map keeps its elements in place when others are
        // added. The lambda holds this, so it must not outlive the fixture. An unknown code gives
        // nullptr.
        return [this](int16_t code) -> const records::EmployeeRecord* {
            auto it = staff.find(code);
            return it == staff.end() ? nullptr : &it->second;
        };
    }
};

TEST_F(ScheduleLineSortTest, LinesWithAnEmployeeAndAJobComeFirstInOrderAndTheRestIsCleared) {
    setLine(3, 3, 1);
    setLine(7, 1, 2);
    setLine(9, 2, 0);   // no job: left out
    setLine(12, 2, 4);
    ASSERT_TRUE(employees::sortScheduleLines(location, employees::kByFirstName, lookup()));
    EXPECT_EQ(location.line(1).employeeCode, 2);
    EXPECT_EQ(location.line(2).employeeCode, 3);
    EXPECT_EQ(location.line(3).employeeCode, 1);
    EXPECT_EQ(location.line(3).jobNumber, 2);
    for (int n = 4; n <= 60; ++n) {
        EXPECT_EQ(location.line(n).employeeCode, records::kNoEmployee) << n;
        EXPECT_EQ(location.line(n).jobNumber, records::kNoJob) << n;
    }
    ASSERT_TRUE(employees::sortScheduleLines(location, employees::kByLastName, lookup()));
    EXPECT_EQ(location.line(1).employeeCode, 1);
    EXPECT_EQ(location.line(2).employeeCode, 3);
    EXPECT_EQ(location.line(3).employeeCode, 2);
}

TEST_F(ScheduleLineSortTest, AnEmployeesOtherLineReadsOtherJobOnTheDaysItIsOff) {
    setLine(1, 2, 1, 1);  // Amy works job 1 on Monday
    setLine(2, 2, 3, 2);  // and job 3 on Tuesday
    setLine(3, 3, 1, 1);  // Bob alone: never marked
    employees::markOtherJobs(location);
    EXPECT_EQ(location.line(1).start(2), " Other");
    EXPECT_EQ(location.line(1).end(2), " Job  ");
    EXPECT_EQ(location.line(1).start(1), "09:00a");
    EXPECT_EQ(location.line(2).start(1), " Other");
    EXPECT_EQ(location.line(2).start(2), "09:00a");
    EXPECT_EQ(location.line(1).start(3), "  Off ");  // off on both lines
    EXPECT_EQ(location.line(3).start(2), "  Off ");
}

}  // namespace
