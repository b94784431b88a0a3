/*
 * Shows the employee file in key-file order, a page of rows at a time, and runs the keys and
 * commands that work on it. drawPage reads one page of keys with their employees, writes it to the
 * virtual page of each layout and notes the last position and the keys shown; showPage then brings
 * the current layout to the screen and paints the bar. The shared view state ties this together:
 * the start of the drawn page is computed from lastShown, and currentRow and currentPosition must
 * name the same employee. Commands hand the key shown along with its position, so that a file
 * reordered by another station can be noticed.
 */
#include "employees/employee_view.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

#include "base/text.h"
#include "employees/employee_delete.h"
#include "employees/employee_form.h"
#include "employees/employee_pack_window.h"
#include "employees/employee_search.h"
#include "employees/employee_sort.h"
#include "files/business_file.h"
#include "files/employee_file.h"
#include "terminal/input_events.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "timeutil/personal_formats.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/key_help.h"
#include "ui/state.h"
#include "ui/view_keys.h"
#include "ui/window_move.h"
#include "widgets/prompts.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"

namespace employees {

namespace key = kit::key;

namespace {

constexpr uint8_t kTagMark = 251;
constexpr uint8_t kFrameLine = 186;  // the view frame's side, which a tag mark stands in (double line)
constexpr int kRowWidth = 77;  // page columns 2 to 78: what the view area shows of a row
// The bar starts at screen column 2 and the row text at column 3; 78 and 77 cells make both end at
// column 79.
constexpr int kBarWidth = 78;

int screenRows() { return kit::screen().rows(); }
int rows() { return rowsPerPage(screenRows()); }
int32_t employeeCount() { return files::employeeRecordCount(); }
// Layouts count from 1, so layout 1 has the page kEmployeePageFirst itself.
int layoutPage(int layout) { return ui::kEmployeePageFirst + layout - 1; }
// May be null, which is why each use tests the pointer before writing.
kit::Screen* pageOf(int layout) { return kit::virtualScreens().get(layoutPage(layout)); }
bool viewIsCurrent() { return ui::session().currentView == ui::View::Employee; }
// Row 23 on a 25-row screen. It shows page row 19, as a screen row is its page row plus 4.
int lastDataRow() { return screenRows() - 2; }

// Writes the row in all layouts at once, so that Left and Right need only switch pages and read no
// file.
void writeRowOnPages(int pageRow, const records::EmployeeRecord& employee, bool deleted) {
    for (int layout = 1; layout <= kLayouts; ++layout)
        if (kit::Screen* page = pageOf(layout))
            page->fastWrite(kit::fitRight(layoutRowText(layout, employee, deleted), kRowWidth), pageRow, 2,
                            ui::colour(ui::role::Text));
}

// Column 1 is the side of the frame, so a mark is taken off by writing the frame character back,
// not a blank.
void putMark(int row, uint8_t ch, int role) { kit::screen().put(row, 1, kit::Cell{ch, ui::colour(role)}); }

}  // namespace

EmployeeViewState& viewState() { return runState().view; }

// 25 screen rows give 17. The result is at least 1 because the page arithmetic divides by it.
// drawPage's loop bounds have to give the same number.
int rowsPerPage(int screenRows) { return std::max(1, screenRows - 8); }

// The page is found from lastShown. With 17 rows a page and lastShown 20 the page starts at 17, so
// the first data row gives 17, the fourth gives 20, and the fifth, past the last employee, gives
// -1.
int32_t positionAt(int row, int col, int32_t lastShown, int rowsPerPage, int screenCols) {
    if (lastShown < 0 || col < 2 || col > screenCols - 1 || row < kFirstDataRow) return -1;
    const int32_t position = pageStartOf(lastShown, rowsPerPage) + (row - kFirstDataRow);
    return position <= lastShown ? position : -1;
}

// Pages start at multiples of the page size: with 17 rows, position 40 gives 40 / 17 * 17 = 34.
// The -1 of an empty view gives 0.
int32_t pageStartOf(int32_t position, int rowsPerPage) {
    if (position < 0) return 0;
    return position / rowsPerPage * rowsPerPage;
}

// The headings are fixed text, so a column width changed in layoutRowText needs the matching
// change here.
std::string_view layoutHeading(int layout) {
    switch (layout) {
        case 1: return "Employee name           Phone #       D.O.B.      Times        Off   Cd Pr";
        case 2: return "Employee name                  Address 1               Address 2";
        default: return "Employee name            City      State   Zip       Tax        Soc #";
    }
}

// The deletion note is padded to 13 characters, the length of a tail with a one-digit preference
// (8 + 4 + 1), so that it covers such a tail when written over it.
std::string layoutOneTail(const records::EmployeeRecord& employee, bool deleted) {
    if (deleted) return kit::padRight("Deleted...", 13);
    return kit::padRight(employee.daysOff, 8) + kit::padRight(std::to_string(employee.employeeCode), 4) +
           std::to_string(employee.preferenceCode);
}

std::string layoutRowText(int layout, const records::EmployeeRecord& e, bool deleted) {
    std::string text;
    switch (layout) {
        // The tail must begin 64 characters into this text, because writeLayoutOneTail overwrites
        // it in place: 24 + 16, a birth date of 8, 2 blanks and the 14 of the key hint.
        case 1:
            text = kit::padRight(e.fullName, 24) + kit::padRight(timeutil::formatPhone(e.phone), 16) +
                   timeutil::formatBirthDate(e.dateOfBirth) + "  " + "Press <Alt-D> " + layoutOneTail(e, deleted);
            break;
        case 2: text = kit::padRight(e.fullName, 28) + kit::padRight(e.address1, 23) + kit::padRight(e.address2, 20); break;
        default:
            text = kit::padRight(e.fullName, 25) + kit::padRight(e.city, 14) + kit::padRight(e.state, 4) +
                   kit::padRight(e.zipCode, 12) + kit::padRight(e.taxId, 9) +
                   kit::padRight(timeutil::formatSocialSecurity(e.socialSecurity), 12);
            break;
    }
    return text.substr(0, 80);
}

// Fills the virtual pages only; the screen is unchanged until ui::showPage. The start should be a
// multiple of the page size, since others compute it back from lastShown.
void drawPage(int32_t start) {
    for (int layout = 1; layout <= kLayouts; ++layout) {
        if (kit::Screen* page = pageOf(layout)) {
            page->clear(ui::colour(ui::role::Text));
            page->fastWrite(layoutHeading(layout), 1, 5, ui::colour(ui::role::Prompt));
        }
    }
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyWrite);
    files.seekKey(start);
    records::KeyRecord key;
    records::EmployeeRecord employee;
    std::vector<files::ShownKey>& shown = viewState().shown;
    shown.clear();
    // On 25 rows this runs over page rows 3 to 19, the 17 rows of rowsPerPage. It ends earlier at
    // the end of the key file, so only the last page can be short.
    for (int pageRow = 3; pageRow < screenRows() - 5 && !files.endOfKeyFile(); ++pageRow) {
        files.readKey(key);
        // The keys give the order and the record number leads to the employee, so neighbouring
        // rows may come from distant records.
        files.readEmployee(employee, true, key.recordNumber);
        writeRowOnPages(pageRow, employee, key.deleted != 0);
        shown.push_back(files::ShownKey::of(key));
    }
    // The key position stands behind the last key read: starting at 17 and reading 4 keys leaves
    // 21, so lastShown is 20. If nothing was read it ends up below start, and for an empty file it
    // is -1.
    viewState().lastShown = files.keyPosition() - 1;
    files.close();
}

