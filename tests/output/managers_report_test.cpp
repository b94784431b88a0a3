/*
 * Follows the managers report from journal records to finished output. Records built in memory go
 * through dayHours and sumJournal to check the arithmetic, and hand-made totals go through
 * reportLines to check the layout. The command tests then write a real TERVA.JNL, queue the
 * answers to the dialogue and run managersReport. They also pin down the fate of the journal: it
 * is deleted after the report has been written or printed, and kept byte for byte when the user
 * leaves or the output fails.
 */
#include <gtest/gtest.h>

#include "output/journal.h"
#include "output/managers_report.h"
#include "output_fixture.h"

using namespace outputtest;
using records::JournalRecord;

namespace {

// Builds the record by way of a location, as the program does when it journals a schedule line.
// Days 1 to the given number get the same two times; the later days keep what newLocationRecord
// put there, which the sums below count as no hours.
JournalRecord entry(int16_t code, const std::string& job, const char* start, const char* end, int days = 1) {
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = "Store";
    location.jobs[1].description = job;
    records::ScheduleLine& line = location.line(1);
    line.jobNumber = 1;
    line.employeeCode = code;
    for (int day = 1; day <= days; ++day) {
        line.start(day) = start;
        line.end(day) = end;
    }
    return records::journalRecordOf(location, 1);
}

// Every code but 7 is without a name, which is what makes reportLines fall back to "Unknown
// employee".
std::optional<std::string> names(int16_t code) {
    if (code == 7) return "Anna         Berg      ";
    return std::nullopt;
}

void writeJournal(const std::filesystem::path& path, const std::vector<JournalRecord>& journal, std::size_t extraBytes = 0) {
    std::vector<uint8_t> bytes;
    for (const JournalRecord& record : journal) {
        records::JournalBytes encoded = records::encodeJournalRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    // Growing the vector fills just the new bytes with 0x55, so the encoded records in front stay
    // intact.
    bytes.resize(bytes.size() + extraBytes, 0x55);
    writeBytes(path, bytes);
}

}  // namespace

TEST(ManagersReportSums, NightShiftsOffDaysAndGarbageTimes) {
    // The result is the distance between the two clock times within one day: 22:00 less 6:00 gives
    // 16 hours.
    EXPECT_EQ(output::dayHours(entry(1, "Cook", "10:00p", "06:00a"), 1), (timeutil::Elapsed{16, 0, 0}));
    EXPECT_EQ(output::dayHours(entry(1, "Cook", "08:15a", "04:45p"), 1), (timeutil::Elapsed{8, 30, 0}));
    EXPECT_EQ(output::dayHours(entry(1, "Cook", "  Off ", "  Off "), 1), (timeutil::Elapsed{}));
    // A day with only one clock time counts nothing, not the time since midnight.
    EXPECT_EQ(output::dayHours(entry(1, "Cook", "08:00a", "  Off "), 1), (timeutil::Elapsed{}));
    EXPECT_EQ(output::dayHours(entry(1, "Cook", "\x01\xFFzz", "08:00a"), 1), (timeutil::Elapsed{}));

    // The first record adds 5 x 8:30 = 42:30 and the last 2 x 16:00 = 32:00, together 74:30 for
    // employee 7. Employee 12 has no hours but still gets an entry and raises the employee count
    // to 2.
    const output::ReportTotals totals = output::sumJournal(
        {entry(7, "Cook", "08:00a", "04:30p", 5), entry(12, "Waiter", "  Off ", "  Off "), entry(7, "Cook", "10:00p", "06:00a", 2)});
    EXPECT_EQ(totals.employeeCount, 2);
    ASSERT_EQ(totals.employees.size(), 2u);
    EXPECT_EQ(totals.employees[0].code, 7);  // in the order of first appearance
    EXPECT_EQ(totals.employees[0].total, (output::HoursTotal{74, 30, 0}));
    EXPECT_EQ(totals.employees[1].total, (output::HoursTotal{}));
    EXPECT_EQ(totals.grandTotal, (output::HoursTotal{74, 30, 0}));
    EXPECT_EQ(totals.jobCount, 2);
    // Minutes that add up to exactly an hour carry: 2 x 8:30 is 17:00, not 16:60.
    EXPECT_EQ(output::sumJournal({entry(7, "Cook", "08:00a", "04:30p", 2)}).grandTotal, (output::HoursTotal{17, 0, 0}));
}

TEST(ManagersReportSums, AJobCountsOnlyWhenItsDescriptionIsNotInTheTextSoFar) {
    // The employee and the times stay the same throughout, so the result depends on the
    // descriptions and their order alone.
    auto jobs = [](std::vector<std::string> descriptions) {
        std::vector<JournalRecord> journal;
        for (const std::string& d : descriptions) journal.push_back(entry(1, d, "  Off ", "  Off "));
        return output::sumJournal(journal).jobCount;
    };
    // "Head Cook" is not contained in "Cook", so both count. In the reverse order "Cook" is found
    // inside "Head Cook" and adds nothing, which is why the same two jobs give 2 here and 1 below.
    EXPECT_EQ(jobs({"Cook", "Head Cook"}), 2);
    EXPECT_EQ(jobs({"Head Cook", "Cook"}), 1);
    EXPECT_EQ(jobs({"Cook", "Cook", ""}), 2);  // an empty description is never found
}

TEST(ManagersReportLines, TheReportReadsAsLaidOutWithMasksAndUnknownEmployees) {
    output::ReportTotals totals;
    totals.jobCount = 3;
    totals.employeeCount = 2;
    totals.grandTotal = {10123, 5, 0};
    // Hours of an employee have room for four characters, so 10111 becomes **** while its minutes
    // stay readable. The grand total's field is wider and shows 10123 in full.
    totals.employees = {{7, {12, 30, 0}}, {99, {10111, 35, 0}}};
    const std::vector<std::string> lines = output::reportLines(totals, timeutil::dateFromParts(2026, 12, 22), "mm/dd/yy", names);
    const std::vector<std::string> expected = {
        "                   Managers  report created on:  12/22/26",
        "",
        "",
        "   Total # of jobs           Total # of hours           Total # of employees",
        "   ---------------           ----------------           --------------------",
        "          3                      10123:05                       2",
        "",
        "",
        "     Employee                Total # of hours             Employee code",
        "   ---------------           ----------------           --------------------",
        " 1) Anna         Berg               12:30                        7",
        " 2) Unknown employee              ****:35                       99",
        "\f",
    };
    EXPECT_EQ(lines, expected);
}

class ManagersReport : public OutputFixture {};

TEST_F(ManagersReport, FWritesReportThatBeginsWithItsHeadingAndDeletesTheJournal) {
    files::business().printerSetup = "\x1b" "E";
    writeJournal(file("TERVA.JNL"), {entry(7, "Cook", "10:00p", "06:00a")}, 40);  // an odd tail is not read
    type({kSnapshot, 'F', kSnapshot, Esc});
    output::managersReport();
    const std::vector<std::string> report = linesOf(readText(file("REPORT")));
    ASSERT_EQ(report.size(), 12u);
    // The printer set-up is filled in above, yet the heading must come first: a report written to
    // a file carries no printer codes.
    EXPECT_EQ(report[0], "                   Managers  report created on:  12/22/26");
    EXPECT_EQ(report[10], " 1) Anna         Berg               16:00                        7");
    EXPECT_EQ(report[11], "\f");
    EXPECT_TRUE(contains(snapshots.at(0), "Output to printer or file?  (P/F/Esc)"));
    EXPECT_TRUE(contains(snapshots.at(1), "Output has completed ......Press <Esc>"));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));
}

