/*
 * Holds the arithmetic and cell rules of a schedule grid in which each line takes two screen rows.
 * The editing loop calls advanceCursor before each edit and moveCursor after a movement key;
 * moveCursor therefore leaves the field one short, and the next advance completes the step. Both
 * change the caller's cursor and answer a page start only when the page has to be drawn again.
 * Typed text goes through the accept and read functions before it is stored, and the layout
 * functions return placed texts and runs for the caller to draw. Hit testing, field places and
 * layout share the same rows and columns, so they must change together.
 */
#include "rules/schedule_rules.h"

#include <array>
#include <charconv>

#include "base/text.h"
#include "records/colour_roles.h"
#include "timeutil/times.h"

namespace schedule {

namespace {
constexpr int kLines = records::kScheduleLineCount;
// Indexed by field / 2: entry 0 serves the job and the employee, entries 1 to 7 the days. Each day
// takes 6 columns and one for the grid line.
constexpr std::array<int, 8> kFieldColumns = {4, 32, 39, 46, 53, 60, 67, 74};
constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
constexpr int kFirstGridRow = 7;
constexpr int kJobWidth = 24;

// A decimal number with an optional sign and blanks around it; nothing for any other text.
std::optional<int> decimalNumber(std::string_view text) {
    const std::string trimmed = kit::trim(text);
    if (trimmed.empty()) return std::nullopt;
    int value = 0;
    const char* first = trimmed.data();
    const char* last = trimmed.data() + trimmed.size();
    // from_chars reads a minus sign but no plus, so a plus is stepped over here.
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // Text left over, as in "12a", a lone sign, or a number too large for int all give nothing.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}
}  // namespace

int linesPerPage(int screenRows) {
    // Two rows per line: 25 rows give 19 / 2 = 9, less 1 is 8. Very low screens still get one
    // line, which keeps perPage from being 0 in the divisions below.
    const int perPage = (screenRows - 6) / 2 - 1;
    return perPage < 1 ? 1 : perPage;
}

int pagePosition(int line, int perPage) {
    const int rest = line % perPage;
    return rest == 0 ? perPage : rest;
}

int pageStartFor(int line, int perPage) { return line - pagePosition(line, perPage) + 1; }

int lastPageStart(int perPage) { return pageStartFor(kLines, perPage); }

// Comes to the same line as lastPageStart. The subtraction matters when the pages come out even:
// 10 per page gives 10 * 6 + 1 - 10 = 51.
int pageDownLimit(int perPage) { return perPage * (kLines / perPage) + 1 - (kLines % perPage == 0 ? perPage : 0); }

// The employee is tested by name because the odd-field rule starts only at the times. Field 3 at
// position 1 is on row 2 + 5 + 1 = 8.
int fieldRow(int pagePos, int field) { return 2 * pagePos + 5 + ((field == kEmployeeField || (field > 1 && field % 2 == 1)) ? 1 : 0); }

// kBeforeFirstField gets the job's column. field must not pass kLastField, where the table ends:
// 15 / 2 = 7.
int fieldColumn(int field) { return kFieldColumns[static_cast<std::size_t>((field < 0 ? 0 : field) / 2)]; }

int fieldWidth(int field) { return field == kEmployeeField ? 10 : 6; }

int dayOfField(int field) { return field >= 2 && field <= kLastField ? field / 2 : 0; }

std::optional<GridCell> cellAt(int row, int col, int pageStart, int perPage) {
    if (row < kFirstGridRow || row >= kFirstGridRow + 2 * perPage) return std::nullopt;
    const int line = pageStart + (row - kFirstGridRow) / 2;
    if (line > kLines) return std::nullopt;
    const int second = (row - kFirstGridRow) % 2;
    if (col >= 2 && col <= kFieldColumns[1] - 2) return GridCell{line, second == 0 ? kJobField : kEmployeeField};
    for (int day = 1; day <= records::kDaysPerWeek; ++day) {
        const int first = kFieldColumns[static_cast<std::size_t>(day)];
        if (col >= first && col < first + 6) return GridCell{line, 2 * day + second};
    }
    // Columns 31, 38 and so on to 73 carry the vertical grid lines and belong to no cell.
    return std::nullopt;
}

std::vector<CellKey> keysToReach(const GridCursor& from, GridCell to) {
    std::vector<CellKey> keys;
    // Before the first advance no field is being edited yet, so the count starts from the job
    // field.
    const int field = from.field < 0 ? kJobField : from.field;
    for (int line = from.line; line < to.line; ++line) keys.push_back(CellKey::Down);
    for (int line = from.line; line > to.line; --line) keys.push_back(CellKey::Up);
    for (int f = field; f < to.field; ++f) keys.push_back(CellKey::Tab);
    for (int f = field; f > to.field; --f) keys.push_back(CellKey::ShiftTab);
    return keys;
}

std::optional<int> advanceCursor(GridCursor& cursor, int perPage) {
    ++cursor.field;
    if (cursor.field > kLastField) {
        if (cursor.line == kLines) {
            cursor.field = kLastField;
        } else {
            cursor.field = kJobField;
            ++cursor.line;
        }
    }
    const int position = pagePosition(cursor.line, perPage);
    // Reached by running off a page's last line. After a move that already set pageStart the two
    // are equal, so the page is not reported twice.
    if (position == 1 && cursor.line != cursor.pageStart) {
        cursor.pageStart = cursor.line;
        return cursor.pageStart;
    }
    if (cursor.line < cursor.pageStart) {
        cursor.pageStart = cursor.line - (perPage - 1);
        if (cursor.pageStart < 1) cursor.pageStart = 1;
        return cursor.pageStart;
    }
    return std::nullopt;
}

std::optional<int> moveCursor(GridCursor& cursor, GridMove move, int perPage) {
    // The start is worked out from the line rather than shifted by perPage, so it stays right when
    // the line was cut to 60.
    auto showPageOf = [&](int line) -> std::optional<int> {
        cursor.line = line;
        cursor.pageStart = pageStartFor(line, perPage);
        return cursor.pageStart;
    };
    if (move == GridMove::Backwards) {
        if (cursor.field > kJobField) {
            // Two back and one forward in the advance make one field back: 5 goes to 3, then 4.
            // From the job field the step goes to the end time of Sunday on the line above.
            cursor.field -= 2;
        } else if (cursor.line > 1) {
            --cursor.line;
            cursor.field = kLastField - 1;
        } else {
            cursor.field = kBeforeFirstField;
        }
        return std::nullopt;  // the advance moves the page back when the line left it
    }
    // Done before any early return, so that a move that cannot go further edits the same cell
    // again.
    --cursor.field;
    switch (move) {
        case GridMove::LineUp:
            if (cursor.line == 1) return std::nullopt;
            if (pagePosition(cursor.line, perPage) == 1) {
                --cursor.line;
                cursor.pageStart = pageStartFor(cursor.line, perPage);
                return cursor.pageStart;
            }
            --cursor.line;
            return std::nullopt;
        case GridMove::LineDown: {
            // Line 60 does not move; its page stays as it is.
            if (cursor.line == kLines) return std::nullopt;
            const bool lastOnPage = pagePosition(cursor.line, perPage) == perPage;
            ++cursor.line;
            if (!lastOnPage) return std::nullopt;
            cursor.pageStart = cursor.line;
            return cursor.pageStart;
        }
        case GridMove::PageUp:
            if (cursor.line <= perPage) return std::nullopt;
            return showPageOf(cursor.line - perPage);
        case GridMove::PageDown:
            if (cursor.line >= pageDownLimit(perPage)) return std::nullopt;
            return showPageOf(cursor.line + perPage > kLines ? kLines : cursor.line + perPage);
        case GridMove::ScheduleStart:
            if (cursor.line == 1) return std::nullopt;
            return showPageOf(1);
        case GridMove::ScheduleEnd:
            if (cursor.line == kLines) return std::nullopt;
            return showPageOf(kLines);
        case GridMove::Backwards: break;
    }
    return std::nullopt;
}

std::optional<uint8_t> acceptJobText(std::string_view text) {
    const std::optional<int> number = decimalNumber(text);
    // The range is checked before the cast, which would otherwise wrap 256 to 0.
    if (!number || *number < 0 || *number > records::kJobCount) return std::nullopt;
    return static_cast<uint8_t>(*number);
}

EmployeeText readEmployeeText(std::string_view text) {
    EmployeeText read;
    // Empty text and a number too large for int are not codes and end up as patterns.
    if (const std::optional<int> number = decimalNumber(text)) {
        read.isCode = true;
        read.code = *number;
    } else {
        read.pattern = kit::upperCase(text);
    }
    return read;
}

timeutil::TimeText acceptTimeText(std::string_view text) { return timeutil::canonicalTime(text); }

// Fields that are neither job, employee nor time, such as kBeforeFirstField, give empty text.
std::string cellText(const records::ScheduleLine& line, int field) {
    if (field == kJobField) return std::to_string(line.jobNumber);
    if (field == kEmployeeField) return std::to_string(line.employeeCode);
    const int day = dayOfField(field);
    if (day == 0) return std::string();
    return field % 2 == 0 ? line.start(day) : line.end(day);
}

// Stores the text as given, without making it canonical, so it should come from acceptTimeText and
// not be empty. Job and employee fields leave the line unchanged.
void storeTime(records::ScheduleLine& line, int field, const timeutil::TimeText& time) {
    const int day = dayOfField(field);
    if (day == 0) return;
    (field % 2 == 0 ? line.start(day) : line.end(day)) = time;
}

void clearLine(records::ScheduleLine& line) {
    for (int day = 1; day <= records::kDaysPerWeek; ++day) {
        line.start(day) = std::string(timeutil::kOff);
        line.end(day) = std::string(timeutil::kOff);
    }
    line.employeeCode = records::kNoEmployee;
    line.jobNumber = records::kNoJob;
}

std::string jobCellText(const records::LocationRecord& location, const records::ScheduleLine& line) {
    return " " + kit::padRight(kit::fitRight(location.jobOf(line).description, kJobWidth), kJobWidth);
}

FrameLayout frameLayout(const records::LocationRecord& location, const std::string& firstDate, const std::string& lastDate,
                        int screenRows, int screenCols) {
    FrameLayout frame;
    const std::string name = location.locationName.empty() ? std::string(records::kNoLocationName) : location.locationName;
    // The name's 78 columns cover the places of both dates, so the dates follow it in the list and
    // have to be written after it.
    frame.texts.push_back({5, 2, kit::centre(name, 78), records::role::Prompt});
    frame.texts.push_back({5, 2, firstDate, records::role::Prompt});
    frame.texts.push_back({5, 72, lastDate, records::role::Prompt});
    // Each name starts two columns into its day's cells: Tuesday is at 34 + 7 = 41, its times at
    // 39.
    for (std::size_t d = 0; d < kDayNames.size(); ++d)
        frame.texts.push_back({6, 34 + 7 * static_cast<int>(d), kDayNames[d], records::role::MenuItem});
    const int bottom = screenRows - 2;
    for (int col = 31; col <= 73; col += 7) frame.runs.push_back({true, col, kFirstGridRow, bottom, 186});
    const int perPage = linesPerPage(screenRows);
    // These runs lie on each line's second row, where pageLayout puts the name and end times, so
    // the frame is to be drawn before the page's texts.
    for (int p = 1; p <= perPage; ++p) frame.runs.push_back({false, 2 * p + 6, 25, screenCols - 1, 205});
    return frame;
}

std::vector<PlacedText> pageLayout(const records::LocationRecord& location, int first, int perPage, uint8_t displayMode,
                                   const NameOf& nameOf) {
    std::vector<PlacedText> texts;
    // One job, one name and fourteen times make 16 texts per line.
    texts.reserve(static_cast<std::size_t>(perPage) * 16);
    for (int p = 1; p <= perPage && first + p - 1 <= kLines; ++p) {
        const records::ScheduleLine& line = location.line(first + p - 1);
        const int top = 2 * p + 5;
        texts.push_back({top, 4, jobCellText(location, line), records::role::Prompt});
        // An empty nameOf is allowed and shows each line as having no employee.
        std::string name = line.employeeCode == records::kNoEmployee || !nameOf ? std::string(kNoEmployeeName)
                                                                                : nameOf(line.employeeCode);
        texts.push_back({top + 1, 2, std::move(name), records::role::Text});
        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            const int col = kFieldColumns[static_cast<std::size_t>(day)];
            texts.push_back({top, col, timeutil::displayTime(line.start(day), displayMode), records::role::TimeCell});
            texts.push_back({top + 1, col, timeutil::displayTime(line.end(day), displayMode), records::role::TimeCell});
        }
    }
    return texts;
}

// Assigns the whole record, so a member added to LocationRecord later is carried over too, and
// nothing of the old content is merged.
void importLocationContent(records::LocationRecord& loaded, const records::LocationRecord& other) { loaded = other; }

}  // namespace schedule