// Works on currentRow as it is at the call: the bar must be taken off before that row is changed
// and put on afterwards. With no rows shown nothing is painted.
void highlightCurrentRow(bool on) {
    if (viewState().lastShown < 0) return;
    kit::screen().changeAttribute(kBarWidth, viewState().currentRow, 2,
                                  ui::colour(on ? ui::role::Highlight : ui::role::Text));
}

// The caller sets currentRow and currentPosition first. The bar is painted last because bringing
// up the page writes over the view area.
void showPage(int32_t start) {
    drawPage(start);
    ui::showPage(layoutPage(viewState().layout));
    highlightCurrentRow(true);
}

// The start is worked out from the old lastShown before drawPage replaces it, so the same page is
// read again.
void showPageOfLastShown() { showPage(pageStartOf(std::max(viewState().lastShown, 0), rows())); }

namespace {

struct RowRead {
    records::KeyRecord key;
    records::EmployeeRecord employee;
};

RowRead readRow(int32_t position) {
    RowRead r;
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyWrite);
    files.readKey(r.key, true, position);
    files.readEmployee(r.employee, true, r.key.recordNumber);
    files.close();
    // The row shows this key from now on (an edit may have changed its name or code).
    EmployeeViewState& v = viewState();
    // The place of the row within its page: position 20 on a page starting at 17 has index 3. The
    // test below also keeps a position from another page from overwriting an entry.
    const int32_t index = position - pageStartOf(std::max(v.lastShown, 0), rows());
    if (onPageDrawn(position) && index < static_cast<int32_t>(v.shown.size()))
        v.shown[static_cast<std::size_t>(index)] = files::ShownKey::of(r.key);
    return r;
}

}  // namespace