TEST_F(ManagersReport, PPrintsTheSetUpAndTheReportOnTheOutputDevice) {
    files::business().printerSetup = "\x1b" "E";
    writeJournal(file("TERVA.JNL"), {entry(12, "Cook", "08:00a", "09:00a")});
    type({'P', Esc});
    output::managersReport();
    const std::string printed = readText(printFile);
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix. It also shows that the set-up is followed directly by the heading, with no line
    // break between them.
    EXPECT_EQ(printed.rfind("\x1b" "E                   Managers  report created on:", 0), 0u);
    EXPECT_NE(printed.find(" 1) Carl         Dunn                1:00"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));
}

TEST_F(ManagersReport, NoJournalAnOutputErrorOrEscLeaveTheJournalAsItWas) {
    type({kSnapshot, Esc});
    output::managersReport();
    EXPECT_TRUE(contains(snapshots.at(0), "No manager info available...Press <Esc>"));

    writeJournal(file("TERVA.JNL"), {entry(7, "Cook", "08:00a", "09:00a")});
    // The bytes are kept for comparison, so that a journal rewritten or shortened on the way would
    // be noticed too, not just a missing one.
    const std::vector<uint8_t> journal = readBytes(file("TERVA.JNL"));
    type({Esc});
    output::managersReport();
    EXPECT_EQ(readBytes(file("TERVA.JNL")), journal);

    // A directory of that name makes opening REPORT for writing fail whatever the user's
    // permissions are.
    std::filesystem::create_directory(file("REPORT"));  // REPORT cannot be written
    type({'F', kSnapshot, Esc});
    output::managersReport();
    // Index 1, because the snapshot from the run without a journal is still the first in the list.
    EXPECT_TRUE(contains(snapshots.at(1), "Output error occurred......Press <Esc>"));
    EXPECT_EQ(readBytes(file("TERVA.JNL")), journal);
}
