/*
 * Finds employees by scanning the key file, lists the matches in a window and lets the user pick
 * one. A scan leaves key positions, not records, in the shared found list; row n of the window and
 * entry n - 1 of the list belong together, and that is how a pick becomes a key position. The
 * files are closed between the scan and the pick, so the chosen key is read again from its
 * position. That position has to be taken out of the list before the list is emptied.
 */
#include "employees/employee_search.h"

#include <string>

#include "base/text.h"
#include "employees/run_state.h"
#include "files/employee_file.h"
#include "platform/record_file.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "timeutil/personal_formats.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace employees {

namespace {
namespace key = kit::key;

constexpr std::string_view kFoundTitle = "Employees found by search";
constexpr std::string_view kFoundHeading = "Employee name             Address               Phone #    Code Pref Off";
constexpr std::string_view kNotFound = "  Employee not found....Press <Esc>";
constexpr std::string_view kTooMany = "    Too many matches......Press <Esc>";
// Used for the entry field and for the padded text drawn in its place, so both cover the same
// cells.
constexpr std::size_t kNamePatternLength = 30;
// The found rows start on window row 3; the pick bar covers 75 cells from screen column 3.
constexpr int kFirstFoundRow = 3;
constexpr int kBarColumn = 3;
constexpr int kBarWidth = 75;

// The screen row of found row i: the window's inside starts one row below its top frame.
int foundScreenRow(int match) { return ui::dialogWindow(ui::Dialog::Information).insideTop() + kFirstFoundRow - 1 + match - 1; }

// Changes colours only; the row's text stays. With an inside top of 5, match 1 lies on screen row
// 5 + 3 - 1 + 1 - 1 = 7, which is row 3 of the window.
void highlightFound(int match, uint8_t attr) { kit::screen().changeAttribute(kBarWidth, foundScreenRow(match), kBarColumn, attr); }

// Opens the key file alone for this one read, in the sharing mode the caller needs. It returns
// whatever key stands at the position now, which the scan that found the position no longer
// protects.
records::KeyRecord readKeyAt(int32_t position, uint8_t sharingMode) {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(false, true, sharingMode);
    records::KeyRecord chosen;
    files.readKey(chosen, true, position);
    files.close();
    return chosen;
}
}  // namespace

// Each criterion given overwrites the result of the one before: pattern "ANN" with code 12 finds
// the key with code 12 whatever its name. With no criterion given the result stays false, so an
// empty search finds nothing rather than everybody.
bool keyMatches(const records::KeyRecord& key, const SearchCriteria& criteria) {
    bool match = false;
    if (!criteria.namePattern.empty()) match = kit::upperCase(key.name).find(criteria.namePattern) != std::string::npos;
    if (criteria.code != 0) match = key.code == criteria.code;
    if (criteria.preference != -1) match = key.preference == criteria.preference;
    // Has to come last, so that it overrules whichever criterion matched.
    if (key.deleted != 0 && !criteria.includeDeleted) match = false;
    return match;
}

// Never below 1, so even a very low screen lists one match: 25 rows give 15, 11 rows give 1 and 10
// rows give 1 as well.
int matchLimit(int screenRows) { return screenRows - 10 > 0 ? screenRows - 10 : 1; }

Matches findMatches(std::span<const records::KeyRecord> keys, const SearchCriteria& criteria, std::size_t limit) {
    Matches matches;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keyMatches(keys[i], criteria)) continue;
        // Tested before storing, so tooMany means that one more match really turned up. With a
        // limit of 2, a third match sets it, while exactly two matches leave it false.
        if (matches.positions.size() >= limit) {
            matches.tooMany = true;
            break;
        }
        matches.positions.push_back(static_cast<int32_t>(i));
    }
    return matches;
}

// The list is handed out by reference: a new search or a clear changes it for every holder.
std::vector<int32_t>& foundList() { return runState().foundList; }

int search(const SearchCriteria& criteria) {
    std::vector<int32_t>& found = foundList();
    found.clear();
    const std::size_t limit = static_cast<std::size_t>(matchLimit(ui::session().screenRows()));
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    // Writing stays denied for the whole scan, so all positions collected belong to one state of
    // the key file.
    files.open(false, true, platform::kReadDenyWrite);
    const int32_t count = files.keyRecords();
    for (int32_t position = 0; position < count; ++position) {
        records::KeyRecord key;
        files.readKey(key, true, position);
        if (!keyMatches(key, criteria)) continue;
        if (found.size() >= limit) {
            ui::errorBox(kTooMany);
            break;
        }
        found.push_back(position);
        // The position has just been added, so the list's size is this match's row number, counted
        // from 1.
        showFoundRow(key.recordNumber, static_cast<int>(found.size()), key.deleted != 0);
    }
    files.close();
    return static_cast<int>(found.size());
}