// Answers from what was noted when the row was drawn, without reading the file, so a command can
// compare what the user saw with what stands there now. A position outside the drawn page gives a
// default ShownKey.
files::ShownKey shownAt(int32_t position) {
    const EmployeeViewState& v = viewState();
    if (!onPageDrawn(position)) return {};
    const int32_t index = position - pageStartOf(v.lastShown, rows());
    return index < static_cast<int32_t>(v.shown.size()) ? v.shown[static_cast<std::size_t>(index)] : files::ShownKey{};
}

void rereadPage() {
    ui::FileErrorWindow fileErrors;
    // The count has to be fresh before the position is limited by it below.
    files::rereadEmployeeRecordCount(fileErrors);
    EmployeeViewState& v = viewState();
    // The tags name positions of the order that is gone.
    v.tags.clear();
    v.tagMode = false;
    const int32_t n = employeeCount();
    // Brings a position past the end back to the last employee: with 40 records, 55 becomes 39. An
    // empty file gives -1, which the next line leaves alone.
    v.currentPosition = std::min(v.currentPosition, n - 1);
    if (v.currentPosition < 0 && n > 0) v.currentPosition = 0;
    const int32_t start = pageStartOf(std::max(v.currentPosition, 0), rows());
    v.currentRow = kFirstDataRow + (std::max(v.currentPosition, 0) - start);
    drawPage(start);
    if (v.currentPosition > v.lastShown) {
        // Fewer keys than employee records: the bar goes to the last row there is.
        v.currentPosition = v.lastShown;
        v.currentRow = kFirstDataRow + std::max(0, v.lastShown - start);
    }
    // While another view is on the screen only the virtual pages are renewed; painting the bar or
    // the frame here would draw over that view.
    if (viewIsCurrent()) {
        ui::showPage(layoutPage(v.layout));
        clearTagMarks();
        highlightCurrentRow(true);
    }
}

void employeeFileChangedElsewhere() {
    ui::wideErrorBox("Employee file was changed at another station");
    rereadPage();
}

// The schedule grid shows employee names, so a change to the files has to be followed by its
// redraw.
void employeesWritten() { ui::session().redrawPending = true; }

// The row is written as not deleted, whatever its key says. It is called after an accepted edit,
// and editEmployee refuses deleted employees.
void redrawCurrentRow(uint8_t attr) {
    EmployeeViewState& v = viewState();
    if (v.currentPosition < 0) return;
    const RowRead r = readRow(v.currentPosition);
    writeRowOnPages(v.currentRow - 4, r.employee, false);
    kit::screen().fastWrite(kit::fitRight(layoutRowText(v.layout, r.employee, false), kRowWidth), v.currentRow, 3, attr);
}

// With 17 rows a page and lastShown 20, positions 17 to 20 are on the page; 16 belongs to the page
// before and 21 is not drawn.
bool onPageDrawn(int32_t position) {
    const EmployeeViewState& v = viewState();
    return v.lastShown >= 0 && position >= pageStartOf(v.lastShown, rows()) && position <= v.lastShown;
}

// Uses the page the position itself belongs to, not the one drawn, so it also gives the row on a
// page about to be shown.
int rowOf(int32_t position) { return kFirstDataRow + (position - pageStartOf(position, rows())); }

// The row goes to the place it has on its own page, so callers check onPageDrawn first. It is
// written in the plain text colour, without the bar.
void redrawRow(int32_t position, bool onScreen) {
    const RowRead r = readRow(position);
    const bool deleted = r.key.deleted != 0;
    writeRowOnPages(rowOf(position) - 4, r.employee, deleted);
    if (onScreen)
        kit::screen().fastWrite(kit::fitRight(layoutRowText(viewState().layout, r.employee, deleted), kRowWidth),
                                rowOf(position), 3, ui::colour(ui::role::Text));
}

void clearTagMarks() {
    for (int row = kFirstDataRow - 1; row <= lastDataRow(); ++row) putMark(row, kFrameLine, ui::role::Frame);
}

