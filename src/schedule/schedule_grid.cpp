#include "schedule/schedule_grid.h"

#include <new>
#include <optional>

#include "base/text.h"
#include "employees/employee_search.h"
#include "files/business_file.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "platform/record_file.h"
#include "schedule/employee_names.h"
#include "schedule/job_view.h"
#include "schedule/location_load.h"
#include "terminal/input_events.h"
#include "terminal/keyboard.h"
#include "timeutil/dates.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/key_help.h"
#include "ui/state.h"
#include "ui/view_keys.h"
#include "ui/view_screen.h"
#include "widgets/line_editor.h"

namespace schedule {

namespace {
namespace key = kit::key;

constexpr std::string_view kInvalidJob = "  Invalid job number....Press <Esc>";
constexpr std::string_view kInvalidCode = "  Invalid employee code....Press <Esc>";
constexpr std::string_view kInvalidTime = "Invalid time entered!....Press <Esc>";
constexpr int kNameWidth = 23;    // the name stops short of the grid line at column 25
constexpr int kShiftPollMs = 40;  // how often a waiting cell looks at the shift state

records::LocationRecord& loaded() { return files::location().record; }
records::ScheduleLine& currentLine() { return loaded().line(gridState().cursor.line); }
uint8_t timeMode() { return files::business().timeDisplayMode; }

int rowOfLine(int line) { return 2 * pagePosition(line, gridState().perPage) + 5; }
bool onPage(int line) {
    const GridState& g = gridState();
    return line >= g.cursor.pageStart && line < g.cursor.pageStart + g.perPage;
}

std::string nameCell(std::string_view name) { return kit::fitRight(kit::trimRight(name), kNameWidth); }

void showJob(int line) {
    // The row computed for a line outside the shown page belongs to some other line, so nothing
    // may be written for it.
    if (!onPage(line)) return;
    kit::screen().fastWrite(jobCellText(loaded(), loaded().line(line)), rowOfLine(line), 4, ui::colour(ui::role::Prompt));
}
void showName(int line, std::string_view name) {
    if (!onPage(line)) return;
    kit::screen().fastWrite(nameCell(name), rowOfLine(line) + 1, 2, ui::colour(ui::role::Text));
}
void showTime(int line, int field) {
    if (!onPage(line)) return;
    const records::ScheduleLine& l = loaded().line(line);
    // An even field is a start time on the line's first row, an odd one the end time on the row
    // below.
    kit::screen().fastWrite(timeutil::displayTime(cellText(l, field), timeMode()), rowOfLine(line) + (field % 2), fieldColumn(field),
                            ui::colour(ui::role::TimeCell));
}
void showLineCells(int line) {
    showJob(line);
    const int16_t code = loaded().line(line).employeeCode;
    showName(line, employeeNameOf(code));
    for (int field = 2; field <= kLastField; ++field) showTime(line, field);
}

// The job and name cells are cleared while edited: the entry is shorter than what they show.
void clearCellForEntry(int row, int field) {
    // Twenty-five is the length jobCellText gives: one blank and 24 characters.
    if (field == kJobField)
        kit::screen().fastWrite(std::string(25, ' '), row, 4, ui::colour(ui::role::Prompt));
    else if (field == kEmployeeField)
        kit::screen().fastWrite(std::string(kNameWidth, ' '), row, 2, ui::colour(ui::role::Text));
}

void noCurrentEmployee() {
    records::EmployeeRecord& e = gridState().currentEmployee;
    e = records::EmployeeRecord{};
    e.fullName = std::string(kNoEmployeeName);
    // No file record has this number; findEmployee, too, reads a record only for numbers from 0
    // up.
    e.recordNumber = -1;
}

// The key-help variant the shift state asks for, painted when it changed.
void paintScheduleKeyHelp() {
    ui::ViewScreenState& state = ui::viewScreenState();
    const int wanted = ui::keyHelpVariantFor(kit::keyboard().shiftState());
    // The idle hook calls this every 40 ms while a cell waits, so an unchanged shift state must
    // cost no painting.
    if (wanted == state.keyHelpState) return;
    state.keyHelpState = wanted;
    ui::paintKeyHelp(ui::scheduleKeyHelp(), wanted);
}

// A click on a cell is the cursor keys that reach it, the wheel a page up or down; anything
// else on the screen does nothing.
std::vector<kit::KeyWord> gridClicks(const kit::InputEvent& event) {
    const GridState& g = gridState();
    const ui::ViewArea area = ui::viewArea();
    if (event.isWheel() && event.mouse.row >= area.top && event.mouse.row <= area.bottom && event.mouse.col >= area.left &&
        event.mouse.col <= area.right)
        return {event.mouse.action == kit::MouseEvent::Action::WheelDown ? key::PgDn : key::PgUp};
    if (!event.isClick()) return {};
    const std::optional<GridCell> cell = cellAt(event.mouse.row, event.mouse.col, g.cursor.pageStart, g.perPage);
    if (!cell) return {};
    std::vector<kit::KeyWord> keys;
    for (CellKey k : keysToReach(g.cursor, *cell)) {
        switch (k) {
            case CellKey::Up: keys.push_back(key::Up); break;
            case CellKey::Down: keys.push_back(key::Down); break;
            case CellKey::Tab: keys.push_back(key::Tab); break;
            case CellKey::ShiftTab: keys.push_back(key::ShiftTab); break;
        }
    }
    return keys;
}

bool skipsAccept(kit::KeyWord k) {
    return k == key::Alt('J') || k == key::Alt('C') || k == key::Alt('W') || k == key::Alt('U') || k == key::F(9) ||
           k == key::AltF(10);
}

std::optional<GridMove> moveOf(kit::KeyWord k) {
    if (k == key::ShiftTab) return GridMove::Backwards;
    if (k == key::Up) return GridMove::LineUp;
    if (k == key::Down) return GridMove::LineDown;
    if (k == key::PgUp) return GridMove::PageUp;
    if (k == key::PgDn) return GridMove::PageDown;
    if (k == key::CtrlPgUp) return GridMove::ScheduleStart;
    if (k == key::CtrlPgDn) return GridMove::ScheduleEnd;
    return std::nullopt;
}

// Alt-J: the job view over the lower screen, then the grid as it was, or redrawn when a job
// changed meanwhile.
void jobsFromGrid(ui::ProgramActions& actions) {
    kit::Screen& screen = kit::screen();
    kit::SavedRect saved;
    try {
        saved = screen.saveRect(5, 1, screen.rows(), screen.cols());
    } catch (const std::bad_alloc&) {
        saved = {};
    }
    if (saved.empty()) {
        ui::beep();
        return;
    }
    jobView(actions);
    if (ui::session().redrawPending) {
        screen.restoreRect(saved);  // the frame and key-help line as they were, the lines afresh
        const GridCursor& cursor = gridState().cursor;
        scheduleDrawPage(pageStartFor(cursor.line, gridState().perPage));
        clearCellForEntry(fieldRow(pagePosition(cursor.line, gridState().perPage), cursor.field), cursor.field);
        ui::session().redrawPending = false;
    } else {
        screen.restoreRect(saved);
    }
    ui::resetKeyHelpState();
    ui::viewEnter(0);
}

// Alt-F10: an employee chosen by search goes into the line.
void findEmployee() {
    std::optional<employees::ChosenKey> chosen = employees::searchForEmployee(employees::SearchPurpose::ChooseOnly);
    if (!chosen) return;
    GridState& g = gridState();
    {
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles files(fileErrors);
        files.open(true, false, platform::kReadDenyNone);
        if (chosen->key.recordNumber >= 0 && chosen->key.recordNumber < files.employeeRecords())
            files.readEmployee(g.currentEmployee, true, chosen->key.recordNumber);
        else
            g.currentEmployee.fullName = chosen->key.name;
        files.close();
    }
    g.currentEmployee.employeeCode = chosen->key.code;
    currentLine().employeeCode = chosen->key.code;
    // On the employee field the entry takes the code; on any other field the code would be
    // read as that field's job number or time, so its entry keeps its own text.
    if (g.cursor.field == kEmployeeField) {
        g.entryText = std::to_string(chosen->key.code);
        g.entryEdited = false;
    } else
        showName(g.cursor.line, g.currentEmployee.fullName);
}
// Alt-W: the employee chosen in "Who can work this line" goes into the line as the typed code
// would; on a time field the list is for that day.
void chooseFromCandidates() {
    GridState& g = gridState();
    if (!g.chooser) {
        ui::beep();
        return;
    }
    const int day = g.cursor.field >= 2 ? g.cursor.field / 2 : 0;
    const int code = chooseForLine(*g.chooser, g.cursor.line, day);
    if (code < 0) return;
    records::EmployeeRecord found;
    ui::FileErrorWindow fileErrors;
    if (!files::findEmployeeByCode(static_cast<int16_t>(code), found, fileErrors)) {
        ui::errorBox(kInvalidCode);
        return;
    }
    g.currentEmployee = found;
    currentLine().employeeCode = found.employeeCode;
    if (g.cursor.field == kEmployeeField) {
        g.entryText = std::to_string(found.employeeCode);
        g.entryEdited = false;
    } else
        showName(g.cursor.line, found.fullName);
}
// Alt-U: the location as before the newest step (a command or a cell change), the whole view
// drawn again (an undone import gives back the name and the week too); the cell being edited
// starts again from its text then. Nothing to take back: a beep.
void undoFromGrid() {
    if (!undoLastStep()) {
        ui::beep();
        return;
    }
    GridState& g = gridState();
    scheduleDrawFrame();
    scheduleDrawPage(pageStartFor(g.cursor.line, g.perPage));
    const int field = g.cursor.field;
    g.entryText = cellText(currentLine(), field);
    g.entryEdited = false;
    clearCellForEntry(fieldRow(pagePosition(g.cursor.line, g.perPage), field), field);
    noCurrentEmployee();
    if (field == kEmployeeField && currentLine().employeeCode != records::kNoEmployee) {
        records::EmployeeRecord found;
        ui::FileErrorWindow fileErrors;
        if (files::findEmployeeByCode(currentLine().employeeCode, found, fileErrors)) g.currentEmployee = found;
    }
}

// A cell change (an accepted entry, Alt-C, a chosen employee) is a step Undo takes back.
void rememberLineChange(int lineNumber, const records::ScheduleLine& before) {
    if (loaded().line(lineNumber) == before) return;
    records::LocationRecord previous = loaded();
    previous.line(lineNumber) = before;
    files::rememberForUndo("Cell change", previous);
}
}  // namespace

void resetScheduleCursor() {
    GridState& g = gridState();
    g.cursor = GridCursor{};
}

void scheduleDrawFrame() {
    kit::Screen& screen = kit::screen();
    GridState& g = gridState();
    g.perPage = linesPerPage(screen.rows());
    const ui::ViewArea area = ui::viewArea();
    screen.fill(area.top, area.left, area.bottom, area.right, kit::Cell{' ', ui::colour(ui::role::Text)});
    records::LocationRecord& location = loaded();
    if (location.locationName.empty()) location.locationName = std::string(records::kNoLocationName);
    std::string first, last;
    if (location.weekStartDate != 0) {
        const std::string picture = files::datePicture();
        first = timeutil::dateToString(location.weekStartDate, picture);
        last = timeutil::dateToString(timeutil::addDays(location.weekStartDate, 6), picture);
    }
    const FrameLayout frame = frameLayout(location, first, last, screen.rows(), screen.cols());
    for (const PlacedText& t : frame.texts) screen.fastWrite(t.text, t.row, t.col, ui::colour(t.role));
    const uint8_t lineAttr = ui::colour(ui::role::GridLine);
    for (const FrameLayout::Run& run : frame.runs) {
        if (run.vertical)
            for (int row = run.from; row <= run.to; ++row) screen.put(row, run.fixed, kit::Cell{run.ch, lineAttr});
        else
            for (int col = run.from; col <= run.to; ++col) screen.put(run.fixed, col, kit::Cell{run.ch, lineAttr});
    }
    try {
        g.frameCopy = screen.saveRect(area.top, area.left, area.bottom, area.right);
    } catch (const std::bad_alloc&) {
        ui::outOfMemoryStop();
    }
    if (g.frameCopy.empty()) ui::outOfMemoryStop();
}

// The argument must be an aligned page start, such as pageStartFor gives. Rows are counted from it
// here but from the line number in rowOfLine, and the two agree only on aligned pages.
void scheduleDrawPage(int first) {
    GridState& g = gridState();
    kit::Screen& screen = kit::screen();
    if (g.frameCopy.empty()) scheduleDrawFrame();
    screen.restoreRect(g.frameCopy);
    if (first < 1) first = 1;
    g.cursor.pageStart = first;
    std::vector<int16_t> codes;
    for (int line = first; line < first + g.perPage && line <= records::kScheduleLineCount; ++line)
        codes.push_back(loaded().line(line).employeeCode);
    const std::map<int16_t, std::string> names = fullNamesOf(codes);
    auto nameOf = [&names](int16_t code) {
        auto found = names.find(code);
        return found == names.end() ? std::string(kNoEmployeeName) : found->second;
    };
    for (const PlacedText& t : pageLayout(loaded(), first, g.perPage, timeMode(), nameOf)) {
        // In a page layout the Text role marks the employee names, which arrive at full length and
        // are cut to the name column here.
        if (t.role == ui::role::Text)
            screen.fastWrite(nameCell(t.text), t.row, t.col, ui::colour(t.role));
        else
            screen.fastWrite(t.text, t.row, t.col, ui::colour(t.role));
    }
}

void scheduleRedraw() {
    ui::Session& session = ui::session();
    GridState& g = gridState();
    if (session.scheduleFrameFullRedraw || g.frameCopy.empty() || g.perPage != linesPerPage(kit::screen().rows()))
        scheduleDrawFrame();
    scheduleDrawPage(pageStartFor(g.cursor.line, g.perPage));
    session.scheduleFrameFullRedraw = false;
    session.redrawPending = false;
}

namespace {

// The grid's side of the views' key loop. A key first reaches the cursor's cell: waitKey runs
// the cell's entry and stores what was typed (a refused entry is typed again), then the key
// goes on. Enter, Tab and the cursor keys go to another cell, Alt-N and Alt-P leave for the next
// or the previous week, Alt-F10 finds an employee; any other key of the grid's edits the same
// cell again afterwards.
class GridKeys : public ui::ViewKeys {
public:
    explicit GridKeys(ui::ProgramActions& actions) : actions_(actions) {}

