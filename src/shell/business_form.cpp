/*
 * Shows the settings of the business record as a form of texts and turns the texts back into a
 * record. businessFormTexts makes one text for each field, drawForm and drawField show them,
 * ui::editField changes them in place, and readField checks one text and stores its value.
 * changeBusinessData runs the loop around these, and has readBusinessForm read the whole form
 * before anything is saved. Fields are numbered from 1, the vector of texts from 0. The order of
 * kSettings, of businessFormTexts and of the cases in readField must stay the same, with the
 * colours last.
 */
#include "shell/business_form.h"

#include <array>
#include <cstdio>

#include "files/business_file.h"
#include "terminal/display_options.h"
#include "timeutil/dates.h"
#include "ui/business_display.h"
#include "ui/file_error_handler.h"
#include "widgets/prompts.h"
#include "base/text.h"
#include "widgets/window.h"
#include "timeutil/days.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace shell {

namespace {


enum class Kind : uint8_t { Text, Time, DaySet, YesNo, Number, DatePicture, Drive, Colour };

// Where a field stands and what it takes. The input starts right behind the label: "Opening time:
// " is 14 characters from column 2, so its six characters begin at column 16.
struct FieldSpec {
    const char* label;
    int row, col;  // of the label, inside the window; the field follows it
    int length;
    int shown;     // 0: as long as the field
    Kind kind;
    // Both bounds are included. readSetting uses them for the number fields; the other fields
    // leave them at 0.
    int min = 0, max = 0;
};

constexpr int kColourRows = 10;  // roles 1 to 8 from this row, 9 to 16 beside them
// As wide as " Sample ", so that blanks of this width wipe out the whole sample.
constexpr int kSampleWidth = 8;

// Indexed by role minus 1. A name should stay within the 14 characters that colourLabel pads to,
// or its field moves out of line with the others.
const char* const kRoleNames[records::kColourRoleCount] = {
    "Window text",   "Prompts",      "Highlight bar", "Menu frame",    "Menu items",    "Menu selected",
    "Menu letter",   "Menu help",    "Messages",      "Window frames", "Help colour 2", "Help colour 6",
    "Help colour 7", "Help colour 8", "Grid lines",   "Time cells"};

// Indexed by the output device number, so there must be a name for each number from 0 to kCom3.
const char* const kDeviceNames[] = {"PRN", "lpt1", "lpt2", "lpt3", "com1", "com2", "com3"};

// The settings fields; the 16 colour fields follow them.
const std::array<FieldSpec, 16> kSettings = {{
    {"Business name: ", 1, 2, static_cast<int>(records::kBusinessNameCapacity), 0, Kind::Text},
    {"Opening time: ", 2, 2, 6, 0, Kind::Time},
    {"Closing time: ", 2, 25, 6, 0, Kind::Time},
    {"Closed days: ", 2, 48, static_cast<int>(records::kClosedDaysCapacity), 0, Kind::DaySet},
    {"Sound (Y/N): ", 3, 2, 1, 0, Kind::YesNo},
    {"Window shadows (Y/N): ", 3, 20, 1, 0, Kind::YesNo},
    {"Exploding windows (Y/N): ", 3, 46, 1, 0, Kind::YesNo},
    {"Screen mode (0-255, from the next start): ", 4, 2, 3, 0, Kind::Number, 0, 255},
    {"Wide print (Y/N): ", 4, 52, 1, 0, Kind::YesNo},
    {"Printer set-up: ", 5, 2, static_cast<int>(records::kPrinterSetupCapacity), 56, Kind::Text},
    {"Date picture: ", 6, 2, static_cast<int>(records::kDatePictureCapacity), 0, Kind::DatePicture},
    {"Swap drive: ", 6, 28, 1, 0, Kind::Drive},
    {"Default sort (1-5): ", 6, 46, 1, 0, Kind::Number, 1, 5},
    {"Output device (0-6): ", 7, 2, 1, 0, Kind::Number, 0, records::kCom3},
    {"Exact preference match (Y/N): ", 7, 34, 1, 0, Kind::YesNo},
    {"Time display (0-2): ", 8, 2, 1, 0, Kind::Number, 0, 2},
}};
// Taken from the table, so a new setting shifts the colour fields by itself. The case numbers in
// readField and the 14 of the output device are written out and have to be changed by hand.
constexpr int kSettingsCount = static_cast<int>(kSettings.size());
constexpr int kFieldCount = kSettingsCount + static_cast<int>(records::kColourRoleCount);

// Every label comes out 19 characters long (2 + 1 + 14 + 2), which puts the fields of a column
// under one another: at column 21 on the left and 57 on the right.
std::string colourLabel(int role) {
    return kit::padLeft(std::to_string(role), 2) + " " + kit::padRight(kRoleNames[role - 1], 14) + ": ";
}

FieldSpec specOf(int field) {
    if (field <= kSettingsCount) return kSettings[static_cast<std::size_t>(field - 1)];
    const int role = field - kSettingsCount;
    // Two columns of eight rows. Role 11 is the third of the right column: (11 - 1) % 8 = 2 gives
    // row 12, and the column is 38. The label stays empty here because it is a built string that a
    // plain pointer could not keep alive; labelOf supplies it.
    FieldSpec setup{"", kColourRows + (role - 1) % 8, role <= 8 ? 2 : 38, 2, 0, Kind::Colour};
    return setup;
}

std::string labelOf(int field) {
    if (field <= kSettingsCount) return specOf(field).label;
    return colourLabel(field - kSettingsCount);
}

ui::EntryField entryOf(int field) {
    const FieldSpec setup = specOf(field);
    ui::EntryField entry;
    entry.type = ui::FieldType::Text;
    entry.row = setup.row;
    // Measured on labelOf, not on the label in the spec, which is empty for colours.
    entry.col = setup.col + static_cast<int>(labelOf(field).size());
    entry.length = setup.length;
    entry.displayWidth = setup.shown;
    entry.editAttr = ui::colour(ui::role::Highlight);
    entry.normalAttr = ui::colour(ui::role::Text);
    return entry;
}

std::string yesNo(uint8_t flag) { return flag != 0 ? "Y" : "N"; }

std::string hexByte(uint8_t value) {
    // Two digits and the closing zero. The format keeps a leading zero, so 7 shows as "07".
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Accepts one or two hexadecimal digits in either case, with blanks around them: "1e" gives 1 * 16
// + 14 = 30, and "7" gives 7. The value is left alone when the text does not read.
bool readHexByte(std::string_view text, uint8_t& value) {
    const std::string digits = kit::trim(text);
    if (digits.empty() || digits.size() > 2) return false;
    unsigned result = 0;
    for (char ch : digits) {
        const char up = kit::upperCaseChar(ch);
        int digit = up >= '0' && up <= '9' ? up - '0' : up >= 'A' && up <= 'F' ? up - 'A' + 10 : -1;
        if (digit < 0) return false;
        result = result * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<uint8_t>(result);
    return true;
}

bool readWhole(std::string_view text, int min, int max, int& value) {
    double number = 0;
    // The range is tested while the number is still a double, so a very large entry is refused
    // before the cast to int could overflow.
    if (!kit::parseNumberText(text, false, number) || number < min || number > max) return false;
    value = static_cast<int>(number);
    return true;
}

// A picture is usable when a date written in it reads back as the same date.
bool usableDatePicture(const std::string& picture) {
    // The 31st cannot be taken for a month, so a day and month read in the wrong order do not
    // pass. An empty picture is refused before it reaches the conversions.
    const timeutil::DateNumber sample = timeutil::dateFromParts(1999, 12, 31);
    return !picture.empty() && timeutil::dateFromString(timeutil::dateToString(sample, picture), picture) == sample;
}

void drawSample(int field, const std::string& text) {
    if (field <= kSettingsCount) return;
    const ui::EntryField entry = entryOf(field);
    uint8_t attribute = 0;
    // The sample follows the text on the form, not the saved record, so a new colour can be judged
    // before it is accepted. It stands one blank behind the two digits; a text that does not read
    // blanks out the earlier sample.
    if (readHexByte(text, attribute))
        ui::writeInWindow(" Sample ", entry.row, entry.col + 3, kit::mapColour(attribute));
    else
        ui::writeInWindow(std::string(kSampleWidth, ' '), entry.row, entry.col + 3, ui::colour(ui::role::Text));
}

void drawDeviceName(const std::string& text) {
    int device = 0;
    const ui::EntryField entry = entryOf(14);
    // An unreadable or too large number gives an empty name, and padding to five characters clears
    // the longer name that may stand there.
    const std::string name = readWhole(text, 0, records::kCom3, device) ? kDeviceNames[device] : "";
    ui::writeInWindow(kit::fitRight(name, 5), entry.row, entry.col + 2, ui::colour(ui::role::Prompt));
}

void drawField(int field, const std::string& text) {
    const ui::EntryField entry = entryOf(field);
    const FieldSpec setup = specOf(field);
    ui::writeInWindow(labelOf(field), setup.row, setup.col, ui::colour(ui::role::Prompt));
    // The printer set-up is longer than its place on the screen, so only its first 56 columns are
    // drawn; for the fields with 0 the whole length counts.
    const int width = entry.displayWidth > 0 ? entry.displayWidth : entry.length;
    ui::writeInWindow(kit::fitRight(text, static_cast<std::size_t>(width)), entry.row, entry.col, ui::colour(ui::role::Text));
    drawSample(field, text);
    if (field == 14) drawDeviceName(text);
}

void drawForm(const std::vector<std::string>& texts) {
    // Cleared first, so that nothing left by an earlier drawing shows between the fields.
    if (kit::Window* top = kit::topWindow()) top->clear();
    ui::writeInWindow("Colours: background and foreground as two hexadecimal digits", kColourRows - 1, 2,
                      ui::colour(ui::role::Prompt));
    for (int field = 1; field <= kFieldCount; ++field) drawField(field, texts[static_cast<std::size_t>(field - 1)]);
}

}  // namespace

// The inverse of readField, in the same order. A swap drive of blank or 0 becomes an empty text,
// which readField turns into a blank, so a stored 0 comes back as ' '.
std::vector<std::string> businessFormTexts(const records::BusinessRecord& record) {
    std::vector<std::string> texts = {
        record.businessName,
        kit::trim(record.businessStart),
        kit::trim(record.businessEnd),
        record.closedDays,
        yesNo(record.sound),
        yesNo(record.windowShadows),
        yesNo(record.explodingWindows),
        std::to_string(record.screenMode),
        yesNo(record.widePrint),
        record.printerSetup,
        record.datePicture,
        record.swapDrive == ' ' || record.swapDrive == 0 ? std::string() : std::string(1, static_cast<char>(record.swapDrive)),
        std::to_string(record.defaultSort),
        std::to_string(record.outputDevice),
        yesNo(record.exactPreferenceMatch),
        std::to_string(record.timeDisplayMode),
    };
    for (uint8_t attribute : record.colourTable) texts.push_back(hexByte(attribute));
    return texts;
}

namespace {

constexpr const char* kYesOrNo = "Please answer Y or N..........Press <Esc>";
constexpr const char* kBadNumber = "Invalid number entered!....Press <Esc>";

// Takes y or n in either case and stores exactly 1 or 0. A flag of another nonzero value in the
// file shows as Y and is therefore saved as 1. A wrong answer leaves the value unchanged.
bool readFlag(const std::string& text, uint8_t& value) {
    const std::string answer = kit::upperCase(kit::trim(text));
    if (answer != "Y" && answer != "N") return false;
    value = answer == "Y" ? 1 : 0;
    return true;
}

bool readSetting(int field, const std::string& text, uint8_t& value) {
    const FieldSpec setup = specOf(field);
    int whole = 0;
    if (!readWhole(text, setup.min, setup.max, whole)) return false;
    // The bounds in kSettings lie within 0 to 255, so the cast loses nothing; a wider range there
    // would need a wider value here.
    value = static_cast<uint8_t>(whole);
    return true;
}

// Reads one field's text into the record; the message of what is wrong with it, or nullptr.
const char* readField(int field, const std::string& text, records::BusinessRecord& record) {
    switch (field) {
        case 1:
            // Only the blanks at the end go; those in front of the name are kept.
            record.businessName = kit::trimRight(text);
            return nullptr;
        case 2:
        case 3: {
            const int32_t clock = timeutil::parseTime(text);
            const timeutil::TimeText time = timeutil::formatTime(clock);
            // An entry that means off the clock is refused too, as opening and closing need a real
            // time. What is stored is the time formatted again, not the text as typed.
            if (clock == timeutil::kOffClock || time.empty()) return "Invalid time entered!....Press <Esc>";
            (field == 2 ? record.businessStart : record.businessEnd) = time;
            return nullptr;
        }
        case 4: {
            const std::string closed = kit::upperCase(kit::trim(text));
            if (!timeutil::isValidDaySet(closed)) return "Invalid days entered!.....Press <Esc>";
            record.closedDays = closed;
            return nullptr;
        }
        case 5: return readFlag(text, record.sound) ? nullptr : kYesOrNo;
        case 6: return readFlag(text, record.windowShadows) ? nullptr : kYesOrNo;
        case 7: return readFlag(text, record.explodingWindows) ? nullptr : kYesOrNo;
        case 8: return readSetting(field, text, record.screenMode) ? nullptr : kBadNumber;
        case 9: return readFlag(text, record.widePrint) ? nullptr : kYesOrNo;
        case 10:
            // Stored as typed, without trimming, so blanks in the set-up text count.
            record.printerSetup = text;
            return nullptr;
        case 11: {
            const std::string picture = kit::trim(text);
            if (!usableDatePicture(picture)) return "Invalid date picture.........Press <Esc>";
            record.datePicture = picture;
            return nullptr;
        }
        case 12: {
            const std::string drive = kit::upperCase(kit::trim(text));
            if (!drive.empty() && (drive[0] < 'A' || drive[0] > 'Z')) return "Invalid drive letter.........Press <Esc>";
            // No drive is stored as a blank, not as 0.
            record.swapDrive = drive.empty() ? uint8_t{' '} : static_cast<uint8_t>(drive[0]);
            return nullptr;
        }
        case 13: return readSetting(field, text, record.defaultSort) ? nullptr : kBadNumber;
        case 14: return readSetting(field, text, record.outputDevice) ? nullptr : kBadNumber;
        case 15: return readFlag(text, record.exactPreferenceMatch) ? nullptr : kYesOrNo;
        case 16: return readSetting(field, text, record.timeDisplayMode) ? nullptr : kBadNumber;
        default: {
            // Colour fields follow the settings: field 17 is role 1 and goes to entry 0 of the
            // colour table.
            const std::size_t role = static_cast<std::size_t>(field - kSettingsCount);
            return readHexByte(text, record.colourTable[role - 1]) ? nullptr : "Invalid colour entered!....Press <Esc>";
        }
    }
}

}  // namespace

BusinessFormCheck readBusinessForm(const records::BusinessRecord& base, const std::vector<std::string>& texts) {
    BusinessFormCheck check;
    // The loop below indexes the texts by field number, so a list of the wrong length must stop
    // here. Field 1 is named so that the caller has a field to go to.
    if (texts.size() != static_cast<std::size_t>(kFieldCount)) {
        check.badField = 1;
        check.message = "Form incomplete..............Press <Esc>";
        return check;
    }
    // Fields are read into a copy that reaches the result only after the last one has passed;
    // until then check.record is empty, which is how the caller knows of an error.
    records::BusinessRecord record = base;
    for (int field = 1; field <= kFieldCount; ++field) {
        if (const char* message = readField(field, texts[static_cast<std::size_t>(field - 1)], record)) {
            check.badField = field;
            check.message = message;
            return check;
        }
    }
    check.record = record;
    return check;
}

bool changeBusinessData() {
    ui::HelpTopicScope topic(ui::topic::ChangingBusinessData);
    ui::openDialog(ui::Dialog::Information, "Change business data");
    ui::EntrySwitchesScope switches(false, false);  // the information window has a fixed place
    ui::EntryKeyLine keyLine;
    // Editing works on these texts alone, so leaving with Esc needs nothing undone.
    std::vector<std::string> texts = businessFormTexts(files::business());
    drawForm(texts);

    ui::FieldNavigation navigation;
    navigation.fieldCount = kFieldCount;
    std::optional<records::BusinessRecord> accepted;
    while (!accepted) {
        std::string& text = texts[static_cast<std::size_t>(navigation.current - 1)];
        // Kept apart because editField moves navigation.current on to the next field, while the
        // checks below concern the one just left.
        const int field = navigation.current;
        if (ui::editField(navigation, entryOf(field), text)) {
            drawForm(texts);
            continue;
        }
        // Puts the field back in its normal colours and brings the sample or device name up to
        // date with the new text.
        drawField(field, text);
        // Tested before the check, so that a wrong entry cannot keep the user from leaving the
        // form.
        if (navigation.escaped) break;
        // Each field is checked as it is left, and edited again until it reads.
        records::BusinessRecord scratch = files::business();
        // readField needs a record to write to; this one is thrown away, as only the message
        // matters here.
        if (const char* message = readField(field, text, scratch)) {
            ui::errorBox(message);
            navigation.current = field;
            continue;
        }
        if (!navigation.accepted()) continue;
        // The whole form is read again because fields the user did not visit have not been
        // checked. A default sort of 0 in the file, for one, is below the minimum of 1 and sends
        // the cursor to field 13.
        BusinessFormCheck check = readBusinessForm(files::business(), texts);
        if (!check.record) {
            ui::errorBox(check.message);
            navigation.current = check.badField;
            continue;
        }
        accepted = std::move(check.record);
    }
    if (!accepted) {
        ui::closeDialog();
        return false;
    }

    // The record in memory changes only once it is on disk; an abort there keeps the old one.
    ui::FileErrorWindow fileErrors;
    files::saveBusinessRecord(*accepted, fileErrors);
    ui::closeDialog();
    // Applied from the record in memory rather than from accepted, so the screen follows what the
    // program goes on working with.
    ui::applyBusinessSettings(files::business(), files::businessSettings(), true);
    return true;
}

}  // namespace shell