void redrawTagMarks() {
    clearTagMarks();
    const EmployeeViewState& v = viewState();
    if (v.lastShown < 0) return;
    const int32_t first = pageStartOf(v.lastShown, rows());
    // Tags on other pages stay in the list without a mark. The stored row can be used directly
    // because a position keeps its row whenever its page is shown.
    for (const Tag& tag : v.tags)
        if (tag.position >= first && tag.position <= v.lastShown) putMark(tag.row, kTagMark, ui::role::Prompt);
}

// Tag mode has to end with the tags, since Del and Alt-R work on the tagged employees instead of
// the current one while it is on.
void untagAll() {
    EmployeeViewState& v = viewState();
    v.tags.clear();
    v.tagMode = false;
    clearTagMarks();
}

// The tail begins 64 characters into the row: page column 2 + 64 = 66, and 67 on the screen, where
// rows stand one column further right. The page of layout 1 is updated under any layout, so it is
// right when the user returns to it.
void writeLayoutOneTail(const std::string& tail) {
    const EmployeeViewState& v = viewState();
    if (v.layout == 1) kit::screen().fastWrite(tail, v.currentRow, 67, ui::colour(ui::role::Highlight));
    if (kit::Screen* page = pageOf(1)) page->fastWrite(tail, v.currentRow - 4, 66, ui::colour(ui::role::Text));
}

void resetToFirstPage() {
    EmployeeViewState& v = viewState();
    v.currentRow = kFirstDataRow;
    v.currentPosition = employeeCount() > 0 ? 0 : -1;
    drawPage(0);
    if (viewIsCurrent()) {
        ui::showPage(layoutPage(v.layout));
        highlightCurrentRow(true);
        if (v.tagMode) redrawTagMarks();
    }
}

void drawFirstPage() {
    EmployeeViewState& v = viewState();
    v.currentPosition = -1;
    v.currentRow = kFirstDataRow;
    drawPage(0);
    // Set only after drawPage, whose lastShown tells whether there is a first employee at all.
    if (v.lastShown >= 0) v.currentPosition = 0;
}

void showTimes(int32_t keyPosition) {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyNone);
    records::KeyRecord key;
    files.readKey(key, true, keyPosition);
    records::EmployeeRecord employee;
    files.readEmployee(employee, true, key.recordNumber);
    // Closed before the window waits for a key, so the files are not held open while the user
    // reads.
    files.close();

    ui::openDialog(ui::Dialog::Information, "Times for: " + kit::trim(employee.fullName));
    const uint8_t mode = files::business().timeDisplayMode;
    auto draw = [&] {
        ui::writeInWindow("Monday  Tuesday  Wednesday Thursday Friday  Saturday  Sunday", 1, 9, ui::colour(ui::role::Prompt));
        for (int day = 1; day <= records::kEmployeeDays; ++day) {
            // The times stand at x + 7, which is 9 * day for each day: column 9 for Monday, 18 for
            // Tuesday, 63 for Sunday. Monday's x is also where the row labels begin.
            const int x = day == 1 ? 2 : 9 * day - 7;
            for (int b = 1; b <= records::kBlocksPerDay; ++b) {
                const records::TimeBlock& block = employee.block(day, b);
                // Each block takes two rows and leaves one free: block 1 stands on rows 3 and 4,
                // block 2 on rows 6 and 7.
                ui::writeInWindow(timeutil::displayTime(block.start, mode), 3 * b, x + 7, ui::colour(ui::role::Text));
                ui::writeInWindow(timeutil::displayTime(block.end, mode), 3 * b + 1, x + 7, ui::colour(ui::role::Text));
                if (day == 1) {
                    ui::writeInWindow("Start: ", 3 * b, 2, ui::colour(ui::role::Prompt));
                    ui::writeInWindow("End  : ", 3 * b + 1, 2, ui::colour(ui::role::Prompt));
                }
            }
        }
        if (kit::Window* top = kit::topWindow())
            ui::writeAt("Press any key when finished", top->insideBottom(), 25, ui::colour(ui::role::MenuHelp));
    };
    draw();
    ui::flushKeyboard();
    for (;;) {
        const kit::KeyWord k = kit::readKey();
        // Moving the window keeps it open. Any other key closes it, and Alt-X asks for the
        // program's end as well.
        if (k == key::Alt('M')) {
            ui::moveWindow();
            continue;
        }
        if (k == key::Alt('X')) ui::requestExit();
        break;
    }
    ui::closeDialog();
}

// ---- Commands ------------------------------------------------------------------------------

