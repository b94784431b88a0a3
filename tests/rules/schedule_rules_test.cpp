/*
 * Pins the arithmetic of a 60-line schedule grid shown page by page: how keys move the cursor,
 * which typed text a cell accepts, and which cell lies under a screen position. A GridCursor holds
 * line, field and the page's first line, in that order. moveCursor and advanceCursor change it in
 * place and answer the first line of the new page, or nullopt when the page stays. A move leaves
 * the cursor one field short, and the advance that follows completes the step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "rules/schedule_rules.h"

namespace {

using schedule::CellKey;
using schedule::GridCursor;
using schedule::GridMove;

TEST(SchedulePaging, LinesPerPageAndTheMovesOfThePagingKeys) {
    // The three values fit (rows - 8) / 2 rounded down: 25 rows give 17 / 2 = 8, 43 give 35 / 2 =
    // 17 and 50 give 42 / 2 = 21.
    EXPECT_EQ(schedule::linesPerPage(25), 8);
    EXPECT_EQ(schedule::linesPerPage(43), 17);
    EXPECT_EQ(schedule::linesPerPage(50), 21);
    struct Row {
        const char* what;
        int perPage, line;
        GridMove move;
        int wantLine;
        std::optional<int> wantPage;
    };
    // With 8 lines a page the pages start at 1, 9, 17 and so on up to 57. PgDn from 56 would reach
    // 64 and is cut to 60, while from 57, already on the last page, it moves nothing.
    const Row rows[] = {
        {"PgDn from 50 goes to 58", 8, 50, GridMove::PageDown, 58, 57},
        {"PgDn from 56", 8, 56, GridMove::PageDown, 60, 57},
        {"PgDn from 57 does nothing", 8, 57, GridMove::PageDown, 57, std::nullopt},
        {"PgDn from 60 does nothing", 8, 60, GridMove::PageDown, 60, std::nullopt},
        {"Ctrl-PgDn shows 57 to 60", 8, 3, GridMove::ScheduleEnd, 60, 57},
        {"Ctrl-PgDn on 60 stays", 8, 60, GridMove::ScheduleEnd, 60, std::nullopt},
        {"Ctrl-PgUp", 8, 30, GridMove::ScheduleStart, 1, 1},
        {"PgUp on the first page does nothing", 8, 8, GridMove::PageUp, 8, std::nullopt},
        {"PgUp from 20", 8, 20, GridMove::PageUp, 12, 9},
        {"Up from a page's first line", 8, 9, GridMove::LineUp, 8, 1},
        {"Up inside a page", 8, 10, GridMove::LineUp, 9, std::nullopt},
        {"Up on line 1", 8, 1, GridMove::LineUp, 1, std::nullopt},
        {"Down from a page's last line", 8, 8, GridMove::LineDown, 9, 9},
        {"Down on line 60", 10, 60, GridMove::LineDown, 60, std::nullopt},
        {"50 rows: PgDn from 40 stops at 60", 21, 40, GridMove::PageDown, 60, 43},
        {"50 rows: PgDn from 43 does nothing", 21, 43, GridMove::PageDown, 43, std::nullopt},
        {"50 rows: Ctrl-PgDn", 21, 1, GridMove::ScheduleEnd, 60, 43},
        {"60 lines in whole pages: PgDn from 50", 10, 50, GridMove::PageDown, 60, 51},
        {"60 lines in whole pages: PgDn from 51 does nothing", 10, 51, GridMove::PageDown, 51, std::nullopt},
    };
    for (const Row& row : rows) {
        GridCursor cursor{row.line, 4, schedule::pageStartFor(row.line, row.perPage)};
        EXPECT_EQ(schedule::moveCursor(cursor, row.move, row.perPage), row.wantPage) << row.what;
        EXPECT_EQ(cursor.line, row.wantLine) << row.what;
        // Holds for the rows that move nothing too, so a key without effect followed by the
        // advance lands on field 4 again.
        EXPECT_EQ(cursor.field, 3) << row.what << ": the field is stepped back for the advance";
    }
}

TEST(SchedulePaging, TheAdvanceWrapsLinesAndStopsAtTheEnd) {
    GridCursor last{60, 15, 57};
    EXPECT_EQ(schedule::advanceCursor(last, 8), std::nullopt);
    EXPECT_EQ(last.line, 60);
    EXPECT_EQ(last.field, 15);

    GridCursor wrap{8, 15, 1};
    EXPECT_EQ(schedule::advanceCursor(wrap, 8), 9);
    EXPECT_EQ(wrap.line, 9);
    EXPECT_EQ(wrap.field, 0);

    GridCursor first{1, 0, 1};
    EXPECT_EQ(schedule::moveCursor(first, GridMove::Backwards, 8), std::nullopt);
    schedule::advanceCursor(first, 8);
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.field, 0);

    GridCursor back{9, 0, 9};
    schedule::moveCursor(back, GridMove::Backwards, 8);
    EXPECT_EQ(schedule::advanceCursor(back, 8), 1);
    EXPECT_EQ(back.line, 8);
    EXPECT_EQ(back.field, 15);
}

TEST(ScheduleCells, WhatTheFieldsAccept) {
    struct Row {
        const char* text;
        std::optional<uint8_t> job;
    };
    // Job numbers run from 0 to 30. Blanks around the digits are dropped, but a minus sign or a
    // trailing letter refuses the text.
    for (const Row& row : {Row{"0", 0}, Row{"30", 30}, Row{" 7 ", 7}, Row{"31", std::nullopt}, Row{"x", std::nullopt},
                           Row{"-1", std::nullopt}, Row{"5x", std::nullopt}, Row{"", std::nullopt}})
        EXPECT_EQ(schedule::acceptJobText(row.text), row.job) << row.text;
    EXPECT_TRUE(schedule::readEmployeeText("-1").isCode);
    EXPECT_EQ(schedule::readEmployeeText("12").code, 12);
    EXPECT_EQ(schedule::readEmployeeText("smi").pattern, "SMI");
    EXPECT_EQ(schedule::acceptTimeText("9:00a"), "09:00a");
    EXPECT_EQ(schedule::acceptTimeText("off"), "  Off ");
    EXPECT_EQ(schedule::acceptTimeText("zz"), "");
}

TEST(ScheduleMouse, TheCellAtAScreenPlaceAndTheKeysThatReachIt) {
    using schedule::GridCell;
    struct Row {
        const char* what;
        int row, col, pageStart;
        std::optional<GridCell> want;
    };
    const Row rows[] = {
        {"line 1's job", 7, 4, 1, GridCell{1, 0}},
        {"the job row's first column, by the frame", 7, 2, 1, GridCell{1, 0}},
        {"the employee on a line's second row", 8, 20, 1, GridCell{1, 1}},
        {"Monday's start of line 2", 9, 32, 1, GridCell{2, 2}},
        {"Monday's end, its last column", 10, 37, 1, GridCell{2, 3}},
        {"Sunday's end of the page's last line", 22, 79, 1, GridCell{8, 15}},
        {"line 60 on the last page", 13, 4, 57, GridCell{60, 0}},
        {"past line 60", 15, 4, 57, std::nullopt},
        {"below the page's last line", 23, 10, 1, std::nullopt},
        {"the day names", 6, 34, 1, std::nullopt},
        {"a grid line between the job and Monday", 7, 31, 1, std::nullopt},
        {"a grid line between two days", 7, 38, 1, std::nullopt},
        {"the frame", 7, 1, 1, std::nullopt},
        {"the frame on the right", 7, 80, 1, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(schedule::cellAt(r.row, r.col, r.pageStart, 8), r.want) << r.what;

    EXPECT_EQ(schedule::keysToReach(GridCursor{3, 4, 1}, GridCell{1, 6}),
              (std::vector<CellKey>{CellKey::Up, CellKey::Up, CellKey::Tab, CellKey::Tab}));
    EXPECT_EQ(schedule::keysToReach(GridCursor{1, 3, 1}, GridCell{2, 1}),
              (std::vector<CellKey>{CellKey::Down, CellKey::ShiftTab, CellKey::ShiftTab}));
    EXPECT_TRUE(schedule::keysToReach(GridCursor{1, 0, 1}, GridCell{1, 0}).empty());
}

}  // namespace