    kit::KeyWord waitKey() override {
        if (cellDone_) {
            switches_.reset();
            enterCell();
            // A cell's entry and the grid's keys on it run in navigation mode, windows fixed.
            switches_.emplace(true, false);
            cellDone_ = false;
        }
        GridState& g = gridState();
        for (;;) {
            before_ = currentLine();
            const kit::KeyWord k = readCell();
            if (!skipsAccept(k) && !scheduleAcceptCell()) {
                g.entryEdited = false;  // typed again after the message, the cell's text is replaced
                continue;
            }
            rememberLineChange(g.cursor.line, before_);
            return k;
        }
    }

    bool ownsSharedKey(kit::KeyWord k) const override { return k == key::Tab || k == key::AltF(10); }

    bool ownKey(kit::KeyWord k) override {
        GridState& g = gridState();
        if (k == key::Alt('N') || k == key::Alt('P')) {
            files::requestWeekSwitch(k == key::Alt('N'));
            --g.cursor.field;
            return false;
        }
        if (k == key::Enter || k == key::Tab) {
            cellDone_ = true;
            return true;
        }
        if (std::optional<GridMove> move = moveOf(k)) {
            if (std::optional<int> page = moveCursor(g.cursor, *move, g.perPage)) scheduleDrawPage(*page);
            cellDone_ = true;
            return true;
        }
        if (k == key::Alt('U')) {
            undoFromGrid();
            return true;
        }
        if (k == key::Alt('J')) {
            jobsFromGrid(actions_);
        } else if (k == key::Alt('C')) {
            clearLine(currentLine());
            showLineCells(g.cursor.line);
            noCurrentEmployee();
        } else if (k == key::AltF(10)) {
            findEmployee();
        } else if (k == key::Alt('W')) {
            chooseFromCandidates();
        }
        rememberLineChange(g.cursor.line, before_);
        return true;
    }