namespace {

// True means the command must stop; the user has been told by then.
bool refuseEmpty() {
    if (employeeCount() > 0) return false;
    ui::errorBox("No employees to manipulate....Press <Esc>");
    return true;
}

void toWindowLine() {
    if (kit::Window* top = kit::topWindow()) kit::screen().setCursor(top->insideTop(), top->insideLeft());
}

}  // namespace

void addEmployeesCommand(bool several) {
    if (addEmployees(several) == 0) return;
    EmployeeViewState& v = viewState();
    // The first employee added to an empty view becomes the current one.
    if (v.currentPosition < 0) v.currentPosition = 0;
    // New employees are appended, so a full page does not change. With 17 rows a page, lastShown
    // 16 means full (17 % 17 is 0) and nothing is redrawn; lastShown 20 leaves 4 rows used, and
    // the new ones have to appear below them.
    const bool notFull = v.lastShown < 0 || (v.lastShown + 1) % rows() != 0;
    if (!notFull) return;
    if (viewIsCurrent()) {
        showPageOfLastShown();
        if (v.tagMode) redrawTagMarks();
    } else {
        drawPage(pageStartOf(std::max(v.lastShown, 0), rows()));
    }
}

namespace {

// Stricter than refuseEmpty: there must be a current row as well as an employee on file.
bool refuseWithoutCurrent() {
    if (employeeCount() > 0 && viewState().currentPosition >= 0) return false;
    ui::errorBox("No employees to edit/delete...Press <Esc>");
    return true;
}

}  // namespace

void editEmployeeCommand() {
    if (refuseWithoutCurrent()) return;
    const std::optional<ChosenKey> chosen = searchForEmployee(SearchPurpose::Edit);
    if (!chosen) return;
    // The Edit search lists deleted employees too, but editEmployee refuses them, so the employee
    // is restored first or the command ends.
    if (chosen->key.deleted != 0) {
        ui::HelpTopicScope topic(ui::topic::RestoringEmployee);
        ui::openDialog(ui::Dialog::Message, "Employee status");
        ui::flushKeyboard();
        toWindowLine();
        const bool restore = ui::askYesNo("Employee deleted...Restore? (Y/N)", 'N');
        ui::closeDialog();
        if (!restore) return;
        if (!restoreOne(chosen->position, files::ShownKey::of(chosen->key), false)) return;
    }
    editEmployee(chosen->position, files::ShownKey::of(chosen->key));
    // The row shows what was stored, also when the edit was cancelled after a restore.
    if (!onPageDrawn(chosen->position)) return;
    if (viewIsCurrent()) {
        redrawRow(chosen->position, true);
        // redrawRow used the plain text colour, which takes the bar off if the edited employee is
        // the current one.
        highlightCurrentRow(true);
    } else {
        drawPage(pageStartOf(viewState().lastShown, rows()));
    }
}

void deleteEmployeeCommand() {
    if (refuseWithoutCurrent()) return;
    const std::optional<ChosenKey> chosen = searchForEmployee(SearchPurpose::Delete);
    if (!chosen) return;
    if (chosen->key.deleted != 0) {
        ui::errorBox("Employee already deleted....Press <Esc>");
        return;
    }
    EmployeeViewState& v = viewState();
    const bool current = viewIsCurrent();
    // Showing the chosen employee overwrites the view's place. This copy puts it back when the
    // command was started from another view.
    const EmployeeViewState saved = v;
    kit::SavedRect area;
    if (!current) {
        // Another view is on the screen: the cells the employee page will cover are kept and put
        // back after the confirmation.
        const ui::ViewArea a = ui::viewArea();
        try {
            area = kit::screen().saveRect(a.top, a.left, a.bottom, a.right);
        } catch (const std::bad_alloc&) {
            ui::outOfMemoryStop();
        }
    } else {
        highlightCurrentRow(false);
    }
    // The chosen employee is shown in layout 1 with the bar on its row while it is confirmed.
    v.layout = 1;
    v.currentPosition = chosen->position;
    // Position and row are set together before showPage, which paints the bar from them.
    v.currentRow = rowOf(chosen->position);
    showPage(pageStartOf(chosen->position, rows()));
    if (current && v.tagMode) redrawTagMarks();
    const bool stillShown = deleteOne(chosen->position, files::ShownKey::of(chosen->key));
    // In the employee view itself the bar stays on the chosen employee, in layout 1; only another
    // view gets its former screen and place back.
    if (current) return;
    kit::screen().restoreRect(area);
    v.layout = saved.layout;
    v.currentRow = saved.currentRow;
    v.currentPosition = saved.currentPosition;
    // Needed before drawPage below, which takes the page from lastShown. The noted keys are not
    // copied back because drawing the page fills them anew.
    v.lastShown = saved.lastShown;
    if (!stillShown) {
        rereadPage();  // with the view's own place, not the chosen employee's
        return;
    }
    drawPage(pageStartOf(std::max(v.lastShown, 0), rows()));
}

