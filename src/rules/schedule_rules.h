// The rules of the schedule grid, apart from any screen: what a cell accepts, how a line is
// cleared, how the cursor moves and pages over the 60 lines, and where each text of a page
// stands. The grid's screen (schedule/schedule_grid.h) calls these; so can the verification
// and printing code, which need no terminal.
//
// Fields of a line: 0 the job number, 1 the employee, 2 x d the start and 2 x d + 1 the end time
// of day d (1 Monday to 7 Sunday). Lines and screen rows and columns count from 1.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/location_record.h"

namespace schedule {

constexpr int kJobField = 0;
constexpr int kEmployeeField = 1;
constexpr int kLastField = 15;
// The cursor's field before the first one: the editing loop advances the field before each
// edit, so a line's editing starts at field 0 from here.
constexpr int kBeforeFirstField = -1;

constexpr std::string_view kNoEmployeeName = "No employee designated";

// Lines per page: ((H - 6) div 2) - 1 (8 on 25 rows, 10 on 28, 17 on 43, 21 on 50).
int linesPerPage(int screenRows);
// The place of a line on its page, 1 to linesPerPage.
int pagePosition(int line, int perPage);
// The first line of the page that holds line.
int pageStartFor(int line, int perPage);
// The first line of the last page.
int lastPageStart(int perPage);
// PgDn moves only from lines before this one (57 with 8 lines per page).
int pageDownLimit(int perPage);

// Screen places of a field of the line at page position p: the first row of the line for job
// and start times, the second for the employee and end times.
int fieldRow(int pagePos, int field);
int fieldColumn(int field);
int fieldWidth(int field);  // of the entry: 10 for the employee, 6 for the others
int dayOfField(int field);  // 1 to 7 for a time field, 0 otherwise

// Where the grid's cursor stands. field is kBeforeFirstField up to kLastField.
struct GridCursor {
    int line = 1;
    int field = kBeforeFirstField;
    int pageStart = 1;
};

// Step 2 of the editing loop before each cell edit: the field advanced (past the last field
// of a line to field 0 of the next; on line 60 it stays on the last field), and the page
// moved when the line left it. Answers the page start to draw, if the page changed.
std::optional<int> advanceCursor(GridCursor& cursor, int perPage);

// The moves of the cell editor's keys. Each leaves the field one before the one to edit next
// (the loop advances it) and answers the page start to draw when the page changes.
enum class GridMove : uint8_t { Backwards, LineUp, LineDown, PageUp, PageDown, ScheduleStart, ScheduleEnd };
std::optional<int> moveCursor(GridCursor& cursor, GridMove move, int perPage);

// The cell at a screen place of the page from pageStart: on a line's first row the job (columns
// 2 to 30) and the start times, on its second row the employee and the end times, each time
// under its day's name (6 columns). Nothing on a grid line, the headings, or past line 60 or
// the page's last line.
struct GridCell {
    int line;
    int field;
    bool operator==(const GridCell&) const = default;
};
std::optional<GridCell> cellAt(int row, int col, int pageStart, int perPage);
// The cell editor's keys that take the cursor from the field being edited to the cell: Up or
// Down to its line (the field kept), then Tab or Shift-Tab along the line. Each key accepts the
// cell it leaves, as typed. The grid's screen types them as the keys of the same names.
enum class CellKey : uint8_t { Up, Down, Tab, ShiftTab };
std::vector<CellKey> keysToReach(const GridCursor& from, GridCell to);

// What the text of a cell reads as.
// The job field: a decimal number 0 to 30; anything else (not a number, out of range) nothing.
std::optional<uint8_t> acceptJobText(std::string_view text);
// The employee field: a decimal number is a code, any other text a name pattern.
struct EmployeeText {
    bool isCode = false;
    int code = 0;           // when isCode
    std::string pattern;    // upper case, when not
};
EmployeeText readEmployeeText(std::string_view text);
// A time field: the canonical form of the typed text; empty when it cannot be read.
timeutil::TimeText acceptTimeText(std::string_view text);

// The text a cell's entry starts with: the job number, the employee code (-1 for none), or the
// stored time.
std::string cellText(const records::ScheduleLine& line, int field);
// Stores an accepted time into the start (even field) or end (odd field) of its day.
void storeTime(records::ScheduleLine& line, int field, const timeutil::TimeText& time);

// Alt-C: every time "  Off ", no employee, no job.
void clearLine(records::ScheduleLine& line);

// The job row of a line: a blank and the job's description padded to 24.
std::string jobCellText(const records::LocationRecord& location, const records::ScheduleLine& line);

// One text of the grid and the colour role it is written in.
struct PlacedText {
    int row;
    int col;
    std::string text;
    int role;
};

// The frame: location name (empty shows as "No name defined for location"), the week's first
// and last date in the date picture, the day names, and the grid lines (as runs: text is the
// character repeated). weekDates gives the two date texts.
struct FrameLayout {
    std::vector<PlacedText> texts;
    struct Run {
        bool vertical;
        int fixed;       // the column of a vertical run, the row of a horizontal one
        int from, to;    // rows of a vertical run, columns of a horizontal one
        uint8_t ch;
    };
    std::vector<Run> runs;
};
FrameLayout frameLayout(const records::LocationRecord& location, const std::string& firstDate, const std::string& lastDate,
                        int screenRows, int screenCols);

// The texts of the lines from first to first + perPage - 1 (not past 60): the job row and the
// seven start times on the first row, the employee's name (nameOf; kNoEmployeeName for -1) and
// the end times on the second, the times through displayTime in the display mode.
using NameOf = std::function<std::string(int16_t code)>;
std::vector<PlacedText> pageLayout(const records::LocationRecord& location, int first, int perPage, uint8_t displayMode,
                                   const NameOf& nameOf);

// Replaces the loaded location's content with another file's whole record: jobs, name, lines,
// week start and the bytes kept as found. The loaded file's path is not part of it.
void importLocationContent(records::LocationRecord& loaded, const records::LocationRecord& other);

}  // namespace schedule
