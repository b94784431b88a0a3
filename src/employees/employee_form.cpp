/*
 * Runs the screens for adding and editing an employee, and holds the rules that turn typed text
 * into record fields, day blocks, totals and codes. addEmployees and editEmployee open the dialog
 * and call runEntryForm, which edits a copy of the record and opens editDayTimes for each day
 * asked for. Once the form is accepted, the full name and day totals are computed and the record
 * is written. No file is held open by editEmployee while the form waits, so the key is compared
 * again with the write. Fields are numbered from 1, and that number is also the screen row and the
 * position in kFields.
 */
#include "employees/employee_form.h"

#include "employees/employee_view.h"

#include <cstdlib>

#include "base/text.h"
#include "files/business_file.h"
#include "files/employee_file.h"
#include "terminal/keys.h"
#include "timeutil/days.h"
#include "timeutil/durations.h"
#include "timeutil/personal_formats.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "widgets/prompts.h"
#include "widgets/window.h"

namespace employees {

namespace {

// Text is stored as typed apart from trailing blanks, Upper is also put in capitals, and Number is
// parsed and checked against min and max.
enum class Kind : uint8_t { Text, Upper, Number };

// One row of the form. length is both the width of the entry field and the most characters that
// are stored; min and max matter for Number alone.
struct FieldSpec {
    const char* label;
    int length;
    Kind kind;
    int min = 0, max = 0;
};

// Labels start in column 1. The usual ones are 12 characters long, so values start at 14 after a
// blank column; the label for the days is 24 long, so its value starts right after it at 25.
constexpr int kValueColumn = 14;
constexpr int kDaysColumn = 25;

// The order is the field numbering. textFieldOf, shownFieldText, shownWidth and kCodeField use the
// same numbers, so moving or inserting a row means changing them too. Rows 15 and 16 have no place
// in the record: one takes day letters, the other is a reminder.
const FieldSpec kFields[kFormFields] = {
    {"First name: ", static_cast<int>(records::kFirstNameCapacity), Kind::Text},
    {"Middle IN : ", static_cast<int>(records::kMiddleInitialCapacity), Kind::Upper},
    {"Last name : ", static_cast<int>(records::kLastNameCapacity), Kind::Text},
    {"Address 1 : ", static_cast<int>(records::kAddressCapacity), Kind::Text},
    {"Address 2 : ", static_cast<int>(records::kAddressCapacity), Kind::Text},
    {"City      : ", static_cast<int>(records::kCityCapacity), Kind::Text},
    {"State     : ", static_cast<int>(records::kStateCapacity), Kind::Upper},
    {"Zip code  : ", static_cast<int>(records::kZipCodeCapacity), Kind::Text},
    {"Phone #   : ", static_cast<int>(records::kPhoneCapacity), Kind::Text},
    {"D.O.B.    : ", static_cast<int>(records::kDateOfBirthCapacity), Kind::Text},
    {"Tax Id    : ", static_cast<int>(records::kTaxIdCapacity), Kind::Text},
    {"Soc Sec # : ", static_cast<int>(records::kSocialSecurityCapacity), Kind::Text},
    {"Code #    : ", 3, Kind::Number, records::kLowestEmployeeCode, records::kHighestEmployeeCode},
    {"Prefer #  : ", 1, Kind::Number, 0, 9},
    {"Days to edit times for: ", 7, Kind::Upper},
    {"(Remember \"A\" indicates All days) ", 0, Kind::Text},
    {"Days off  : ", static_cast<int>(records::kDaysOffCapacity), Kind::Upper},
};

const FieldSpec& specOf(int field) { return kFields[static_cast<std::size_t>(field - 1)]; }

// Answers null for the two number fields, the days field and the reminder row. The pointer leads
// into r, so it must not outlive that record.
std::string* textFieldOf(int field, records::EmployeeRecord& r) {
    switch (field) {
        case 1: return &r.firstName;
        case 2: return &r.middleInitial;
        case 3: return &r.lastName;
        case 4: return &r.address1;
        case 5: return &r.address2;
        case 6: return &r.city;
        case 7: return &r.state;
        case 8: return &r.zipCode;
        case 9: return &r.phone;
        case 10: return &r.dateOfBirth;
        case 11: return &r.taxId;
        case 12: return &r.socialSecurity;
        case 17: return &r.daysOff;
        default: return nullptr;
    }
}

}  // namespace

std::vector<std::string> employeeFormTexts(const records::EmployeeRecord& record) {
    // textFieldOf needs a record it may change, hence the copy.
    records::EmployeeRecord copy = record;
    std::vector<std::string> texts(kFormFields);
    for (int field = 1; field <= kFormFields; ++field)
        if (std::string* text = textFieldOf(field, copy)) texts[static_cast<std::size_t>(field - 1)] = *text;
    // Index 12 is field 13, the code, and index 13 is field 14, the preference. The texts of
    // fields 15 and 16 stay empty.
    texts[12] = std::to_string(record.employeeCode);
    texts[13] = std::to_string(record.preferenceCode);
    return texts;
}

// Formatting is for display alone. The form keeps the plain text beside it and edits that, so
// formatted characters do not get into the record.
std::string shownFieldText(int field, const std::string& text) {
    switch (field) {
        case 9: return timeutil::formatPhone(text);
        case 10: return timeutil::formatBirthDate(text);
        case 12: return timeutil::formatSocialSecurity(text);
        default: return text;
    }
}

// Null means the text was accepted or the field stores nothing; otherwise the answer is the
// message to show, and the record is unchanged.
const char* readEmployeeField(int field, const std::string& text, records::EmployeeRecord& record) {
    if (field < 1 || field > kFormFields || field == kDaysField || field == kRemindRow) return nullptr;
    const FieldSpec& format = specOf(field);
    if (format.kind == Kind::Number) {
        // The range is checked before the value is narrowed to int16_t or uint8_t, so the casts
        // below cannot overflow.
        double value = 0;
        if (!kit::parseNumberText(text, false, value) || value < format.min || value > format.max)
            return "Invalid number entered!....Press <Esc>";
        if (field == 13) record.employeeCode = static_cast<int16_t>(value);
        else record.preferenceCode = static_cast<uint8_t>(value);
        return nullptr;
    }
    // Trailing blanks go first, then the text is cut to the field's length. The checks that follow
    // see the value exactly as it will be stored.
    std::string value = kit::trimRight(text).substr(0, static_cast<std::size_t>(format.length));
    if (format.kind == Kind::Upper) value = kit::upperCase(value);
    if (field == kDaysOffField && !timeutil::isValidDaySet(value)) return "Invalid days entered!.....Press <Esc>";
    *textFieldOf(field, record) = value;
    return nullptr;
}

// Days come in the order typed and repeats are kept: a letter typed twice opens the day editor
// twice. "A" adds every day, and letters that name no day are skipped.
std::vector<int> daysToEdit(const std::string& letters) {
    std::vector<int> days;
    for (char letter : kit::upperCase(letters)) {
        if (letter == 'A') {
            for (int day = 1; day <= records::kEmployeeDays; ++day) days.push_back(day);
        } else if (const int day = timeutil::dayOfLetter(letter); day != 0) {
            days.push_back(day);
        }
    }
    return days;
}

// Brings a typed time to its stored form. "ANY" anywhere in the text, in either case, gives kAny,
// and both kNone and a time that formats as kOff give kNone. The caller takes an empty answer as
// an invalid time.
std::string readBlockTime(const std::string& typed) {
    if (kit::upperCase(typed).find("ANY") != std::string::npos) return std::string(timeutil::kAny);
    if (typed == timeutil::kNone) return std::string(timeutil::kNone);
    const std::string time = timeutil::formatTime(timeutil::parseTime(typed));
    if (time == timeutil::kOff) return std::string(timeutil::kNone);
    return time;
}

// Settles the blocks of a day once its editor is left. A block marked in all is copied to each
// day, into the first block there whose used is 0; a day with no free block is left as it is. So a
// day with block 1 used and block 2 free gets the copy in block 2.
void applyDayEdit(records::EmployeeRecord& record, int day, const std::array<bool, records::kBlocksPerDay>& all) {
    for (int j = 1; j <= records::kBlocksPerDay; ++j) records::makeAnyWholeDay(record.block(day, j));
    for (int j = 1; j <= records::kBlocksPerDay; ++j) {
        if (all[static_cast<std::size_t>(j - 1)]) {
            const records::TimeBlock copy = record.block(day, j);
            for (int d = 1; d <= records::kEmployeeDays; ++d) {
                for (int b = 1; b <= records::kBlocksPerDay; ++b) {
                    records::TimeBlock& target = record.block(d, b);
                    if (target.used != 0) continue;
                    target = copy;
                    target.used = 1;
                    break;
                }
            }
        } else {
            records::TimeBlock& block = record.block(day, j);
            // A block counts as used when both its halves hold something other than off.
            block.used = block.start != timeutil::kNone && block.end != timeutil::kNone ? 1 : 0;
        }
    }
}

// Adds up each day's blocks from the first until one is not used. A block with Any in either half
// makes the total kWholeDay whatever was added before, and ends the count for that day.
void computeDayTotals(records::EmployeeRecord& record) {
    for (int day = 1; day <= records::kEmployeeDays; ++day) {
        int32_t total = 0;
        for (int b = 1; b <= records::kBlocksPerDay && record.block(day, b).used == 1; ++b) {
            const records::TimeBlock& block = record.block(day, b);
            if (block.start == timeutil::kAny || block.end == timeutil::kAny) {
                total = kWholeDay;
                break;
            }
            const int32_t seconds = timeutil::durationSeconds(block.start, block.end);
            // A negative duration adds nothing to the total.
            if (seconds >= 0) total = timeutil::addToDayTotal(total, seconds);
        }
        record.dayTotal(day) = total;
    }
}

// Proposes the number after the record count, stepping down by 998 while it is too high. A count
// of 1200 gives 1201, which is beyond a three-digit code, and then 203.
int16_t suggestedEmployeeCode(int32_t employeeRecordCount) {
    int32_t code = employeeRecordCount + 1;
    if (code < 1) code = 1;
    while (code > records::kHighestEmployeeCode) code -= 998;
    return static_cast<int16_t>(code);
}

// Searches upwards from the first proposal and wraps from the highest code to the lowest. With 12
// proposed and 12 and 13 in use, the answer is 14. When every code is taken it comes back to the
// first one, which the form then refuses as in use.
int16_t suggestedEmployeeCode(int32_t employeeRecordCount, const files::EmployeeCodesInUse& inUse) {
    const int16_t first = suggestedEmployeeCode(employeeRecordCount);
    int16_t code = first;
    do {
        if (!inUse[static_cast<std::size_t>(code)]) return code;
        code = code == records::kHighestEmployeeCode ? records::kLowestEmployeeCode : static_cast<int16_t>(code + 1);
    } while (code != first);
    return first;
}

// ownCode lets an employee keep the code it already has; a new employee passes 0. Codes out of
// range are passed over here because readEmployeeField refuses them, and because they must not be
// used as an index into inUse.
const char* employeeCodeProblem(int16_t code, int16_t ownCode, const files::EmployeeCodesInUse& inUse) {
    if (code == ownCode || code < records::kLowestEmployeeCode || code > records::kHighestEmployeeCode) return nullptr;
    return inUse[static_cast<std::size_t>(code)] ? "Code is already in use.....Press <Esc>" : nullptr;
}

// ---- The screens ------------------------------------------------------------------------

namespace {

int valueColumn(int field) { return field == kDaysField ? kDaysColumn : kValueColumn; }

// Formatted values are wider than their fields: what is shown is cleared this wide first.
int shownWidth(int field) {
    switch (field) {
        case 9: return 18;
        case 10: return 17;
        case 12: return 18;
        default: return specOf(field).length;
    }
}

ui::EntryField entryOf(int field) {
    const FieldSpec& format = specOf(field);
    ui::EntryField entry;
    entry.type = format.kind == Kind::Number ? ui::FieldType::Whole : ui::FieldType::Text;
    entry.row = field;
    entry.col = valueColumn(field);
    entry.length = format.length;
    entry.editAttr = ui::colour(ui::role::Highlight);
    entry.normalAttr = ui::colour(ui::role::Text);
    entry.min = format.min;
    entry.max = format.max;
    return entry;
}

void drawValue(int field, const std::string& text) {
    // The reminder row is a label without a value.
    if (field == kRemindRow) return;
    // Blanks the full shown width first, or a shorter value would leave the end of the old one on
    // the screen.
    ui::writeInWindow(std::string(static_cast<std::size_t>(shownWidth(field)), ' '), field, valueColumn(field),
                      ui::colour(ui::role::Text));
    ui::writeInWindow(shownFieldText(field, text), field, valueColumn(field), ui::colour(ui::role::Text));
}

void drawForm(const std::vector<std::string>& texts) {
    if (kit::Window* top = kit::topWindow()) top->clear();
    for (int field = 1; field <= kFormFields; ++field) {
        ui::writeInWindow(specOf(field).label, field, 1, ui::colour(ui::role::Prompt));
        drawValue(field, texts[static_cast<std::size_t>(field - 1)]);
    }
}

bool leftWithEnterOrF10(kit::KeyWord key) { return key == kit::key::Enter || key == kit::key::F(10); }

}  // namespace

namespace {

constexpr int kCodeField = 13;

// The code as the key file holds codes now, another station's additions included.
bool codeRefused(int16_t code, int16_t ownCode) {
    // Reads the codes afresh on each call and shows the message itself, so the callers just have
    // to put the cursor back.
    ui::FileErrorWindow fileErrors;
    const char* message = employeeCodeProblem(code, ownCode, files::employeeCodesInUse(fileErrors));
    if (message) ui::errorBox(message);
    return message != nullptr;
}

}  // namespace

// Works on two copies: texts holds what is typed, edited holds what has passed the checks. record
// is assigned at the very end, so Escape also discards day times changed through field 15.
bool runEntryForm(records::EmployeeRecord& record, int16_t ownCode) {
    ui::EntryKeyLine keyLine;
    std::vector<std::string> texts = employeeFormTexts(record);
    drawForm(texts);
    records::EmployeeRecord edited = record;
    ui::FieldNavigation navigation;
    navigation.fieldCount = kFormFields;
    std::string days;  // field 15, empty each time it is offered
    for (;;) {
        // Escape ends the form without checking the code. Leaving the code field with F10 is
        // checked here and not at the foot of the loop, so the message does not come twice.
        if (!navigation.running()) {
            // F10, from whichever field: the key file may have changed since the code was left.
            if (navigation.escaped || !codeRefused(edited.employeeCode, ownCode)) break;
            navigation.current = kCodeField;
        }
        // The reminder row takes no input, so the cursor goes on to the days field. Moving down
        // from the days field is handled further on, where the row is skipped to Days off.
        if (navigation.current == kRemindRow) navigation.current = kDaysField;
        const int field = navigation.current;
        std::string& text = field == kDaysField ? days : texts[static_cast<std::size_t>(field - 1)];
        bool moved = false;
        if (specOf(field).kind == Kind::Number) {
            // Number fields are edited as a double and put back as whole-number text; empty text
            // becomes 0.
            double value = std::atof(text.c_str());
            moved = ui::editField(navigation, entryOf(field), value);
            text = std::to_string(static_cast<int>(value));
        } else {
            // These three are shown formatted, wider than the entry field, so the formatted value
            // is blanked before the plain text is edited.
            if (field == 9 || field == 10 || field == 12)
                ui::writeInWindow(std::string(static_cast<std::size_t>(shownWidth(field)), ' '), field, kValueColumn,
                                  ui::colour(ui::role::Text));
            moved = ui::editField(navigation, entryOf(field), text);
            if (specOf(field).kind == Kind::Upper) text = kit::upperCase(text);
        }
        if (moved) {
            // The form is drawn anew and the loop goes round again, before the text is checked or
            // stored.
            drawForm(texts);
            continue;
        }
        drawValue(field, text);
        if (navigation.escaped) break;

        if (field == kDaysField) {
            // Letters are taken when the field is left with Enter or F10. Any other way out drops
            // them and opens no day editor.
            const bool takeLetters = leftWithEnterOrF10(navigation.lastKey) && !kit::trim(days).empty();
            if (takeLetters) {
                // The result is not needed: Escape in one day's editor undoes that day alone, and
                // the next day still opens.
                for (int day : daysToEdit(days)) editDayTimes(edited, day);
                days.clear();
                drawValue(kDaysField, days);
                navigation.current = kDaysField;  // offered again, empty
            } else {
                days.clear();
                drawValue(kDaysField, days);
                if (navigation.current == kRemindRow) navigation.current = kDaysOffField;
            }
            continue;
        }
        // A refused value brings the cursor back to its field even after F10, since setting
        // current replaces the wish to leave.
        if (const char* message = readEmployeeField(field, text, edited)) {
            ui::errorBox(message);
            navigation.current = field;
            continue;
        }
        // Leaving the code field checks it, as the other fields are checked.
        if (field == kCodeField && !navigation.accepted() && codeRefused(edited.employeeCode, ownCode))
            navigation.current = kCodeField;
    }
    if (navigation.escaped) return false;
    record = edited;
    return true;
}

namespace {

constexpr int kStartColumn = 9;
constexpr int kEndColumn = 21;
constexpr int kAllColumn = 34;

// Each block has three fields, start, end and All, on its own row. Field 5 gives row 2 * ((5 + 2)
// / 3) = 4 and, as 5 % 3 is 2, the end column: the end of block 2.
ui::EntryField dayFieldOf(int f) {
    const int row = 2 * ((f + 2) / 3);
    ui::EntryField entry;
    entry.row = row;
    entry.col = f % 3 == 1 ? kStartColumn : f % 3 == 2 ? kEndColumn : kAllColumn;
    entry.length = f % 3 == 0 ? 1 : 6;
    entry.editAttr = ui::colour(ui::role::Highlight);
    entry.normalAttr = ui::colour(ui::role::Text);
    return entry;
}

// storedForm shows the times as the record holds them, the form in which they are edited;
// otherwise they follow the business's display mode. Rows and columns must agree with dayFieldOf.
void drawDayEditor(const records::EmployeeRecord& record, int day, const std::array<bool, records::kBlocksPerDay>& all,
                   bool storedForm) {
    if (kit::Window* top = kit::topWindow()) top->clear();
    const uint8_t mode = files::business().timeDisplayMode;
    for (int i = 1; i <= records::kBlocksPerDay; ++i) {
        const records::TimeBlock& block = record.block(day, i);
        ui::writeInWindow("Start:", 2 * i, 2, ui::colour(ui::role::Prompt));
        ui::writeInWindow("End:", 2 * i, 16, ui::colour(ui::role::Prompt));
        ui::writeInWindow("All:", 2 * i, 29, ui::colour(ui::role::Prompt));
        ui::writeInWindow(storedForm ? block.start : timeutil::displayTime(block.start, mode), 2 * i, kStartColumn,
                          ui::colour(ui::role::Text));
        ui::writeInWindow(storedForm ? block.end : timeutil::displayTime(block.end, mode), 2 * i, kEndColumn,
                          ui::colour(ui::role::Text));
        ui::writeInWindow(all[static_cast<std::size_t>(i - 1)] ? "Y" : "N", 2 * i, kAllColumn, ui::colour(ui::role::Text));
    }
}

}  // namespace

bool editDayTimes(records::EmployeeRecord& record, int day) {
    // Typed times go straight into record, so the whole record is kept for Escape.
    const records::EmployeeRecord undo = record;
    ui::openDialog(ui::Dialog::Preference, std::string("Editing: ") + timeutil::dayLetter(day));
    std::array<bool, records::kBlocksPerDay> all{};
    drawDayEditor(record, day, all, true);
    constexpr int kFields = 3 * records::kBlocksPerDay;
    ui::FieldNavigation navigation;
    navigation.fieldCount = kFields;
    std::array<std::string, kFields> texts;
    for (int f = 1; f <= kFields; ++f) {
        const records::TimeBlock& block = record.block(day, (f + 2) / 3);
        // The All fields start at N each time the editor opens, matching the cleared array all.
        texts[static_cast<std::size_t>(f - 1)] = f % 3 == 1 ? block.start : f % 3 == 2 ? block.end : "N";
    }
    while (navigation.running()) {
        const int f = navigation.current;
        std::string& text = texts[static_cast<std::size_t>(f - 1)];
        if (ui::editField(navigation, dayFieldOf(f), text)) {
            drawDayEditor(record, day, all, false);
            continue;
        }
        const ui::EntryField entry = dayFieldOf(f);
        records::TimeBlock& block = record.block(day, (f + 2) / 3);
        if (f % 3 == 0) {
            if (navigation.escaped) break;
            // An empty field becomes a blank, which is refused below like any letter other than Y
            // or N.
            const char letter = text.empty() ? ' ' : kit::upperCaseChar(text[0]);
            text = std::string(1, letter);
            ui::writeInWindow(text, entry.row, kAllColumn, ui::colour(ui::role::Text));
            if (letter != 'Y' && letter != 'N') {
                navigation.current = f;
                continue;
            }
            // Three fields to a block: field 6 gives (6 - 1) / 3 = 1, the entry of block 2.
            all[static_cast<std::size_t>((f - 1) / 3)] = letter == 'Y';
            continue;
        }
        if (navigation.escaped) break;
        const std::string time = readBlockTime(text);
        if (time.empty()) {
            ui::errorBox("Invalid time entered!....Press <Esc>");
            navigation.current = f;
            continue;
        }
        text = time;
        // Both are references into the block, so assigning to them changes the record at once.
        std::string& typedHalf = f % 3 == 1 ? block.start : block.end;
        std::string& otherHalf = f % 3 == 1 ? block.end : block.start;
        typedHalf = time;
        // Any is the whole day, so it fills the block; off in one half of such a block clears it.
        const bool otherFollows = time == timeutil::kAny || (time == timeutil::kNone && otherHalf == timeutil::kAny);
        if (otherFollows) otherHalf = time;
        const int otherField = f % 3 == 1 ? f + 1 : f - 1;
        // The other field's text must follow too, or its old time would be read back into the
        // block when the cursor passes through it.
        if (otherFollows) texts[static_cast<std::size_t>(otherField - 1)] = time;
        // Both halves are redrawn, since a typed Any or off may have changed the other one.
        for (const int shown : {f, otherField}) {
            const ui::EntryField field = dayFieldOf(shown);
            ui::writeInWindow(std::string(6, ' '), field.row, field.col, ui::colour(ui::role::Text));
            ui::writeInWindow(timeutil::displayTime(texts[static_cast<std::size_t>(shown - 1)], files::business().timeDisplayMode),
                              field.row, field.col, ui::colour(ui::role::Text));
        }
    }
    if (navigation.escaped) {
        record = undo;
        ui::closeDialog();
        return false;
    }
    // Done after all fields are left, so that the copies to other days carry the final times.
    applyDayEdit(record, day, all);
    ui::closeDialog();
    return true;
}

// Adds one employee, or with several one after another until the form is left with Escape. Answers
// how many were added; Escape does not take back those already written.
int addEmployees(bool several) {
    ui::openDialog(ui::Dialog::List, "Add an employee");
    int added = 0;
    for (;;) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        ui::FileErrorWindow fileErrors;
        // The codes in use are read again for each new employee, so a code given out in the
        // previous round is not proposed again.
        employee.employeeCode = suggestedEmployeeCode(files::employeeRecordCount(), files::employeeCodesInUse(fileErrors));
        bool accepted = false;
        {
            ui::HelpTopicScope topic(ui::topic::EditingEmployee);
            accepted = runEntryForm(employee, 0);
        }
        if (!accepted) break;
        // The name and the totals are derived from the entered fields, so they are computed after
        // the form and before the write.
        employee.fullName = files::buildFullName(employee);
        computeDayTotals(employee);
        files::appendEmployee(employee, fileErrors);
        employeesWritten();
        ++added;
        if (!several) break;
    }
    ui::closeDialog();
    if (added > 0) {
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles files(fileErrors);
        files.open(true, false, platform::kReadDenyNone);
        // Brings the shared record count in line with the file, as the code proposals start from
        // it.
        files::employeeRecordCount() = files.employeeRecords();
        files.close();
    }
    return added;
}

