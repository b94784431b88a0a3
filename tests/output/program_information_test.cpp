/*
 * Checks the counts and the journal status of the program information window, first through the
 * counting functions on a fixture record, then on the screen itself. For the screen the keys are
 * queued before the call, because the window waits for one; kSnapshot stores the screen in
 * snapshots before the next key closes it.
 */
#include <gtest/gtest.h>

#include "output/journal.h"
#include "output/program_information.h"
#include "output_fixture.h"

using namespace outputtest;

TEST(ProgramInformationCounts, JobsStopAtTheFirstOffJobAndOnlyLinesWorkingADayAreScheduled) {
    records::LocationRecord location = fixtureLocation();
    // jobs is indexed by job number, so with job 3 off the count ends after jobs 1 and 2.
    location.jobs[3].startTime = "  Off ";
    EXPECT_EQ(output::definedJobCount(location), 2);
    location.jobs[1].startTime = "  Off ";
    EXPECT_EQ(output::definedJobCount(location), 0);  // job 1 off: none, whatever follows
    for (auto& job : location.jobs) job.startTime = "07:00a";
    EXPECT_EQ(output::definedJobCount(location), 30);

    EXPECT_EQ(output::scheduledJobCount(location), 3);
    for (auto& start : location.line(2).startTimes) start = "  Off ";
    EXPECT_EQ(output::scheduledJobCount(location), 2);  // a job but off every day
    EXPECT_GT(output::freeMemoryKilobytes(), 0);
}

class ProgramInformation : public OutputFixture {};

TEST_F(ProgramInformation, TheWindowShowsTheCountsAndTheJournalStatus) {
    type({kSnapshot, 'x'});
    output::showProgramInformation("Tervalonplan version 2.0", "Released December 2026");
    ASSERT_EQ(snapshots.size(), 1u);
    const kit::Screen& shown = snapshots[0];
    EXPECT_TRUE(contains(shown, "Tervalonplan version 2.0"));
    EXPECT_TRUE(contains(shown, "Current location filename         : HARBOUR.LOC"));
    EXPECT_TRUE(contains(shown, "Total # of employees in database  :    2"));
    EXPECT_TRUE(contains(shown, "Current # of jobs in this location:    2"));  // job 3 is off
    EXPECT_TRUE(contains(shown, "Current # of scheduled jobs       :    3"));
    EXPECT_TRUE(contains(shown, "Managers journal status           : Not available"));
    EXPECT_TRUE(contains(shown, " Kbytes"));
    EXPECT_TRUE(contains(shown, "Press any key when finished"));

    // One zero-filled record is enough for the status to change.
    writeBytes(file("TERVA.JNL"), std::vector<uint8_t>(records::kJournalRecordSize, 0));
    type({kSnapshot, kit::key::Alt('X')});
    output::showProgramInformation("", "");
    EXPECT_TRUE(contains(snapshots.at(1), "Managers journal status           : Available"));
    EXPECT_TRUE(ui::session().exitRequest);
}