void showFoundRow(int32_t recordNumber, int matchNumber, bool deleted) {
    records::EmployeeRecord employee;
    {
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles files(fileErrors);
        // Opens TERVA.EMP only; during a search the key file is already held open by the scan that
        // calls this.
        files.open(true, false, platform::kReadDenyWrite);
        // A key whose record number lies past TERVA.EMP shows an empty row rather than stopping
        // the search on a short read.
        if (recordNumber >= 0 && recordNumber < files.employeeRecords()) files.readEmployee(employee, true, recordNumber);
        files.close();
    }
    if (!ui::dialogOnScreen(ui::Dialog::Information)) {
        ui::openDialog(ui::Dialog::Information, kFoundTitle);
        ui::writeInWindow(kFoundHeading, 1, 2, ui::colour(ui::role::Prompt));
    }
    // The heading is on window row 1 and row 2 stays free, so match 1 goes to row 3. This must
    // agree with kFirstFoundRow, from which the pick bar is placed.
    const int row = matchNumber + 2;
    const uint8_t attr = ui::colour(ui::role::Text);
    kit::Window& window = ui::dialogWindow(ui::Dialog::Information);
    window.clearRow(row);
    window.write(employee.fullName, row, 1, attr);
    window.write(employee.address1, row, 25, attr);
    window.write(timeutil::formatPhone(employee.phone), row, 47, attr);
    // The word starts in the code column and runs over the cells of the preference and the days
    // off, so those are not written for a deleted key.
    if (deleted) {
        window.write("Deleted.....", row, 63, attr);
    } else {
        window.write(std::to_string(employee.employeeCode), row, 63, attr);
        window.write(std::to_string(employee.preferenceCode), row, 67, attr);
        window.write(employee.daysOff, row, 69, attr);
    }
}

int pickFound(int count) {
    ui::HelpTopicScope topic(ui::topic::FoundEmployees);
    int chosen = kPickEscaped;
    // Without rows or without the window no key is waited for, and the answer is kPickEscaped.
    if (count > 0 && ui::dialogOnScreen(ui::Dialog::Information)) {
        int current = 1;
        highlightFound(current, ui::colour(ui::role::Highlight));
        for (;;) {
            const kit::KeyWord k = kit::readKey();
            // Stays equal to current for a key without effect, such as Up on the first row, and
            // then nothing is repainted.
            int next = current;
            if (k == key::Up && current > 1) next = current - 1;
            else if (k == key::Down && current < count) next = current + 1;
            else if (k == key::Home) next = 1;
            else if (k == key::End) next = count;
            else if (k == key::Enter) {
                chosen = current;
                break;
            } else if (k == key::Esc) {
                break;
            }
            if (next != current) {
                highlightFound(current, ui::colour(ui::role::Text));
                current = next;
                highlightFound(current, ui::colour(ui::role::Highlight));
            }
        }
    }
    if (ui::dialogOnScreen(ui::Dialog::Information)) ui::closeDialog();
    return chosen;
}