// Answers true when the edited employee was written. Without shown, the position alone decides
// which employee is opened.
bool editEmployee(int32_t keyPosition, const std::optional<files::ShownKey>& shown) {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyWrite);
    records::KeyRecord key;
    // The range is checked before the read, because the file may have become shorter or been
    // reordered since the row was shown.
    bool still = keyPosition >= 0 && keyPosition < files.keyRecords();
    if (still) {
        files.readKey(key, true, keyPosition);
        still = !shown || shown->matches(key);
    }
    if (!still) {
        files.close();
        employeeFileChangedElsewhere();
        return false;
    }
    if (key.deleted != 0) {
        files.close();
        ui::errorBox("Cannot edit deleted employee..Press <Esc>");
        return false;
    }
    ui::openDialog(ui::Dialog::List, "Edit employee");
    records::EmployeeRecord employee;
    files.readEmployee(employee, true, key.recordNumber);
    // Closed before the form opens, so other stations are not held up while the user types. The
    // price is that the key has to be checked again with the write.
    files.close();
    bool accepted = false;
    {
        ui::HelpTopicScope topic(ui::topic::EditingEmployee);
        // The present code is passed as its own, so leaving it unchanged is not refused as already
        // in use.
        accepted = runEntryForm(employee, employee.employeeCode);
    }
    ui::closeDialog();
    if (!accepted) return false;
    employee.fullName = files::buildFullName(employee);
    computeDayTotals(employee);
    // Another station may have reordered the file while the form was open.
    if (!files::rewriteEmployee(employee, key, keyPosition, fileErrors)) {
        employeeFileChangedElsewhere();
        return false;
    }
    employeesWritten();
    return true;
}

}  // namespace employees