void sortEmployeesCommand(int order) {
    if (refuseEmpty()) return;
    ui::openDialog(ui::Dialog::Message, "Sort status");
    ui::writeInWindow("Sort started.......please wait", 1, 9, ui::colour(ui::role::Prompt));
    const SortStatus status = sortKeyFile(order);
    toWindowLine();
    // On any status but Success the old key file stays, so the page and its positions still hold
    // and are left alone.
    if (status != SortStatus::Success) {
        ui::waitForEsc("Sort error, no update........Press <Esc>", 2, ui::role::Prompt);
        ui::closeDialog();
        return;
    }
    ui::beep();
    ui::flushKeyboard();
    ui::waitForEsc("Sort successful.........Press <Esc>", 2, ui::role::Prompt);
    ui::closeDialog();
    // The positions may now belong to other employees, so the bar returns to the first row instead
    // of staying on an old number.
    resetToFirstPage();
}

void packEmployeesCommand() {
    if (refuseEmpty()) return;
    // Any other outcome left the files as they were, and the page drawn is still right.
    if (packEmployeeFile(true) == PackOutcome::Packed) resetToFirstPage();
}

// ---- The view ------------------------------------------------------------------------------

namespace {

// Holds no place of its own: page, bar, layout and tags live in viewState(), so they outlast one
// run and the commands above work on the same state when called from another view.
class EmployeeView : public ui::ViewScreen, private ui::ViewKeys {
public:
    explicit EmployeeView(ui::ProgramActions& actions) : actions_(actions) {}

    void draw() override {
        EmployeeViewState& v = viewState();
        drawPage(pageStartOf(std::max(v.currentPosition, 0), rows()));
    }

    int page() const override { return layoutPage(viewState().layout); }

    void run() override {
        ui::HelpTopicScope topic(ui::topic::EmployeeView);
        EmployeeViewState& v = viewState();
        // The file may have changed under the view (another copy, a pack): the count and the
        // page are read afresh and the bar kept on an employee that is there.
        ui::FileErrorWindow fileErrors;
        files::rereadEmployeeRecordCount(fileErrors);
        if (v.currentPosition >= employeeCount()) v.currentPosition = employeeCount() - 1;
        if (v.currentPosition < 0 && employeeCount() > 0) v.currentPosition = 0;
        // The row is computed again from the position, which may have just been limited by the new
        // count.
        v.currentRow = kFirstDataRow + (v.currentPosition - pageStartOf(std::max(v.currentPosition, 0), rows()));
        draw();
        ui::viewEnter(page());
        highlightCurrentRow(true);
        if (v.tagMode) redrawTagMarks();
        // The keys come through waitKey and go to ownKey, whose false answer asks for the view to
        // be left.
        ui::runViewKeys(*this, actions_);
        ui::viewLeave();
    }

private:
    ui::ProgramActions& actions_;

    kit::KeyWord waitKey() override {
        // Only while the view waits: a dialog it opens does not take clicks for it.
        kit::InputTarget clicks(clickKeys);
        return ui::waitKeyWithHelp([](int variant) { ui::paintKeyHelp(ui::employeeKeyHelp(), variant); });
    }
    bool ownKey(kit::KeyWord k) override { return handle(k); }

    // A click on a row is the Up or Down keys that take the bar there; the wheel moves it by
    // a few rows, over the page's end as Down and Up do.
    static std::vector<kit::KeyWord> clickKeys(const kit::InputEvent& event) {
        const EmployeeViewState& v = viewState();
        const ui::ViewArea area = ui::viewArea();
        const kit::MouseEvent& m = event.mouse;
        if (v.lastShown < 0 || m.row < area.top || m.row > area.bottom || m.col < area.left || m.col > area.right) return {};
        if (event.isWheel()) {
            // The wheel and clicks become ordinary keys, so paging and the bar's limits are
            // handled by navigate alone.
            const kit::KeyWord step = m.action == kit::MouseEvent::Action::WheelDown ? key::Down : key::Up;
            return std::vector<kit::KeyWord>(static_cast<size_t>(kit::kWheelRows), step);
        }
        if (!event.isClick()) return {};
        const int32_t position = positionAt(m.row, m.col, v.lastShown, rows(), kit::screen().cols());
        // A click below the last employee of a short page has no position and gives no key.
        if (position < 0) return {};
        return kit::keysToMove(v.currentRow, rowOf(position));
    }

