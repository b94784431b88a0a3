/*
 * Runs hand-built and generated weeks through Verifier and compares the errors it reports, by
 * code, place and order. The Verifier gets an employee lookup, a holiday test, a BookingStore and
 * an error callback. nextLocation goes before each checkLocation, and the loaded location comes
 * after the others so that its lines meet their bookings. checkCoverage closes a run that wants
 * the location-wide errors. The last test gives the same generated weeks to a reference
 * implementation and compares the encoded bytes of both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/employee_index.h"
#include "rules/verify_rules.h"
#include "rules/week_fixtures.h"
#include "rules/reference_checks.h"
#include "records/holiday_record.h"

using checking::BookingStore;
using checking::Verifier;
using records::ErrorRecord;

namespace {

// One test week: the business, open Monday to Friday from 08:00a to 06:00p, the employees, and the
// holidays as keys. Tests fill it before calling verify, which builds a fresh index, store and
// Verifier, so no booking carries over between calls.
struct Week {
    records::BusinessRecord business = weektest::business();
    std::vector<records::EmployeeRecord> employees;
    std::vector<uint16_t> holidays;

    // The errors the checks find in the locations, in order: the others first, then "LOADED.LOC"
    // and the location-wide tests.
    std::vector<ErrorRecord> verify(const std::vector<records::LocationRecord>& others,
                                    const records::LocationRecord& loaded, std::vector<std::string>* causes = nullptr) {
        checking::EmployeeIndex index;
        std::vector<records::KeyRecord> keys;
        for (const auto& e : employees) keys.push_back(records::keyForEmployee(e, e.recordNumber));
        index.assign(keys, employees);
        BookingStore store;
        std::vector<ErrorRecord> errors;
        Verifier verifier(
            business, [&](int16_t code) { return index.byCode(code); },
            [&](int day, uint16_t week) {
                const uint16_t key = records::holidayKeyOfWeekday(week, day);
                return std::find(holidays.begin(), holidays.end(), key) != holidays.end();
            },
            store, [&](const ErrorRecord& e) { errors.push_back(e); });
        int n = 0;
        for (const auto& other : others) {
            verifier.nextLocation();
            verifier.checkLocation(other, "OTHER" + std::to_string(++n) + ".LOC");
        }
        verifier.nextLocation();
        verifier.checkLocation(loaded, "LOADED.LOC");
        verifier.checkCoverage();
        // The Verifier ends with this call, so its causes are copied out here; causes[i] belongs
        // to errors[i].
        if (causes) *causes = verifier.causes();
        return errors;
    }
};

std::string codes(const std::vector<ErrorRecord>& errors) {
    std::string out;
    for (const ErrorRecord& e : errors) {
        if (!out.empty()) out += ' ';
        out += std::to_string(e.line) + "/" + std::to_string(e.day) + e.code;
    }
    return out;
}

// Only the errors of the lines given, leaving out the location-wide ones and the H and V that
// the jobs on days the case does not schedule bring.
std::string lineCodes(const std::vector<ErrorRecord>& errors, const std::vector<int>& lines) {
    // A V has to be dropped by its code, because its job number could equal one of the lines asked
    // for. The file name keeps out errors of other locations, whose line numbers overlap with
    // these.
    std::vector<ErrorRecord> kept;
    for (const ErrorRecord& e : errors)
        if (e.code != 'V' && e.code != 'H' && std::find(lines.begin(), lines.end(), e.line) != lines.end() && e.locationFile == "LOADED.LOC")
            kept.push_back(e);
    return codes(kept);
}

}  // namespace

TEST(VerifyRules, FindTheLineErrorsInTheirOrder) {
    using weektest::setJob;
    using weektest::setLine;
    struct Case {
        const char* what;
        std::function<void(records::LocationRecord&, Week&)> build;
        std::vector<int> lines;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a line of job 0 without employee and all days off raises nothing", [](auto&, auto&) {}, {1}, ""},
        {"an employee on job 0 is P and I, and the day is still checked",
         [](auto& l, auto&) { setLine(l, 1, 0, 1, "09:00a", "01:00p", {1}); }, {1}, "1/0P 1/0I"},
        {"a job with times needs an employee; its days are checked against the hours, not blocks",
         [](auto& l, auto&) {
             // The business is open 08:00a to 06:00p, so 07:00a to 07:00p breaks both ends on
             // Monday and Saturday (B and E), and Saturday is a closed day besides (O).
             setJob(l, 2, "09:00a", "05:00p");
             setLine(l, 1, 2, -1, "07:00a", "07:00p", {1, 6});
         },
         {1}, "1/0J 1/1B 1/1E 1/6B 1/6E 1/6O 1/1X"},
        {"the same job overlapping on two lines: the later line is A",
         [](auto& l, auto&) {
             setJob(l, 1, "09:00a", "01:00p");
             setLine(l, 1, 1, 1, "09:00a", "01:00p", {1});
             setLine(l, 2, 1, 2, "10:00a", "12:00p", {1});
         },
         {2}, "2/1A"},
        {"the same employee on two jobs at once: the later line is T",
         [](auto& l, auto&) {
             setJob(l, 1, "09:00a", "01:00p");
             setJob(l, 2, "09:00a", "01:00p");
             setLine(l, 1, 1, 1, "09:00a", "01:00p", {1});
             setLine(l, 2, 2, 1, "12:00p", "02:00p", {1});
         },
         {2}, "2/1T"},
        {"intervals that only touch do not conflict",
         [](auto& l, auto&) {
             // Both lines meet at 01:00p, and an interval does not include its end.
             setJob(l, 1, "09:00a", "05:00p");
             setJob(l, 2, "09:00a", "05:00p");
             setLine(l, 1, 1, 1, "09:00a", "01:00p", {1});
             setLine(l, 2, 2, 1, "01:00p", "05:00p", {1});
         },
         {2}, ""},
        {"a start equal to its end is U and conflicts with a booking of the same start",
         [](auto& l, auto&) {
             setJob(l, 1, "09:00a", "01:00p");
             setJob(l, 2, "09:00a", "01:00p");
             setLine(l, 1, 1, 1, "09:00a", "01:00p", {1});
             setLine(l, 2, 2, 1, "09:00a", "09:00a", {1});
         },
         {2}, "2/1U 2/1T"},
        {"an end before the start is W; a day off is D; a holiday is L",
         [](auto& l, Week& w) {
             // Day 3 is Wednesday, W in daysOff. The holiday key is built from the location's own
             // week so that it hits the same day.
             setJob(l, 1, "09:00a", "01:00p");
             setLine(l, 1, 1, 1, "01:00p", "09:00a", {3});
             w.employees[0].daysOff = "W";
             w.holidays = {records::holidayKeyOfWeekday(l.weekStartDate, 3)};
         },
         {1}, "1/3W 1/3L 1/3D"},
        {"no block covering the interval is Y; a low preference is P",
         [](auto& l, Week& w) {
             // Level 7 on the job is above the worker's 5, hence P. The Monday block now begins at
             // 10:00a, an hour after the shift does, hence Y.
             setJob(l, 1, "09:00a", "01:00p", 7);
             setLine(l, 1, 1, 1, "09:00a", "01:00p", {1});
             w.employees[0].block(1, 1) = {"10:00a", "  Any ", 1};
         },
         {1}, "1/0P 1/1Y"},
        {"an unknown employee is F, and the day checks that need him are left out",
         [](auto& l, auto&) {
             // Only codes 1 and 2 exist. The F is given once for the line, not for each of its
             // five days.
             setJob(l, 1, "09:00a", "01:00p");
             setLine(l, 1, 1, 77, "09:00a", "01:00p", {1, 2, 3, 4, 5});
         },
         {1}, "1/0F"},
    };
    // Each case gets its own week, because build may change the employees or the holidays. The
    // employees must be in place before build runs, as some cases edit employees[0].
    for (const Case& c : cases) {
        Week week;
        week.employees = {weektest::worker(1, 0), weektest::worker(2, 1)};
        records::LocationRecord loaded = weektest::emptyLocation();
        c.build(loaded, week);
        EXPECT_EQ(lineCodes(week.verify({}, loaded), c.lines), c.expected) << c.what;
    }
}

TEST(VerifyRules, JudgeEachJobAndDayOnceAndGiveOneVPerUnscheduledJob) {
    Week week;
    week.employees = {weektest::worker(1, 0)};
    records::LocationRecord loaded = weektest::emptyLocation();
    weektest::setJob(loaded, 1, "09:00a", "01:00p");  // on Monday only: H on Tuesday to Friday
    weektest::setJob(loaded, 2, "08:00a", "06:00p");  // on no line: one V
    weektest::setJob(loaded, 3, "  Off ", "  Off ");  // no times: no V
    weektest::setLine(loaded, 5, 1, 1, "09:00a", "01:00p", {1});
    weektest::setLine(loaded, 6, 1, -1, "  Off ", "  Off ", {});
    const std::vector<ErrorRecord> errors = week.verify({}, loaded);
    EXPECT_EQ(codes(errors), "6/0J 5/2H 5/3H 5/4H 5/5H 2/0V 0/0C 0/0N 0/0G");
    EXPECT_EQ(checking::errorMessage('V', 2), "Job #2 not scheduled.........Press <Esc>");
}

TEST(VerifyRules, PutOtherLocationsFirstAndFindBookingsAcrossThem) {
    Week week;
    week.employees = {weektest::worker(1, 0)};
    records::LocationRecord other = weektest::emptyLocation();
    weektest::setJob(other, 1, "08:00a", "06:00p");
    weektest::setLine(other, 1, 1, 1, "08:00a", "06:00p", {1, 2, 3, 4, 5});
    records::LocationRecord loaded = other;
    loaded.line(1).start(2) = "10:00a";  // Tuesday 10:00a lies inside the other booking
    // Tuesday also gets an H, since job 1 starts at 08:00a and this location's line only at
    // 10:00a; the other location's booking of the same job number does not fill the gap.
    const std::vector<ErrorRecord> errors = week.verify({other}, loaded);
    // Same job number, other location: T, not A.
    EXPECT_EQ(codes(errors), "1/1T 1/2T 1/3T 1/4T 1/5T 1/2H");
    EXPECT_EQ(errors[0].locationFile, "LOADED.LOC");
    // The business day is covered by the other location's bookings.
    for (const ErrorRecord& e : errors) EXPECT_NE(e.line, 0);
}

TEST(VerifyRules, BackToBackShiftsAreNoDoubleBooking) {
    // 08:00a to 12:00p at one location and 12:00p to 06:00p at the other, the same Monday: the
    // second starts where the first ends. Starting 11:30a instead overlaps.
    for (auto [start, expected] : {std::pair{"12:00p", ""}, std::pair{"11:30a", "1/1T"}}) {
        Week week;
        week.employees = {weektest::worker(1, 0)};
        records::LocationRecord other = weektest::emptyLocation(), loaded = weektest::emptyLocation();
        weektest::setJob(other, 1, "08:00a", "12:00p");
        weektest::setLine(other, 1, 1, 1, "08:00a", "12:00p", {1});
        weektest::setJob(loaded, 1, start, "06:00p");
        weektest::setLine(loaded, 1, 1, 1, start, "06:00p", {1});
        EXPECT_EQ(lineCodes(week.verify({other}, loaded), {1}), expected) << start;
    }
}

// What the error record has no room for: the other booking of a T (elsewhere or on this
// location), the day and the times of a Y; every other error has none.
TEST(VerifyRules, NameTheCauseOfTAndY) {
    Week week;
    week.employees = {weektest::worker(1, 0)};
    week.employees[0].block(3, 1) = {"10:00a", "04:00p", 1};  // Wednesday
    records::LocationRecord other = weektest::emptyLocation();
    weektest::setJob(other, 1, "08:00a", "06:00p");
    weektest::setLine(other, 4, 1, 1, "08:00a", "12:00p", {1});
    records::LocationRecord loaded = weektest::emptyLocation();
    weektest::setJob(loaded, 1, "08:00a", "06:00p");
    weektest::setJob(loaded, 2, "08:00a", "06:00p");
    weektest::setLine(loaded, 1, 1, 1, "11:00a", "01:00p", {1});  // over the other location's line 4
    weektest::setLine(loaded, 2, 1, 1, "01:00p", "03:00p", {2});
    weektest::setLine(loaded, 3, 2, 1, "02:00p", "04:00p", {2});  // over line 2 here
    weektest::setLine(loaded, 5, 2, 1, "09:00a", "05:00p", {3});  // Wednesday's block is 10 to 4
    std::vector<std::string> causes;
    const std::vector<ErrorRecord> errors = week.verify({other}, loaded, &causes);
    // An ASSERT, because the loop below indexes causes by the position in errors.
    ASSERT_EQ(causes.size(), errors.size());
    std::string found;
    for (std::size_t i = 0; i < errors.size(); ++i)
        if (!causes[i].empty()) found += std::to_string(errors[i].line) + "/" + errors[i].code + " " + causes[i] + "\n";
    EXPECT_EQ(found,
              "1/T Also booked on OTHER1.LOC, line 4\n"
              "3/T Also booked on line 2\n"
              "5/Y Wednesday: job times 09:00a-05:00p\n");
    EXPECT_NE(codes(errors).find("1/1T"), std::string::npos);  // the records themselves are as before
    // Each fits the error box beside its message.
    for (const std::string& cause : causes) EXPECT_LE(cause.size(), checking::errorMessage('T').size());
}

TEST(VerifyRules, CountEveryErrorBeyond255) {
    Week week;
    records::LocationRecord loaded = weektest::emptyLocation();
    // Sixty lines of seven days are 420 line-days, each beginning before 08:00a and ending after
    // 06:00p, enough to pass 256 errors. Employee 500 is unknown, as the index is never filled.
    for (int i = 1; i <= 60; ++i) weektest::setLine(loaded, i, 0, 500, "07:00a", "07:00p", {1, 2, 3, 4, 5, 6, 7});
    checking::EmployeeIndex index;
    BookingStore store;
    uint64_t seen = 0;
    Verifier verifier(week.business, [&](int16_t c) { return index.byCode(c); }, {}, store,
                      [&](const ErrorRecord&) { ++seen; });
    verifier.nextLocation();
    EXPECT_FALSE(verifier.checkLocation(loaded, "LOADED.LOC"));
    EXPECT_GT(verifier.errorCount(), 256u);
    EXPECT_EQ(verifier.errorCount(), seen);
}

// The indexed bookings and the employees in memory against the literal reading: the same
// TERVA.ERR and TERVA.TMP bytes on generated weeks.
TEST(VerifyRules, MatchTheLiteralScanOnGeneratedWeeks) {
    // The seed drives all the draws, so a failing seed rebuilds the same week. One more or one
    // fewer call to gen.below shifts whatever is drawn after it.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        weektest::Generator gen(seed);
        reference::Database db;
        db.employees = gen.employees(40 + gen.below(80));
        for (const auto& e : db.employees) db.keys.push_back(records::keyForEmployee(e, e.recordNumber));
        // About one key in 15 is marked deleted while its employee record stays, so both checkers
        // meet records whose key is gone.
        for (auto& key : db.keys)
            if (gen.below(15) == 0) records::markDeleted(key);
        records::BusinessRecord business = weektest::business();
        // True for seeds 3 and 6, so both settings of the option are compared.
        if (seed % 3 == 0) business.exactPreferenceMatch = 1;
        const uint16_t week = 46375;
        std::vector<uint16_t> holidays = {records::holidayKeyOfWeekday(week, 1 + gen.below(5))};

        std::vector<reference::Location> others;
        const int count = 20 + gen.below(30);
        // About one location in five is out of range. Braces evaluate their parts from left to
        // right, so the location is drawn before its range flag.
        for (int n = 0; n < count; ++n)
            others.push_back({"L" + std::to_string(n) + ".LOC",
                              gen.location(static_cast<int>(db.employees.size()), week), gen.below(5) != 0});
        const reference::Location loaded{"LOADED.LOC", gen.location(static_cast<int>(db.employees.size()), week)};

        reference::Verification literal(business, db, holidays);
        // The product is cut to a byte: seed 7 gives 259, which becomes 3. The Verifier below must
        // start from the same number.
        literal.sequence = static_cast<uint8_t>(seed * 37);
        literal.run(others, loaded);

        checking::EmployeeIndex index;
        index.assign(db.keys, db.employees);
        BookingStore store;
        std::vector<uint8_t> err;
        Verifier fast(
            business, [&](int16_t code) { return index.byCode(code); },
            [&](int day, uint16_t w) {
                return std::find(holidays.begin(), holidays.end(), records::holidayKeyOfWeekday(w, day)) != holidays.end();
            },
            store, [&](const ErrorRecord& e) {
                const records::ErrorBytes bytes = records::encodeErrorRecord(e);
                err.insert(err.end(), bytes.begin(), bytes.end());
            });
        fast.setSequenceNumber(static_cast<uint8_t>(seed * 37));
        for (const auto& other : others) {
            // Called for a location out of range too; only its check is skipped. The reference
            // receives the same full list, and the bytes have to agree.
            fast.nextLocation();
            if (other.inRange) fast.checkLocation(other.record, other.fileName);
        }
        fast.nextLocation();
        fast.checkLocation(loaded.record, loaded.fileName);
        fast.checkCoverage();
        std::vector<uint8_t> tmp;
        for (const auto& booking : store.bookings()) {
            const records::BookingBytes bytes = records::encodeBookingRecord(booking);
            tmp.insert(tmp.end(), bytes.begin(), bytes.end());
        }
        // Guards against an empty comparison: two runs without errors would agree and prove
        // nothing.
        ASSERT_GT(literal.errorCount, 0) << seed;
        EXPECT_EQ(fast.errorCount(), static_cast<uint64_t>(literal.errorCount)) << seed;
        // Comparing inside EXPECT_TRUE keeps a failure to a short message instead of a dump of
        // both byte vectors.
        EXPECT_TRUE(err == literal.errFile) << "TERVA.ERR differs, seed " << seed;
        EXPECT_TRUE(tmp == literal.tmpFile) << "TERVA.TMP differs, seed " << seed;
    }
}
