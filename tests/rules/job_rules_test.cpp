/*
 * Pins the paging and the text layout of the job list with literal expected values. The page size
 * computed for 25 rows feeds a table of cursor moves, and each move is checked for the current
 * job, the page top and the returned page-changed flag; a second test compares row strings
 * character by character.
 */
#include <gtest/gtest.h>

#include "records/location_record.h"
#include "rules/job_rules.h"

namespace {

using schedule::JobCursor;
using schedule::JobMove;

TEST(JobPages, TheMovesOnTwentyFiveRows) {
    const int perPage = schedule::jobLinesPerPage(25);
    EXPECT_EQ(perPage, 15);
    // Two pages of 15 start at jobs 1 and 16, so PgDn from job 4 in the table lands on 4 + 15 = 19
    // with top 16.
    EXPECT_EQ(schedule::lastJobPageTop(15), 16);
    EXPECT_EQ(schedule::lastJobPageTop(schedule::jobLinesPerPage(50)), 1);  // 30 rows: one page
    struct Row {
        const char* what;
        JobCursor from;
        JobMove move;
        JobCursor to;
        bool pageChanged;
    };
    const Row rows[] = {
        {"End from job 3", {3, 1}, JobMove::Last, {30, 16}, true},
        {"Home from job 20", {20, 16}, JobMove::First, {1, 1}, true},
        {"PgDn on the second page does nothing", {20, 16}, JobMove::PageDown, {20, 16}, false},
        {"PgDn from job 4", {4, 1}, JobMove::PageDown, {19, 16}, true},
        {"PgUp on the first page does nothing", {4, 1}, JobMove::PageUp, {4, 1}, false},
        {"Down from the page's last job", {15, 1}, JobMove::Down, {16, 16}, true},
        {"Down on job 30 does nothing", {30, 16}, JobMove::Down, {30, 16}, false},
        {"Up from the page's first job", {16, 16}, JobMove::Up, {15, 1}, true},
        {"Up on job 1 does nothing", {1, 1}, JobMove::Up, {1, 1}, false},
    };
    for (const Row& row : rows) {
        JobCursor cursor = row.from;
        EXPECT_EQ(schedule::moveJob(cursor, row.move, perPage), row.pageChanged) << row.what;
        EXPECT_EQ(cursor.current, row.to.current) << row.what;
        EXPECT_EQ(cursor.top, row.to.top) << row.what;
    }
}

TEST(JobRows, TheRowTextAndAnEmptyLevelDescription) {
    records::JobEntry job{"Cashier", 3, "09:00a", "05:00p"};
    EXPECT_EQ(schedule::jobRowText(7, job, 0, "Senior"),
              "Job  7: Cashier               09:00a  05:00p  3 ==> Senior                   ");
    // Offset 46 skips 8 characters of prefix, 22 of name and two 6-character times with 2 blanks
    // after each, so the level digit comes first.
    EXPECT_EQ(schedule::jobRowText(12, job, 0, "").substr(46), "3 ==>                          ");
}

}  // namespace
