/*
 * Checks the printed schedule, first as page text built in memory and then as the outcome of whole
 * print runs. A run is steered by keys queued beforehand and by the replaceable verify, review and
 * sort steps, while TERVA_PRN names either a file or, after a leading bar, a command that receives
 * the page. Afterwards the tests look at the paper, the journal TERVA.JNL and the loaded location,
 * which a run may reorder while printing but has to put back. Several tests queue an extra 'X'
 * that nothing should read: one pending key at the end proves that no further message waited for
 * an answer.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>

#include <thread>

#include <fstream>

#include "output/journal.h"
#include "rules/schedule_page.h"
#include "output/schedule_print.h"
#include "output_fixture.h"
#include "ui/program_end.h"

using namespace outputtest;

namespace {

// The pages of the fixture location, written out by hand from the layout (the names are the
// full names the employee file builds: first name in 10, two blanks, last name in 10).
const std::vector<std::string> kNormalPage = {
    "From: 12/14/26                     Quayside Catering                     To: 12/20/26",
    "",
    "                                      Harbour Street                                      ",
    "",
    "    Employee name/Job            Mon    Tues     Wed    Thurs    Fri    Sat     Sun ",
    "┌─────────────────────────────┬───────┬───────┬───────┬───────┬───────┬───────┬───────┐",
    "│    Cook                     │08:00a │08:00a │08:00a │08:00a │08:00a │  Off  │  Off  │",
    "│Anna         Berg            │04:00p │04:00p │04:00p │04:00p │04:00p │  Off  │  Off  │",
    "├─────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┼───────┤",
    "│    Head cook                │10:00p │10:00p │10:00p │10:00p │10:00p │  Off  │  Off  │",
    "│Carl         Dunn            │06:00a │06:00a │06:00a │06:00a │06:00a │  Off  │  Off  │",
    "├─────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┼───────┤",
    "│    Cook                     │11:30a │11:30a │11:30a │11:30a │11:30a │  Off  │  Off  │",
    "│No employee designated       │02:15p │02:15p │02:15p │02:15p │02:15p │  Off  │  Off  │",
    "└─────────────────────────────┴───────┴───────┴───────┴───────┴───────┴───────┴───────┘",
    "",
    "\f",
};
// The wide page puts start and end side by side in one row with the name above the job. The normal
// page stacks the times, start beside the job and end beside the name, so its job row comes first.
const std::vector<std::string> kWidePage = {
    "From: 12/14/26                                                 Quayside Catering                                                 To: 12/20/26",
    "",
    "                                                                Harbour Street                                                                ",
    "",
    "    Employee name/Job             Monday         Tuesday        Wednesday        Thursday         Friday         Saturday         Sunday ",
    "┌─────────────────────────────┬───────────────┬───────────────┬───────────────┬───────────────┬───────────────┬───────────────┬───────────────┐",
    "│Anna         Berg            │08:00a - 04:00p│08:00a - 04:00p│08:00a - 04:00p│08:00a - 04:00p│08:00a - 04:00p│  Off  -   Off │  Off  -   Off │",
    "│    Cook                     │               │               │               │               │               │               │               │",
    "├─────────────────────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┤",
    "│Carl         Dunn            │10:00p - 06:00a│10:00p - 06:00a│10:00p - 06:00a│10:00p - 06:00a│10:00p - 06:00a│  Off  -   Off │  Off  -   Off │",
    "│    Head cook                │               │               │               │               │               │               │               │",
    "├─────────────────────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┼───────────────┤",
    "│No employee designated       │11:30a - 02:15p│11:30a - 02:15p│11:30a - 02:15p│11:30a - 02:15p│11:30a - 02:15p│  Off  -   Off │  Off  -   Off │",
    "│    Cook                     │               │               │               │               │               │               │               │",
    "└─────────────────────────────┴───────────────┴───────────────┴───────────────┴───────────────┴───────────────┴───────────────┴───────────────┘",
    "",
    "\f",
};

// Page lines are in code page 437, the expected pages in UTF-8. The form feed is left out of the
// conversion because code 12 also has a printable symbol in that code page, and here it has to
// stay a control character.
std::vector<std::string> asUtf8(const std::vector<std::string>& cp437) {
    std::vector<std::string> lines;
    for (const std::string& line : cp437) lines.push_back(line == "\f" ? line : kit::cp437ToUtf8(line));
    return lines;
}

// No conversion here: what reaches the printer file is compared directly with the UTF-8 pages
// above.
std::vector<std::string> printedLines(const std::filesystem::path& path) {
    return linesOf(readText(path));
}

// Line by line, so that a difference names its line.
void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // A wrong number of lines is reported but does not end the comparison; the loop stops at the
    // shorter list, so the lines both have are still checked.
    EXPECT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

// Code 99 gets no name, as in the employee file of the fixture, and leads to "No employee
// designated" on the page.
std::optional<std::string> fixtureNames(int16_t code) {
    if (code == 7) return "Anna         Berg      ";
    if (code == 12) return "Carl         Dunn      ";
    return std::nullopt;
}

// Whatever is not set here, the time display mode among it, keeps the default of PageSettings.
output::PageSettings settings(bool wide) {
    output::PageSettings s;
    s.wide = wide;
    s.businessName = "Quayside Catering";
    s.datePicture = "mm/dd/yy";
    return s;
}

std::vector<records::JournalRecord> journalRecords(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = readBytes(path);
    std::vector<records::JournalRecord> all;
    // Adding to the position, rather than subtracting from the size, keeps the unsigned arithmetic
    // from wrapping when there are fewer bytes than one record. A tail shorter than a record is
    // left out.
    for (std::size_t at = 0; at + records::kJournalRecordSize <= bytes.size(); at += records::kJournalRecordSize)
        all.push_back(records::decodeJournalRecord(std::span(bytes).subspan(at, records::kJournalRecordSize)));
    return all;
}

}  // namespace

TEST(SchedulePage, NormalAndWideLayoutsAreThePagesWrittenOut) {
    const records::LocationRecord location = fixtureLocation();
    expectLines(asUtf8(output::schedulePage(location, settings(false), fixtureNames).allLines()), kNormalPage);
    expectLines(asUtf8(output::schedulePage(location, settings(true), fixtureNames).allLines()), kWidePage);
    for (bool wide : {false, true}) {
        // Two frame characters, 29 for the name and seven day columns with six lines between them:
        // 31 + 7 x 7 + 7 = 87, and 31 + 7 x 15 + 7 = 143 with the name column's right line counted
        // in the seven. Sizes can be compared with columns because the text has one byte for each
        // character before it is converted.
        const std::size_t width = wide ? 143 : 87;
        EXPECT_EQ(output::ruleLine(output::Rule::Between, wide).size(), width);
        EXPECT_EQ(output::schedulePage(location, settings(wide), fixtureNames).jobs[1].lines[1].size(), width);
    }
}

TEST(SchedulePage, EachJobLineCarriesItsJournalRecordAndTimesFollowTheDisplayMode) {
    // The 24-hour mode makes employee 12's 10:00p start appear as 22:00, which the last check
    // looks for in the row that holds the start times.
    output::PageSettings shown = settings(false);
    shown.timeDisplayMode = timeutil::kShow24HourWithColon;
    const output::SchedulePage page = output::schedulePage(fixtureLocation(), shown, fixtureNames);
    ASSERT_EQ(page.jobs.size(), 3u);
    EXPECT_EQ(page.jobs[1].journal.employeeCode, 12);
    EXPECT_EQ(page.jobs[1].journal.lineNumber, 2);
    EXPECT_EQ(page.jobs[1].journal.jobDescription, "Head cook");
    EXPECT_EQ(page.jobs[2].journal.employeeCode, 99);  // journaled with its code all the same
    EXPECT_EQ(page.jobs[2].journal.lineNumber, 4);
    EXPECT_NE(page.jobs[1].lines[1].find("22:00"), std::string::npos);
}

// OutputFixture replaces the sort step with one that leaves the order alone, so lines come out as
// the location holds them unless a test sets its own sort or clears sortWith.
class SchedulePrint : public OutputFixture {};

TEST_F(SchedulePrint, YPrintsTheLoadedLocationJournalsItsLinesAndPutsTheLocationBack) {
    files::business().printerSetup = "\x1b" "E";
    // A copy, not a reference, since the record it is compared with at the end is the live one
    // that the run works on.
    const records::LocationRecord before = files::location().record;
    type({kSnapshot, 'Y', kSnapshot, Esc});
    EXPECT_TRUE(output::printSchedule(false, steps));

    std::vector<std::string> expected = {"\x1b" "E"};
    expected.insert(expected.end(), kNormalPage.begin(), kNormalPage.end());
    expectLines(printedLines(printFile), expected);
    EXPECT_TRUE(contains(snapshots.at(0), "Print schedule(s)? (Y/N/A/Esc)"));
    EXPECT_TRUE(contains(snapshots.at(1), "Printing has completed..... Press <Esc>"));

    std::vector<records::JournalRecord> journal = journalRecords(file("TERVA.JNL"));
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], records::journalRecordOf(before, 1));
    EXPECT_EQ(journal[2], records::journalRecordOf(before, 4));
    EXPECT_EQ(files::location().record, before);
}

TEST_F(SchedulePrint, TheSortStepOrdersThePrintedLinesAndALocationWithoutJobsPrintsOnlyTheSetUpLine) {
    // The swap happens in the record handed to the step. The page must show the new order, while
    // the loaded location must have its old order back after the run.
    steps.sortWith = [](records::LocationRecord& location) {
        std::swap(location.line(1), location.line(2));
        return true;
    };
    const records::LocationRecord before = files::location().record;
    type({'Y', Esc});
    output::printSchedule(false, steps);
    std::vector<std::string> printed = printedLines(printFile);
    ASSERT_GT(printed.size(), 8u);
    // Index 0 is the set-up line, so index 7 is the seventh line of the page, the first row with a
    // job.
    EXPECT_NE(printed[7].find("Head cook"), std::string::npos);
    EXPECT_EQ(files::location().record, before);

    // Both files of the first run have to go, or the final check could find its journal instead of
    // one left by the second run.
    std::filesystem::remove(printFile);
    std::filesystem::remove(file("TERVA.JNL"));
    for (records::ScheduleLine& line : files::location().record.lines) line.jobNumber = records::kNoJob;
    type({'Y', Esc});
    output::printSchedule(false, steps);
    steps.useRealSteps();
    // The fixture sets no printer set-up, so the set-up line is a bare line break, which linesOf
    // turns into one empty string. A file with nothing in it would give an empty list.
    EXPECT_EQ(printedLines(printFile), std::vector<std::string>{""});
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));  // an empty journal is not left behind
}

TEST_F(SchedulePrint, NOrEscPrintsNothingAndARefusingVerificationStopsBeforeTheDialogue) {
    type({'N'});
    // Declining is not a failure: the result is true although nothing was printed.
    EXPECT_TRUE(output::printSchedule(false, steps));
    EXPECT_FALSE(std::filesystem::exists(printFile));

    bool reviewed = false;
    steps.verifyWith = [] { return false; };
    steps.reviewWith = [&] { reviewed = true; };
    // No key is queued for this call, because a refusing verification has to lead straight to the
    // review without asking whether to print.
    output::printScheduleCommand(true, steps);
    EXPECT_TRUE(reviewed);
    type({'N'});
    output::printScheduleCommand(false, steps);  // no verification asked: the dialogue comes up
    // The review step holds a reference to the local variable reviewed, and steps is a member of
    // the fixture that outlives it, so the replacements are cleared before the test ends.
    steps.useRealSteps();
    EXPECT_FALSE(std::filesystem::exists(printFile));
}

TEST_F(SchedulePrint, ModeAPrintsTheLoadedWeekFirstThenOtherFilesInTheRangeSkippingOddSizes) {
    records::LocationRecord other = fixtureLocation();
    other.locationName = "Second site";
    // The range is the week that starts on the offered date, 12/14 to 12/20. 12/18 falls inside it
    // and 12/21, the date of the next record, is the first day after it.
    other.weekStartDate = timeutil::dateFromParts(2026, 12, 18);
    records::LocationRecord late = fixtureLocation();
    late.locationName = "Next week";
    late.weekStartDate = timeutil::dateFromParts(2026, 12, 21);
    writeBytes(file("SECOND.LOC"), filestest::asVector(records::encodeLocationRecord(other)));
    writeBytes(file("LATE.LOC"), filestest::asVector(records::encodeLocationRecord(late)));
    // A copy of the matching record with one byte too many: its date would qualify, so the size is
    // the one reason for leaving it out.
    std::vector<uint8_t> odd = filestest::asVector(records::encodeLocationRecord(other));
    odd.push_back(0);
    writeBytes(file("ODD.LOC"), odd);
    const records::LocationRecord before = files::location().record;

    type({'A', kSnapshot, Enter, kSnapshot, Esc});  // the offered date is the loaded week's start
    output::printSchedule(false, steps);

    // Names are collected in the order they appear on paper, so the comparison checks order and
    // number at once. The loaded location also exists on disk as HARBOUR.LOC and still has to
    // appear just once.
    std::vector<std::string> names;
    for (const std::string& line : printedLines(printFile))
        for (const char* name : {"Harbour Street", "Second site", "Next week"})
            if (line.find(name) != std::string::npos) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour Street", "Second site"}));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "Enter start date to check from: 12/14/26"));
    EXPECT_TRUE(contains(snapshots[1], "Printing has completed"));
    EXPECT_FALSE(contains(snapshots[1], "E Printing")) << "nothing of the date question stays behind";
    // Three jobs for each of the two printed locations, which puts the first record of the second
    // site at index 3.
    EXPECT_EQ(journalRecords(file("TERVA.JNL")).size(), 6u);
    EXPECT_EQ(journalRecords(file("TERVA.JNL"))[3].locationName, "Second site");
    EXPECT_EQ(files::location().record, before);
}

TEST_F(SchedulePrint, ModeAWithADateNoWeekMatchesPrintsNothingAndShowsNoCompletion) {
    type({'A'});
    // Eight backspaces clear the offered date, which is as long as "12/14/26", before the new one
    // is typed.
    for (int i = 0; i < 8; ++i) type({kit::key::Backspace});
    typeText("01/01/99");
    type({Enter});
    output::printSchedule(false, steps);
    EXPECT_EQ(backend.pendingKeys(), 0u);  // no completion message waited for a key
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));
    // Not even the set-up line may be there; a lone line break would give a list with one empty
    // string.
    EXPECT_TRUE(printedLines(printFile).empty());
}

TEST_F(SchedulePrint, AnOutputPathThatCannotBeOpenedIsAPrinterErrorThatRRetriesAndEscStops) {
    // The parent directory does not exist, so opening the file fails on the first try and again
    // after R.
    setenv("TERVA_PRN", (dir / "no-such-dir" / "out.txt").c_str(), 1);
    type({'Y', kSnapshot, 'R', kSnapshot, Esc, 'X'});
    output::printSchedule(false, steps);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "Printer error... Press <Esc> or <R>"));
    EXPECT_TRUE(contains(snapshots[1], "Printer error... Press <Esc> or <R>"));
    EXPECT_EQ(backend.pendingKeys(), 1u);  // Esc stopped quietly: no completion message
    // The stop flag outlives the call, which lets the test tell an Esc at the error from a run
    // that ended normally.
    EXPECT_TRUE(output::printState().stop);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));
}

// A destination that takes the heading and the first job block and then refuses: the file
// size limit makes the next write fail.
TEST_F(SchedulePrint, EscAtAPrinterErrorMidPageStillJournalsTheRestOfThatPage) {
    // The one byte is the line break of an empty set-up line. The loop adds the first eight page
    // lines, up to the end of Anna's block, each with its own line break and counted in UTF-8
    // bytes as they are written.
    std::size_t allowed = 1;  // the set-up line
    for (int i = 0; i < 8; ++i) allowed += kNormalPage[static_cast<std::size_t>(i)].size() + 1;
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is what the print code has to
    // handle.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights. The limit counts for each file the process writes, the journal
    // included.
    struct rlimit limited = saved;
    limited.rlim_cur = allowed;
    setrlimit(RLIMIT_FSIZE, &limited);

    // R tries again under the same limit and fails the same way, then Esc gives up.
    type({'Y', kSnapshot, 'R', Esc, 'X'});
    output::printSchedule(false, steps);
    // Limit and signal handling belong to the whole process, so they are put back before the
    // checks and before other tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_TRUE(contains(snapshots.at(0), "Printer error... Press <Esc> or <R>"));
    EXPECT_EQ(backend.pendingKeys(), 1u);
    std::vector<std::string> printed = printedLines(printFile);
    ASSERT_GE(printed.size(), 9u);
    // The last line that fitted is the end of the first job block, one index later than on the
    // page because of the set-up line. The journal still has to hold all three jobs.
    EXPECT_EQ(printed[8], kNormalPage[7]);
    EXPECT_EQ(journalRecords(file("TERVA.JNL")).size(), 3u);
}

TEST_F(SchedulePrint, WithTheProgramsSortTheLinesPrintInTheEmployeeSortOfTheBusinessRecord) {
    // An empty function makes the step fall through to the program's own sortLines.
    steps.sortWith = nullptr;
    files::businessSettings().defaultSort = 2;  // last names
    records::LocationRecord& location = files::location().record;
    std::swap(location.line(1), location.line(2));  // Dunn before Berg
    // Taken after the swap, because the swapped order is the one the run has to restore.
    const records::LocationRecord before = location;
    type({'Y', Esc});
    output::printSchedule(false, steps);
    std::vector<std::string> printed = printedLines(printFile);
    // Gives the index of the first line with the text, or the number of lines when it is missing.
    // A missing name would thus sort last, and the check that Dunn lies below the size proves that
    // both names were found.
    auto lineWith = [&](const char* text) {
        for (std::size_t i = 0; i < printed.size(); ++i)
            if (printed[i].find(text) != std::string::npos) return i;
        return printed.size();
    };
    EXPECT_LT(lineWith("Berg"), lineWith("Dunn"));
    EXPECT_LT(lineWith("Dunn"), printed.size());
    EXPECT_EQ(files::location().record, before);
}

TEST_F(SchedulePrint, PrintScheduleVerifiesFirstAndAFindingVerificationLeadsToTheReviewInsteadOfPaper) {
    // Clearing the replacements also removes the fixture's sort that keeps the order.
    steps.useRealSteps();  // the real verification and review
    // The fixture's employees have no available time, so every booked day is an error.
    writeBytes(file("TERVA.HOL"), {});
    type({'N', kSnapshot, kit::key::Alt('X')});
    output::printScheduleCommand(true, steps);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(snapshots[0], "Error detected"));
    EXPECT_FALSE(std::filesystem::exists(printFile));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

TEST_F(SchedulePrint, ACommandThatRefusesTheJobIsReportedAndShowsNoCompletion) {
    // The command ends at once with a failure and does not read its input, so the page may or may
    // not have been handed over when that is noticed.
    setenv("TERVA_PRN", "|false", 1);
    type({'Y', kSnapshot, Esc, 'X'});
    output::printSchedule(false, steps);
    ASSERT_EQ(snapshots.size(), 1u);
    // Gone before the page was written: a printer error; gone after it: the refused job.
    EXPECT_TRUE(contains(snapshots[0], "Printer error... Press <Esc> or <R>") ||
                contains(snapshots[0], "Print job was not accepted...Press <Esc>"));
    EXPECT_EQ(backend.pendingKeys(), 1u);
    EXPECT_TRUE(std::filesystem::exists(file("TERVA.JNL")));  // the lines meant for paper stay journaled
}

TEST_F(SchedulePrint, TheRefusedJobMessageStaysInsideThePrintStatusWindow) {
    // A command that takes the whole job and then refuses it.
    const std::filesystem::path refuse = dir / "refuse";
    // The stream is a temporary that closes the file at the end of this statement, so the script
    // is complete before it is run. It swallows the whole page first, which leaves the exit status
    // 1 as the sole sign of refusal.
    std::ofstream(refuse) << "#!/bin/sh\ncat >/dev/null\nexit 1\n";
    std::filesystem::permissions(refuse, std::filesystem::perms::owner_all);
    setenv("TERVA_PRN", ("|" + refuse.string()).c_str(), 1);
    int insideRight = 0;
    // The hot key reads the window's inner right edge while the message is still up; after Esc the
    // window is gone and could not be measured.
    kit::keyboard().setHotKey(kit::key::F(12), [&insideRight] { insideRight = kit::topWindow()->insideRight(); });
    type({'Y', kSnapshot, kit::key::F(12), Esc, 'X'});
    output::printSchedule(false, steps);
    ASSERT_EQ(snapshots.size(), 1u);
    const std::string message = "Print job was not accepted...Press <Esc>";
    int row = 1;
    while (row <= snapshots[0].rows() && snapshots[0].rowText(row).find(message) == std::string::npos) ++row;
    ASSERT_LE(row, snapshots[0].rows()) << "no refused-job message";
    // The offset counts from 0 and columns count from 1, so offset plus length is the last column
    // used: 40 characters at offset 10 fill columns 11 to 50.
    const int lastColumn = static_cast<int>(snapshots[0].rowText(row).find(message) + message.size());
    EXPECT_LE(lastColumn, insideRight) << "the message runs over the window's frame";
}

TEST_F(SchedulePrint, EscWhileThePrintCommandDoesNotEndOffersToStopIt) {
    // A command that takes the page and never ends: it says who it is, then sleeps.
    const std::filesystem::path script = dir / "stuck-printer";
    const std::filesystem::path pidFile = dir / "stuck.pid";
    {
        // The inner block closes the stream, so the script is fully written before it is started.
        std::ofstream out(script);
        // exec replaces the shell with sleep under the same process number, so the number written
        // to the file is that of the process that must be stopped. Without it, sleep would be a
        // child with a number of its own.
        out << "#!/bin/sh\necho $$ > " << pidFile.string() << "\nexec sleep 1000\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("TERVA_PRN", ("|" + script.string()).c_str(), 1);
    // The wait is shown; Esc asks, N keeps waiting, Esc again and Y stops it.
    type({'Y', kSnapshot, Esc, kSnapshot, 'N', Esc, 'Y', kSnapshot, Esc, 'X'});
    output::printSchedule(false, steps);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_TRUE(contains(snapshots[0], "Print command busy....<Esc> stops it"));
    EXPECT_TRUE(contains(snapshots[1], "Stop the print command? (Y/N)"));
    EXPECT_TRUE(contains(snapshots[2], "Print job was not accepted...Press <Esc>"));
    EXPECT_FALSE(contains(snapshots[2], "Printing has completed"));
    EXPECT_EQ(backend.pendingKeys(), 1u);
    EXPECT_FALSE(output::printState().channel.isOpen());
    std::ifstream in(pidFile);
    pid_t pid = 0;
    ASSERT_TRUE(in >> pid);
    // Signal 0 sends nothing and just asks whether the process exists. It may take a moment to go,
    // so the test waits up to 200 x 10 ms, about two seconds, before it counts the command as
    // still running.
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(kill(pid, 0), 0) << "the command still runs";
}

TEST_F(SchedulePrint, AnAbortHalfWayStopsTheCommandAndPutsTheLocationBack) {
    const std::string target = (dir / "job.txt").string();
    setenv("TERVA_PRN", ("|tee " + target).c_str(), 1);
    const records::LocationRecord before = files::location().record;
    steps.sortWith = [](records::LocationRecord& location) {
        // Changing the code from 7 to 12 makes the record differ from the copy, so the comparison
        // at the end fails unless the location is put back while the exception passes through.
        location.line(1).employeeCode = 12;
        ui::abortToMainMenu();
        return true;
    };
    // Y is the only key needed: the abort leaves the run from inside the sort step, before a
    // completion message could wait for Esc.
    type({'Y'});
    EXPECT_THROW(output::printSchedule(false, steps), ui::AbortToMainMenu);
    EXPECT_FALSE(output::printState().channel.isOpen());
    EXPECT_EQ(files::location().record, before);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.JNL")));  // empty, so deleted
}