    // Esc and Alt-X leave the cursor before the cell, so that coming back enters it again.
    void leaving(kit::KeyWord k) override {
        if (k != key::F(10)) --gridState().cursor.field;
    }

    void afterCommandShell() override {
        ui::resetKeyHelpState();
        rememberLineChange(gridState().cursor.line, before_);
    }

private:
    // The cursor onto its next cell (Enter, Tab) and that cell's text offered for entry.
    void enterCell() {
        GridState& g = gridState();
        ui::setCurrentHelpTopic(ui::topic::ScheduleView);
        if (std::optional<int> page = advanceCursor(g.cursor, g.perPage)) scheduleDrawPage(*page);
        const int field = g.cursor.field < 0 ? 0 : g.cursor.field;
        g.cursor.field = field;
        records::ScheduleLine& line = currentLine();
        g.entryText = cellText(line, field);
        g.entryEdited = false;
        clearCellForEntry(fieldRow(pagePosition(g.cursor.line, g.perPage), field), field);
        if (field == kEmployeeField) {
            noCurrentEmployee();
            if (line.employeeCode != records::kNoEmployee) {
                records::EmployeeRecord found;
                ui::FileErrorWindow fileErrors;
                if (files::findEmployeeByCode(line.employeeCode, found, fileErrors)) g.currentEmployee = found;
            }
        }
    }