    // One key; false when the view is to be left.
    bool handle(kit::KeyWord k) {
        EmployeeViewState& v = viewState();
        if (k == key::Enter) {
            // The row is read again only after a written change. That also renews its noted key,
            // so the next command on the row compares with the new name and code.
            if (editEmployee(v.currentPosition, shownAt(v.currentPosition))) redrawCurrentRow(ui::colour(ui::role::Highlight));
        } else if (kit::charCode(k) == ' ' && !kit::isExtended(k)) {
            toggleTag();
        } else if (k == key::Alt('U')) {
            untagAll();
        } else if (k == key::Del) {
            if (v.tagMode) {
                if (deleteTagged()) afterTaggedChange();
            } else {
                deleteOne(v.currentPosition, shownAt(v.currentPosition));
            }
            // lastShown is -1 when the page was drawn without a single row; the bar then has
            // nothing to stand on, and the view is left.
            if (v.lastShown == -1) return false;
        } else if (k == key::Alt('R')) {
            if (v.tagMode) {
                if (restoreTagged()) afterTaggedChange();
            } else {
                restoreOne(v.currentPosition, shownAt(v.currentPosition), true);
            }
        } else if (k == key::Ins) {
            addEmployeesCommand(false);
        } else if (k == key::Alt('S')) {
            askDefaultSort();
        } else if (k == key::Alt('D')) {
            showTimes(v.currentPosition);
        } else if (k == key::Alt('P')) {
            actions_.printEmployeeList();
        } else if (k == key::Alt('T')) {
            ui::FileErrorWindow fileErrors;
            files::lockEmployeeFiles(fileErrors);
            ui::errorBox("Files have been locked.....Press <Esc>");
        } else if (k == key::Alt('Y')) {
            ui::FileErrorWindow fileErrors;
            files::unlockEmployeeFiles(fileErrors);
            ui::errorBox("Files have been unlocked...Press <Esc>");
        } else if (!navigate(k)) {
            ui::beep();
        }
        return true;
    }

    void toggleTag() {
        EmployeeViewState& v = viewState();
        v.tagMode = true;
        // Tags are found by position, so a second press on the same employee takes its tag off.
        // Removing the last one ends tag mode, and Del works on the current row again.
        auto it = std::find_if(v.tags.begin(), v.tags.end(), [&](const Tag& t) { return t.position == v.currentPosition; });
        if (it != v.tags.end()) {
            v.tags.erase(it);
            putMark(v.currentRow, kFrameLine, ui::role::Frame);
            if (v.tags.empty()) v.tagMode = false;
        } else {
            // The key shown is stored with the tag, so the employee that was tagged is known apart
            // from its position.
            v.tags.push_back({v.currentPosition, v.currentRow, shownAt(v.currentPosition)});
            putMark(v.currentRow, kTagMark, ui::role::Prompt);
        }
    }

    // After tagged employees were deleted or restored, the page shows their new state.
    void afterTaggedChange() {
        showPageOfLastShown();
        clearTagMarks();
    }

    void askDefaultSort() {
        ui::openDialog(ui::Dialog::Message, "Confirm");
        toWindowLine();
        const int answer = ui::ask("Perform default sort? (Y/N/Esc)", kit::KeySet{'Y', 'N', 27}, 2, ui::role::Prompt);
        ui::closeDialog();
        // Asked after closing the question, since the sort opens a window of its own under the
        // same dialog kind. N and Esc both leave the order as it is.
        if (answer == 'Y') sortEmployeesCommand(files::business().defaultSort);
    }

    // Moves the bar to a row of the page shown.
    void moveBar(int row, int32_t position) {
        EmployeeViewState& v = viewState();
        highlightCurrentRow(false);
        v.currentRow = row;
        v.currentPosition = position;
        highlightCurrentRow(true);
    }

    // A page that starts past the end of the file found nothing to read: another station
    // packed it meanwhile. The count is read again and the bar goes to the last employee.
    bool readPastTheEnd(int32_t start) {
        EmployeeViewState& v = viewState();
        // If a page was to start at 34 but the file now has 20 keys, drawPage read nothing and
        // lastShown stayed below 34.
        if (v.lastShown >= start) return false;
        // A value past any count, which rereadPage cuts down to the last employee.
        v.currentPosition = std::numeric_limits<int32_t>::max();
        rereadPage();
        return true;
    }

