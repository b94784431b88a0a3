/*
 * Drives the job page with queued keys and checks what it shows and stores. A test queues its
 * whole script first, because schedule::jobView then reads keys until the script has left the
 * page; kSnapshot in the script keeps the screen as it stands at that point. The results are read
 * from those snapshots, from the shared location and business records, and from the bytes of the
 * business file.
 */
#include <gtest/gtest.h>

#include "files/business_file.h"
#include "records/business_record.h"
#include "schedule/job_view.h"
#include "schedule/schedule_fixture.h"
#include "support/record_test_bytes.h"

namespace {

using namespace scheduletest;
using filestest::kSnapshot;
namespace key = kit::key;

class JobViewTest : public ScheduleFixture {
protected:
    // Screen row of page row r of the job page.
    static int screenRow(int pageRow) { return pageRow + 4; }
};

TEST_F(JobViewTest, PagesOnTwentyFiveRowsAndEndFromJobThree) {
    // Jobs fill page rows 4 to 18, 15 to a page, so 30 jobs make two pages: the second PgDn finds
    // no third one and snapshot 2 repeats snapshot 1. End goes to job 30, here from job 3, and the
    // highlight is then on page row 18, which is screen row 22.
    type({kSnapshot, key::PgDn, kSnapshot, key::PgDn, kSnapshot, key::Home, key::Down, key::Down, key::End, kSnapshot, key::Esc});
    schedule::jobView(actions);
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[0].rowText(screenRow(4)).substr(2, 16), "Job  1: Cashier ");
    EXPECT_NE(snapshots[0].rowText(screenRow(18)).find("Job 15"), std::string::npos);
    EXPECT_NE(snapshots[0].rowText(5).find("Main store"), std::string::npos);
    EXPECT_NE(snapshots[1].rowText(screenRow(4)).find("Job 16"), std::string::npos);
    EXPECT_NE(snapshots[1].rowText(screenRow(18)).find("Job 30"), std::string::npos);
    EXPECT_EQ(snapshots[2].rowText(screenRow(4)), snapshots[1].rowText(screenRow(4)));
    EXPECT_EQ(snapshots[3].get(screenRow(18), 10).attr, ui::colour(ui::role::Highlight));
    EXPECT_EQ(snapshots[3].get(screenRow(17), 10).attr, ui::colour(ui::role::Text));
    EXPECT_EQ(schedule::jobViewState().cursor.current, 30);
}

TEST_F(JobViewTest, EscInTheFormChangesNothingAndF10StoresTheJob) {
    const records::JobEntry before = record().jobs[1];
    ui::session().redrawPending = false;
    type({key::Enter, key::Ctrl('Y')});
    typeText("Baker");
    type({key::Esc, key::Esc});
    schedule::jobView(actions);
    EXPECT_EQ(record().jobs[1], before);
    EXPECT_FALSE(ui::session().redrawPending);

    // An unreadable time is refused and edited again; F10 stores the four values.
    type({key::Enter, key::Ctrl('Y')});
    typeText("Baker");
    type({key::Tab, key::Ctrl('Y')});
    typeText("zz");
    // Tab out of the start time checks it: "zz" brings the message, Esc closes that, and the same
    // field is edited again. The second Tab after 7:00a passes the end time untouched.
    type({key::Tab, kSnapshot, key::Esc, key::Ctrl('Y')});
    typeText("7:00a");
    type({key::Tab, key::Tab, key::Ctrl('Y')});
    typeText("4");
    type({key::F(10), key::Esc});
    schedule::jobView(actions);
    EXPECT_TRUE(anySnapshotContains("Invalid time entered!....Press <Esc>"));
    EXPECT_EQ(record().jobs[1].description, "Baker");
    EXPECT_EQ(record().jobs[1].startTime, "07:00a");
    EXPECT_EQ(record().jobs[1].endTime, "05:00p");
    EXPECT_EQ(record().jobs[1].preferenceLevel, 4);
    EXPECT_TRUE(ui::session().redrawPending);
}

TEST_F(JobViewTest, DelResetsJobFiveAndItsLinesKeepTheirTimes) {
    record().jobs[5] = records::JobEntry{"Stock", 2, "06:00a", "02:00p"};
    record().line(5).start(1) = "06:00a";
    // Four Downs lead from job 1 to job 5, shown on page row 8. Del resets the job entry only; the
    // schedule line holds its own times.
    type({key::Down, key::Down, key::Down, key::Down, key::Del, key::Esc});
    schedule::jobView(actions);
    EXPECT_EQ(record().jobs[5], (records::JobEntry{"Description....5", 0, "  Off ", "  Off "}));
    EXPECT_EQ(record().line(5).start(1), "06:00a");
    EXPECT_NE(row(screenRow(8)).find("Description....5"), std::string::npos);
}

TEST_F(JobViewTest, PreferenceDescriptionsAreSavedAndReadBack) {
    files::business().preferenceDescriptions[2] = "Old";
    files::business().preferenceDescriptions[4] = "Gone";
    type({key::Alt('P'), key::Down, key::Down, key::Enter, key::Ctrl('Y')});
    typeText("Senior cashier");
    // End lands on level 9, and five Ups lead back to level 4, which Del empties in memory.
    type({key::Enter, key::End, key::Up, key::Up, key::Up, key::Up, key::Up, key::Del, kSnapshot, key::F(9), kSnapshot, key::Esc,
          key::Esc});
    schedule::jobView(actions);
    EXPECT_EQ(files::business().preferenceDescriptions[2], "Senior cashier");
    EXPECT_EQ(files::business().preferenceDescriptions[4], "");
    const std::vector<uint8_t> bus = test_support::readBytes(file("TERVA.BUS"));
    ASSERT_GE(bus.size(), 368u + 26 * 3);
    // Descriptions lie 26 bytes apart from byte 368, level 0 first, so level 2 starts at 420.
    EXPECT_EQ(record_test::textAt(bus, 368 + 26 * 2), "Senior cashier");
    EXPECT_EQ(record_test::textAt(bus, 368 + 26 * 4), "Gone");  // Del is saved by a later save only
    EXPECT_TRUE(contains(snapshots.at(0), "Preference Levels"));
    EXPECT_TRUE(contains(snapshots.at(0), "Level 2: Senior cashier"));
    EXPECT_TRUE(contains(snapshots.at(1), "Preference levels"));
}

}  // namespace