    // The cell's entry until a key ends it.
    kit::KeyWord readCell() {
        GridState& g = gridState();
        paintScheduleKeyHelp();
        kit::FieldLayout layout;
        layout.row = fieldRow(pagePosition(g.cursor.line, g.perPage), g.cursor.field);
        layout.col = fieldColumn(g.cursor.field);
        layout.length = fieldWidth(g.cursor.field);
        layout.textAttr = layout.promptAttr = g.entryAttr != 0 ? g.entryAttr : ui::colour(ui::role::Text);
        layout.clicks = gridClicks;
        layout.keepOnTyping = g.entryEdited;
        kit::keyboard().setIdleHook(paintScheduleKeyHelp, kShiftPollMs);
        kit::EntryResult result;
        try {
            result = kit::readString(layout, g.entryText, ui::entryOptions());
        } catch (...) {
            kit::keyboard().setIdleHook(nullptr, kShiftPollMs);
            throw;
        }
        kit::keyboard().setIdleHook(nullptr, kShiftPollMs);
        g.entryText = result.text;
        g.entryEdited = g.entryEdited || result.edited;
        return result.lastKey;
    }

    ui::ProgramActions& actions_;
    bool cellDone_ = true;
    std::optional<ui::EntrySwitchesScope> switches_;
    records::ScheduleLine before_;
};

}  // namespace

void scheduleEdit(int field, int line, ui::ProgramActions& actions) {
    GridState& g = gridState();
    g.cursor.field = field;
    g.cursor.line = line < 1 ? 1 : line > records::kScheduleLineCount ? records::kScheduleLineCount : line;
    if (g.frameCopy.empty()) scheduleRedraw();
    if (!onPage(g.cursor.line)) scheduleDrawPage(pageStartFor(g.cursor.line, g.perPage));
    ui::viewEnter(0);
    {
        GridKeys keys(actions);
        ui::runViewKeys(keys, actions);
    }
    ui::viewLeave();
}

bool scheduleAcceptCell() {
    GridState& g = gridState();
    records::ScheduleLine& line = currentLine();
    const int field = g.cursor.field;
    if (field == kJobField) {
        const std::optional<uint8_t> job = acceptJobText(g.entryText);
        if (!job) {
            ui::errorBox(kInvalidJob);
            return false;
        }
        line.jobNumber = *job;
        showJob(g.cursor.line);
        return true;
    }
    if (field == kEmployeeField) {
        const EmployeeText typed = readEmployeeText(g.entryText);
        if (typed.isCode) {
            if (typed.code == records::kNoEmployee) {
                line.employeeCode = records::kNoEmployee;
                noCurrentEmployee();
                showName(g.cursor.line, kNoEmployeeName);
                return true;
            }
            records::EmployeeRecord found;
            ui::FileErrorWindow fileErrors;
            if (typed.code >= 0 && typed.code <= INT16_MAX && files::findEmployeeByCode(static_cast<int16_t>(typed.code), found, fileErrors)) {
                g.currentEmployee = found;
                line.employeeCode = static_cast<int16_t>(typed.code);
                showName(g.cursor.line, found.fullName);
                return true;
            }
            ui::errorBox(kInvalidCode);
            return false;
        }
        // The rest of a click's way elsewhere would choose in the list of names.
        kit::keyboard().dropEventKeys();
        records::EmployeeRecord picked;
        if (employees::pickEmployeeByName(typed.pattern, picked) != employees::NamePick::Picked) {
            g.entryText = "-1";
            return false;
        }
        g.currentEmployee = picked;
        line.employeeCode = picked.employeeCode;
        g.entryText = std::to_string(picked.employeeCode);
        showName(g.cursor.line, picked.fullName);
        return true;
    }
    const timeutil::TimeText time = acceptTimeText(g.entryText);
    if (time.empty()) {
        ui::errorBox(kInvalidTime);
        g.entryText = cellText(line, field);
        showTime(g.cursor.line, field);
        return false;
    }
    storeTime(line, field, time);
    showTime(g.cursor.line, field);
    return true;
}

void showLine(int line) {
    GridState& g = gridState();
    if (g.frameCopy.empty()) scheduleRedraw();
    // Only the page changes here; moving the cursor's line is left to scheduleEdit.
    const int start = pageStartFor(line, g.perPage);
    if (start != g.cursor.pageStart) scheduleDrawPage(start);
}

void markCell(int line, int field, uint8_t attribute) {
    if (!onPage(line)) return;
    const int row = rowOfLine(line);
    if (field == kEmployeeField || field == kJobField)
        kit::screen().changeAttribute(kNameWidth, row + 1, 2, attribute);
    else
        kit::screen().changeAttribute(6, row, fieldColumn(field), attribute);
}

void editCellAt(int line, int field, uint8_t attribute, ui::ProgramActions& actions, LineChooser* chooser) {
    showLine(line);
    markCell(line, field, attribute);
    GridState& g = gridState();
    g.entryAttr = attribute;
    struct Reset {
        LineChooser* before;
        ~Reset() {
            gridState().entryAttr = 0;
            gridState().chooser = before;
        }
    } reset{g.chooser};
    g.chooser = chooser;
    scheduleEdit(field - 1, line, actions);
}

std::string employeeNameOf(int16_t code) {
    if (code == records::kNoEmployee) return std::string(kNoEmployeeName);
    const int16_t codes[] = {code};
    const std::map<int16_t, std::string> names = fullNamesOf(codes);
    return names.empty() ? std::string(kNoEmployeeName) : names.begin()->second;
}

}  // namespace schedule