    // The marks stand in the screen's frame, not on the virtual pages, so those of the page just
    // left have to be replaced.
    void pageChanged() {
        if (viewState().tagMode) redrawTagMarks();
    }

    bool navigate(kit::KeyWord k) {
        EmployeeViewState& v = viewState();
        const int32_t n = employeeCount();
        const int r = rows();
        if (k == key::Up) {
            if (v.currentPosition <= 0) return true;
            if (v.currentRow != kFirstDataRow) {
                moveBar(v.currentRow - 1, v.currentPosition - 1);
            } else {
                // The page before is always full, so its last employee stands on the last data
                // row.
                v.currentRow = lastDataRow();
                --v.currentPosition;
                // lastShown / r is the number of the page shown, from 0: with 17 rows and
                // lastShown 20 it is 1, so the page before starts at (1 - 1) * 17 = 0.
                showPage((v.lastShown / r - 1) * r);
                pageChanged();
            }
        } else if (k == key::Down) {
            if (v.currentPosition != v.lastShown) {
                // The bar is not on the last row drawn, so one step down stays on this page;
                // otherwise the next page is read if the file goes on.
                moveBar(v.currentRow + 1, v.currentPosition + 1);
            } else if (v.lastShown != n - 1) {
                const int32_t start = v.lastShown + 1;
                v.currentRow = kFirstDataRow;
                ++v.currentPosition;
                showPage(start);
                if (readPastTheEnd(start)) return true;
                pageChanged();
            }
        } else if (k == key::PgUp) {
            // Fewer than r positions up to lastShown means the first page is shown.
            if (v.lastShown < r) return true;
            // The row stays the same because the page before is full: with 17 rows, position 20
            // becomes 3, both on the fourth row.
            v.currentPosition -= r;
            showPage((v.lastShown / r - 1) * r);
            pageChanged();
        } else if (k == key::PgDn) {
            if (v.lastShown == n - 1) return true;
            v.currentPosition += r;
            const int32_t start = v.lastShown + 1;
            // Drawn without showing it, because the bar may still have to move. With 21 employees
            // and 17 rows, position 10 becomes 27, past the last one, so it is set to 20 on the
            // fourth row before it is painted.
            drawPage(start);
            if (readPastTheEnd(start)) return true;
            if (v.currentPosition > v.lastShown) {
                v.currentPosition = v.lastShown;
                v.currentRow = kFirstDataRow + (v.lastShown - pageStartOf(v.lastShown, r));
            }
            ui::showPage(layoutPage(v.layout));
            highlightCurrentRow(true);
            pageChanged();
        } else if (k == key::Home) {
            if (v.currentPosition == 0) return true;
            // Above 0 another page than the first is shown and the first must be read; on the
            // first page moving the bar is enough.
            if (v.lastShown / r > 0) {
                v.currentRow = kFirstDataRow;
                v.currentPosition = 0;
                showPage(0);
                pageChanged();
            } else {
                moveBar(kFirstDataRow, 0);
            }
        } else if (k == key::End) {
            if (v.currentPosition == n - 1) return true;
            // The last page: 21 employees and 17 rows give pageStartOf(20, 17) = 17.
            const int32_t start = pageStartOf(n - 1, r);
            if (v.lastShown != n - 1) {
                highlightCurrentRow(false);
                drawPage(start);
                if (readPastTheEnd(start)) return true;
                ui::showPage(layoutPage(v.layout));
                pageChanged();
                // Taken from the lastShown that drawPage has just set, not from the count, so the
                // bar lands on a row that was really read.
                v.currentRow = kFirstDataRow + (v.lastShown - start);
                v.currentPosition = v.lastShown;
                highlightCurrentRow(true);
            } else {
                moveBar(kFirstDataRow + (v.lastShown - start), v.lastShown);
            }
        } else if (k == key::Left || k == key::Right) {
            const int wanted = v.layout + (k == key::Left ? -1 : 1);
            if (wanted < 1 || wanted > kLayouts) {
                ui::beep();
                return true;
            }
            // drawPage has filled the pages of all layouts, so switching reads no file; the bar is
            // not part of them and is painted again.
            v.layout = wanted;
            ui::showPage(layoutPage(v.layout));
            highlightCurrentRow(true);
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<ui::ViewScreen> makeEmployeeView(ui::ProgramActions& actions) { return std::make_unique<EmployeeView>(actions); }

}  // namespace employees