namespace {
// The starting values 0 and -1 are the ones searchForEmployee takes as not given, so a form
// accepted untouched starts no search.
struct SearchForm {
    std::string name;
    double code = 0;
    double preference = -1;
};

// The cells of the values must be those searchField gives for editing: row 2 column 20, row 3
// column 11 and row 4 column 10.
void drawSearchForm(const SearchForm& form) {
    kit::Window& window = ui::dialogWindow(ui::Dialog::Form);
    window.clear();
    ui::writeInWindow("Employee name:  ", 2, 2, ui::colour(ui::role::Prompt));
    ui::writeInWindow("Code#: ", 3, 2, ui::colour(ui::role::Prompt));
    ui::writeInWindow("Pref: ", 4, 2, ui::colour(ui::role::Prompt));
    ui::writeInWindow(kit::padRight(form.name, kNamePatternLength), 2, 20, ui::colour(ui::role::Text));
    ui::writeInWindow(kit::padRight(std::to_string(static_cast<int>(form.code)), 3), 3, 11, ui::colour(ui::role::Text));
    ui::writeInWindow(kit::padRight(std::to_string(static_cast<int>(form.preference)), 3), 4, 10, ui::colour(ui::role::Text));
}

ui::EntryField searchField(int number) {
    ui::EntryField field;
    field.editAttr = ui::colour(ui::role::Highlight);
    field.normalAttr = ui::colour(ui::role::Text);
    switch (number) {
        case 1:
            field.type = ui::FieldType::Text;
            field.row = 2, field.col = 20, field.length = static_cast<int>(kNamePatternLength);
            break;
        case 2:
            field.type = ui::FieldType::Whole;
            field.row = 3, field.col = 11, field.length = 3, field.min = 0, field.max = records::kHighestEmployeeCode;
            break;
        default:
            field.type = ui::FieldType::Whole;
            // The range starts at -1 because that stands for no preference given; 0 is a
            // preference that can be searched for.
            field.row = 4, field.col = 10, field.length = 3, field.min = -1, field.max = 999;
            break;
    }
    return field;
}

// The three fields as one form; false after Esc.
bool askCriteria(SearchForm& form) {
    ui::EntrySwitchesScope switches(false, true);
    ui::EntryKeyLine keyLine;
    drawSearchForm(form);
    ui::FieldNavigation navigation;
    navigation.fieldCount = 3;
    while (navigation.running()) {
        const int number = navigation.current;
        const ui::EntryField field = searchField(number);
        // Field 1 edits the name as text, the other two edit numbers, all directly in the form; a
        // redraw then shows the values as the form holds them.
        const bool moved = number == 1 ? ui::editField(navigation, field, form.name)
                                       : ui::editField(navigation, field, number == 2 ? form.code : form.preference);
        if (moved) drawSearchForm(form);
    }
    return navigation.accepted();
}
}  // namespace

std::optional<ChosenKey> searchForEmployee(SearchPurpose purpose) {
    ui::HelpTopicScope topic(ui::topic::EmployeeSearching);
    ui::openDialog(ui::Dialog::Form, "Search for employee");
    SearchForm form;
    const bool asked = askCriteria(form);
    // Closed before the answer is looked at, so Esc and acceptance both leave no form on the
    // screen.
    ui::closeDialog();
    if (!asked) return std::nullopt;

    SearchCriteria criteria;
    criteria.namePattern = kit::upperCase(form.name);
    criteria.code = static_cast<int16_t>(form.code);
    criteria.preference = static_cast<int16_t>(form.preference);
    criteria.includeDeleted = purpose != SearchPurpose::ChooseOnly;
    // Nothing was asked for. Leaving here spares the scan and its "not found" message, which would
    // be the result otherwise.
    if (criteria.namePattern.empty() && criteria.code == 0 && criteria.preference == -1) return std::nullopt;

    std::optional<ChosenKey> chosen;
    const int count = search(criteria);
    if (count == 0) {
        ui::errorBox(kNotFound);
    } else {
        const int pick = pickFound(count);
        if (pick != kPickEscaped) {
            // Rows count from 1 and list entries from 0: picking row 3 takes entry 2.
            const int32_t position = foundList()[static_cast<std::size_t>(pick - 1)];
            chosen = ChosenKey{readKeyAt(position, platform::kReadDenyWrite), position};
        }
    }
    // Only now, since the position has been copied into the result above.
    foundList().clear();
    return chosen;
}

NamePick pickEmployeeByName(std::string_view pattern, records::EmployeeRecord& employee) {
    SearchCriteria criteria;
    criteria.namePattern = kit::upperCase(pattern);
    const int count = search(criteria);
    // An empty pattern counts as no criterion, so it matches no key and ends here too.
    if (count == 0) {
        ui::errorBox(kNotFound);
        return NamePick::NotFound;
    }
    const int pick = pickFound(count);
    if (pick == kPickEscaped) {
        foundList().clear();
        return NamePick::Escaped;
    }
    const records::KeyRecord chosen = readKeyAt(foundList()[static_cast<std::size_t>(pick - 1)], platform::kReadDenyNone);
    foundList().clear();
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, false, platform::kReadDenyNone);
    // Record numbers start at 0: with 40 records in the file, 39 is the last one read and 40 takes
    // the other branch.
    if (chosen.recordNumber >= 0 && chosen.recordNumber < files.employeeRecords()) {
        files.readEmployee(employee, true, chosen.recordNumber);
    } else {
        // A key pointing past TERVA.EMP: what the key knows stands in for the missing record.
        employee = records::newEmployeeRecord();
        employee.fullName = chosen.name;
        employee.employeeCode = chosen.code;
        employee.preferenceCode = chosen.preference;
        employee.recordNumber = chosen.recordNumber;
    }
    files.close();
    return NamePick::Picked;
}

}  // namespace employees
