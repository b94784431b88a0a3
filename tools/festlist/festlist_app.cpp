/*
 * Shows the holidays of a business as a full-screen list and lets the user add and delete them.
 * runFestlist reads the business record and builds the dialog windows before it makes a
 * HolidayScreen, whose constructor needs that record. The screen then loops: draw, read a key, act
 * on it. Adding and deleting go through changeHolidayFile, and its result replaces both the state
 * and the sorted list, so the next draw shows what came back. An aborted file operation returns to
 * the loop by exception, while ProgramEnd leaves it and sets the exit status.
 */
#include "festlist_app.h"

#include <algorithm>

#include "base/text.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/run_state.h"
#include "holiday_book.h"
#include "holiday_store.h"
#include "platform/directory.h"
#include "platform/run_state.h"
#include "store/default_business.h"
#include "terminal/keyboard.h"
#include "terminal/run_state.h"
#include "terminal/screen.h"
#include "timeutil/dates.h"
#include "ui/business_display.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help.h"
#include "ui/help_topics.h"
#include "ui/key_help.h"
#include "ui/program_end.h"
#include "ui/run_state.h"
#include "ui/state.h"
#include "widgets/help_window.h"
#include "widgets/pick_list.h"
#include "widgets/run_state.h"
#include "widgets/window.h"

namespace festlist {

namespace {
namespace key = kit::key;

constexpr const char* kVersion = "2.0";

// The program's own help topics.
namespace topic {
// These are the places of the topics in helpData, counted from 1. The links in the help text, such
// as {Messages|3}, use the same numbers, so moving a topic means changing both.
constexpr uint16_t List = 1, Adding = 2, Messages = 3, UsingHelp = 4;
}

kit::HelpData helpData() {
    kit::HelpData data;
    data.topics = {
        {"Holiday maintenance",
         "This program keeps the holidays of the business: the days of the year on which nobody "
         "works. They are kept in TERVA.HOL in the data directory (the directory TERVA names, else "
         "the current one). A holiday is a day and a month, so it comes back every year. "
         "Verifying a schedule reports any time planned on a holiday, and automatic scheduling "
         "leaves such a day off; both read the file afresh each time, so a change made here "
         "counts from the next check on, also in a planning program that is running.\n"
         "\n"
         "The list shows every holiday in calendar order, written in the business's date "
         "picture without the year; a common holiday is named beside its day.\n"
         "\n"
         "Keys:\n"
         "- Up, Down, PgUp, PgDn, Home, End: move the bar.\n"
         "- Ins or A: add a day by typing it ({Adding a holiday|2}).\n"
         "- F2 or L: add one of the common fixed-date holidays from a list.\n"
         "- Del or D: delete the day under the bar, after a question.\n"
         "- R: read the file again (another copy may have changed it).\n"
         "- F1: this help. Esc, F10 or Alt-X: leave the program.\n"
         "\n"
         "Every change is written at once; there is nothing to save. See {Messages|3} for what "
         "the program may tell you, and {Using help|4} for the keys of this window.", ""},
        {"Adding a holiday",
         "Ins asks for the day in the business's date picture without the year, for example "
         "12/25 for 25 December when the picture is mm/dd/yy. Any character that is not a digit "
         "separates the numbers, so 12-25 and 12 25 are read the same. You may also type a whole "
         "date with its year (12/25/2026): the day must then exist in that year, so 29 February "
         "is refused in a year that has none. 29 February typed without a year is taken: it is "
         "a holiday only in leap years.\n"
         "\n"
         "F2 offers the common fixed-date holidays; those already in the list are marked. Enter "
         "adds the one under the bar, Esc leaves the list.\n"
         "\n"
         "A day that is a holiday already is not added twice. Holidays that move from year to "
         "year (Easter and the days that follow it) cannot be kept: the file holds a day and a "
         "month only. Back to {Holiday maintenance|1}.", ""},
        {"Messages",
         "- \"Type the day as mm/dd\": the text was not a day and a month; type the two numbers "
         "in the order the picture shows.\n"
         "- \"There is no month 13\", \"April has no day 31\": the day does not exist; type "
         "another.\n"
         "- \"February 2027 has no day 29\": a whole date was typed whose year has no 29 "
         "February; leave the year out to keep 29 February for leap years.\n"
         "- \"12/25 is a holiday already\": nothing to add.\n"
         "- \"TERVA.HOL has an odd size\", \"TERVA.HOL: bad key N\", \"TERVA.HOL is far too "
         "large\": the file is damaged. The days that can be read are listed, but nothing is "
         "written, so that nothing more is lost. Restore the file from a backup, or remove it "
         "and enter the holidays again.\n"
         "- \"Data directory is read-only\", \"TERVA.HOL is read-only\": the directory or the "
         "file has no write permission; nothing was changed. Ask for write permission (chmod u+w), "
         "or run the program where the data may be changed.\n"
         "- \"Network has locked file\": another copy of this program is changing the file; it "
         "holds it only for a moment, so retry.\n"
         "- \"Critical file error\": the file could not be read or written (a full disk, a "
         "drive gone). Retry once the cause is fixed; abort returns to the list with the file as "
         "it was.\n"
         "\n"
         "Back to {Holiday maintenance|1}.", ""},
        {"Using help",
         "Up, Down, PgUp, PgDn, Home and End scroll the text. A marked word leads to another "
         "topic: Tab and Shift-Tab select one, Enter follows it, Backspace comes back. Esc "
         "closes help. Back to {Holiday maintenance|1}.", ""},
    };
    // The index lists the topics by title in alphabetical order, which differs from their
    // numbering: "Adding a holiday" comes first although it is topic 2.
    data.indexOrder = {topic::Adding, topic::List, topic::Messages, topic::UsingHelp};
    return data;
}

// Each text stands with its screen column, and a label starts right after its key: Ins fills
// columns 1 to 3, so "-Add day" starts at 4. The same line serves for all three entries of the
// table. Both objects are static, so the returned reference stays valid.
const ui::KeyHelpTable& listKeyHelp() {
    static const ui::KeyHelpLine line{
        {{"Ins", 1}, {"F2", 15}, {"Del", 37}, {"R", 50}, {"F1", 62}, {"Esc", 71}},
        {{"-Add day", 4}, {"-Common holidays", 17}, {"-Delete", 40}, {"-Read", 51}, {"-Help", 64}, {"-Quit", 74}}};
    static const ui::KeyHelpTable table{{line, line, line}};
    return table;
}

// Between keys, shown_ holds the keys of state_ in calendar order without duplicates, and bar_ is
// an index into it, or 0 when it is empty. Code that replaces state_ must rebuild shown_ and limit
// bar_ again, as load and afterChange do.
class HolidayScreen {
public:
    // The business record must have been read before this runs, because the date picture is taken
    // from it here and kept for the whole run.
    HolidayScreen() : path_(platform::findFileAnyCase(dataDirectory(), kHolidayFileName)) {
        picture_ = dayMonthPicture(files::business().datePicture);
    }

    // A problem found by the first read is shown once, before the loop starts. Later passes redraw
    // everything from the fields, so the key actions need not repaint the list themselves.
    int run() {
        loadSafely();
        if (!state_.problem.empty()) ui::errorBox(state_.problem);
        for (;;) {
            draw();
            // The adding actions set their own topic while their dialog is up. Setting it back on
            // each pass makes F1 explain the list again while the loop waits for a key.
            currentTopic_ = topic::List;
            kit::KeyWord k = kit::readKey();
            try {
                if (!handle(k)) return kExitOk;
            } catch (const ui::AbortToMainMenu&) {
                // A file error the user aborted: the file is as it was; show it as it is.
                while (kit::topWindow()) kit::eraseTopWindow();
                // The read can meet the same file error again. An abort thrown by a plain load
                // here, inside the handler, would escape from run.
                loadSafely();
            }
        }
    }

    // F1 gets here through the hot key set in runFestlist, not through handle, so help can open
    // over a dialog too. When the ui reports one of its two error topics, the program's Messages
    // topic is shown in place of the one for the current action.
    void showHelp() {
        if (!help_.isOpen()) return;
        const uint16_t programTopic = ui::currentHelpTopic();
        const bool message = programTopic == ui::topic::ErrorConditions || programTopic == ui::topic::CriticalFileError;
        help_.setColours(ui::helpColours());
        help_.showTopic(message ? topic::Messages : currentTopic_);
    }

    // Answers false when the help system did not open; showHelp then does nothing and the rest of
    // the program still works.
    bool openHelp() {
        kit::HelpPlace place;
        place.indexColumns = 1;
        return help_.open(helpData(), place, ui::helpColours()) == kit::kHelpOpened;
    }

private:
    // A read the user aborted at a file error shows no holidays; R reads again.
    void loadSafely() {
        try {
            load();
        } catch (const ui::AbortToMainMenu&) {
            while (kit::topWindow()) kit::eraseTopWindow();
            // A throw from readHolidayFile leaves the fields as the previous read set them. They
            // are emptied so that old holidays are not shown as if they had just been read.
            state_ = {};
            shown_.clear();
            bar_ = 0;
        }
    }

    void load() {
        state_ = readHolidayFile(path_);
        shown_ = inCalendarOrder(state_.keys);
        // The file may have become shorter since the last read: with the bar at 4 and three
        // holidays left, it moves to 2. The inner max keeps the upper limit at 0 for an empty
        // list, since clamp needs a lower limit no greater than the upper.
        bar_ = std::clamp(bar_, 0, std::max(0, static_cast<int>(shown_.size()) - 1));
    }

    // The list runs from row 5 to the row above the bottom frame, which is at rows - 1. On 25 rows
    // that gives 19 lines, in rows 5 to 23.
    int listRows() const { return kit::screen().rows() - 6; }

    // The day column is the picture's width, at least 5, plus 3: eight columns for mm/dd. The
    // heading in draw uses the same sum, so change both together to keep the names under
    // "Holiday".
    std::string itemText(HolidayKey k) const {
        return kit::padRight(formatHoliday(k, picture_), std::max<size_t>(picture_.size(), 5) + 3) + holidayName(k);
    }

    void draw() {
        kit::Screen& screen = kit::screen();
        const int rows = screen.rows();
        screen.clear(ui::colour(ui::role::Text));
        kit::drawFrame(1, 1, screen.cols(), rows - 1, kit::FrameKind::Double, ui::colour(ui::role::Frame),
                       " Holiday maintenance ", ui::colour(ui::role::MenuItem));
        screen.fastWrite(kit::fitRight("Holidays in " + path_, 76), 2, 3, ui::colour(ui::role::Prompt));
        screen.fastWrite(kit::padRight("Day", std::max<size_t>(picture_.size(), 5) + 3) + "Holiday", 4, 3,
                         ui::colour(ui::role::MenuItem));
        if (shown_.empty()) {
            screen.fastWrite("No holidays yet: Ins adds a day, F2 a common holiday.", 6, 3, ui::colour(ui::role::Text));
        }
        // top_ is kept from draw to draw and moves just far enough to bring the bar into view.
        // With 19 lines and top_ at 0, a bar at 19 gives 19 - 19 + 1, so top_ becomes 1.
        if (bar_ < top_) top_ = bar_;
        if (bar_ >= top_ + listRows()) top_ = bar_ - listRows() + 1;
        for (int i = 0; i < listRows() && top_ + i < static_cast<int>(shown_.size()); ++i) {
            const int index = top_ + i;
            const uint8_t attr = index == bar_ ? ui::colour(ui::role::Highlight) : ui::colour(ui::role::Text);
            // Padding to 40 gives the highlight the same length for short and long names. The
            // leading space at column 2 puts the text at column 3, below the headings.
            screen.fastWrite(kit::padRight(" " + itemText(shown_[static_cast<size_t>(index)]), 40), 5 + i, 2, attr);
        }
        // The count is right-aligned in 14 columns, so its end stays in place as the number grows.
        // On an 80-column screen it covers columns 64 to 77 of the bottom frame.
        screen.fastWrite(kit::padLeft(std::to_string(shown_.size()) + (shown_.size() == 1 ? " holiday " : " holidays "), 14),
                         rows - 1, screen.cols() - 16, ui::colour(ui::role::Frame));
        ui::paintKeyHelp(listKeyHelp(), ui::kPlainVariant);
        screen.hideCursor();
    }

    // Answers false when the program is to end.
    bool handle(kit::KeyWord k) {
        const int count = static_cast<int>(shown_.size());
        // The letter is worked out for any key, but the tests below use it only when the key is
        // not extended.
        const char upper = kit::upperCaseChar(static_cast<char>(kit::charCode(k)));
        if (k == key::Esc || k == key::F(10) || k == key::Alt('X')) return false;
        // Each move stays within 0 and count - 1. For an empty list max(0, count - 1) is 0, so
        // Down, PgDn and End leave the bar at 0 and not at -1.
        if (k == key::Up) bar_ = std::max(0, bar_ - 1);
        else if (k == key::Down) bar_ = std::min(std::max(0, count - 1), bar_ + 1);
        else if (k == key::PgUp) bar_ = std::max(0, bar_ - listRows());
        else if (k == key::PgDn) bar_ = std::min(std::max(0, count - 1), bar_ + listRows());
        else if (k == key::Home) bar_ = 0;
        else if (k == key::End) bar_ = std::max(0, count - 1);
        else if (k == key::Ins || (!kit::isExtended(k) && upper == 'A')) addTyped();
        else if (k == key::F(2) || (!kit::isExtended(k) && upper == 'L')) addCommon();
        else if (k == key::Del || (!kit::isExtended(k) && upper == 'D')) deleteUnderBar();
        else if (!kit::isExtended(k) && upper == 'R') load();
        else ui::beep();
        return true;
    }

    // The change is passed as a function from old keys to new ones. The new list is therefore
    // built from the keys changeHolidayFile supplies and not from shown_, which may be out of date
    // when another copy has written the file.
    void add(HolidayKey k) {
        ChangeResult result = changeHolidayFile(path_, [k](std::vector<HolidayKey> keys) { return withHoliday(keys, k); });
        afterChange(result);
        if (result.outcome == ChangeOutcome::Unchanged)
            ui::errorBox(pressEsc(formatHoliday(k, picture_) + " is a holiday already"));
        // Comes after afterChange, since the index has to be looked up in the new list. A day that
        // was there already is found too, so the bar points at it.
        moveBarTo(k);
    }

    // Takes over the returned state for every outcome, refused changes included, before a message
    // is shown. The list on the screen follows at the next draw.
    void afterChange(const ChangeResult& result) {
        state_ = result.state;
        shown_ = inCalendarOrder(state_.keys);
        bar_ = std::clamp(bar_, 0, std::max(0, static_cast<int>(shown_.size()) - 1));
        if (result.outcome == ChangeOutcome::Damaged) ui::errorBox(state_.problem);
        if (result.outcome == ChangeOutcome::ReadOnlyDirectory) ui::errorBox(pressEsc("Data directory is read-only"));
        if (result.outcome == ChangeOutcome::ReadOnlyFile) ui::errorBox(pressEsc("TERVA.HOL is read-only"));
    }

    // When the day is not in the list, for example after a refused change, the bar stays where it
    // is.
    void moveBarTo(HolidayKey k) {
        auto found = std::find(shown_.begin(), shown_.end(), k);
        if (found != shown_.end()) bar_ = static_cast<int>(found - shown_.begin());
    }

    void addTyped() {
        currentTopic_ = topic::Adding;
        ui::openDialog(ui::Dialog::Message, "Add holiday");
        ui::DialogEntry entry;
        const std::string prompt = "Day (" + picture_ + "): ";
        entry.prompt = prompt;
        // Leaves room for a whole date with its year: 12/25/2026 takes ten characters.
        entry.length = 12;
        entry.row = 1;
        entry.col = 2;
        ui::FieldAnswer answer = ui::askEntry(entry, "");
        ui::closeDialog();
        // Esc and a blank answer both mean that nothing is to be added, so neither brings a
        // message.
        if (answer.escaped || kit::trimRight(answer.text).empty()) return;
        // Passes the full date picture and not picture_, because the place of the year is needed
        // when three numbers were typed. The current year settles the century of a two-digit year.
        TypedHoliday typed = parseHoliday(answer.text, files::business().datePicture, timeutil::now().date.year);
        if (!typed.key) {
            ui::errorBox(typed.problem);
            return;
        }
        add(*typed.key);
    }

    void addCommon() {
        currentTopic_ = topic::Adding;
        std::span<const CommonHoliday> common = commonHolidays();
        kit::PickListSpec picker;
        picker.left = 20;
        picker.top = 5;
        // Eleven common holidays give 5 + 11 + 1, so the window ends at row 17 and has one row for
        // each between its borders. On a screen of fewer than 20 rows the other limit applies.
        picker.bottom = std::min(kit::screen().rows() - 3, 5 + static_cast<int>(common.size()) + 1);
        picker.header = " Common holidays ";
        picker.colours = kit::PickColours{ui::colour(ui::role::Text),   ui::colour(ui::role::Frame),
                                        ui::colour(ui::role::MenuItem), ui::colour(ui::role::Highlight),
                                        ui::colour(ui::role::Frame),  ui::colour(ui::role::Prompt)};
        // Compares keys and not names, so a day the user typed is marked as well.
        picker.isMarked = [&](int i) {
            return std::find(shown_.begin(), shown_.end(), keyOf(common[static_cast<size_t>(i)].day)) != shown_.end();
        };
        kit::PickResult picked = kit::pickList(
            [&](int i) { return " " + itemText(keyOf(common[static_cast<size_t>(i)].day)) + " "; },
            static_cast<int>(common.size()), picker);
        if (picked.outcome != kit::PickOutcome::Chosen) return;
        // A marked day can still be chosen; add then reports it as a holiday already, just as for
        // a typed one.
        add(keyOf(common[static_cast<size_t>(picked.index)].day));
    }

    void deleteUnderBar() {
        if (shown_.empty()) {
            ui::beep();
            return;
        }
        // The key is copied because afterChange replaces shown_. The deletion goes by key and not
        // by position, so it takes out the confirmed day even if the file has changed in the
        // meantime.
        const HolidayKey k = shown_[static_cast<size_t>(bar_)];
        ui::openDialog(ui::Dialog::Message, "Delete holiday");
        const bool yes = ui::askYesNo("Delete holiday " + formatHoliday(k, picture_) + "? (Y/N)", 'N', 2);
        ui::closeDialog();
        if (!yes) return;
        // bar_ keeps its index, so the following holiday moves under it. After deleting the last
        // of four, afterChange lowers the bar from 3 to 2.
        afterChange(changeHolidayFile(path_, [k](std::vector<HolidayKey> keys) { return withoutHoliday(keys, k); }));
    }

    std::string path_;
    // The business's date picture without its year, such as mm/dd. It is used for the prompt, the
    // messages and the width of the day column.
    std::string picture_;
    // The result of the latest read or change. Its problem text is empty when there is nothing to
    // report.
    HolidayFileState state_;
    std::vector<HolidayKey> shown_;
    // bar_ is the selected index in shown_, and top_ is the index drawn on the first list line.
    // draw adjusts top_ to bar_.
    int bar_ = 0, top_ = 0;
    // The topic F1 opens, unless an error topic of the ui takes its place in showHelp.
    uint16_t currentTopic_ = topic::List;
    kit::HelpSystem help_;
};

ui::WindowPositions windowPositions() {
    // Packs a position into one word, the row in the low byte and the column in the high byte: row
    // 5, column 20 gives 5 + 20 * 256 = 5125. The row must fit in 8 bits or it would run into the
    // column.
    auto word = [](records::WindowPosition p) { return static_cast<uint16_t>(p.topRow | (p.leftColumn << 8)); };
    const records::BusinessRecord& b = files::business();
    return {word(b.preferenceWindowPosition), word(b.formWindowPosition), word(b.listWindowPosition),
            word(b.messageWindowPosition)};
}

// What the program keeps while it runs, made fresh for the run.
struct RunState {
    // Members are made from top to bottom and ended in reverse, so the ui scope starts after the
    // terminal and widget scopes and ends before them.
    platform::RunStateScope platform;
    kit::TerminalStateScope terminal;
    kit::WidgetStateScope widgets;
    ui::RunStateScope ui;
    files::RunStateScope files;
};

}  // namespace

std::string dataDirectory() { return shell::dataDirectoryFromEnvironment(); }

int runFestlist() {
    // Declared first and so destroyed last, after the attribute hook and after the closing steps
    // at the end of this function.
    RunState state;
    files::directories() = {platform::currentDirectory(), dataDirectory()};
    // The file error window's abort returns to the list, the file as it was.
    ui::session().abortAvailable = true;
    const std::string holidayPath = platform::findFileAnyCase(files::directories().dataDirectory, kHolidayFileName);
    // The holiday file is the one data file this program writes.
    ui::ResetAttributeHookScope resetHook([holidayPath] { ui::resetAttributes(std::span<const std::string>(&holidayPath, 1)); });
    int status = kExitOk;
    try {
        // The error window exists just for this read. Any status other than Ok ends the run before
        // a setting is applied or the hot key is set.
        if (ui::FileErrorWindow fileErrors; files::readBusinessRecord(fileErrors) != files::BusinessReadStatus::Ok)
            return kExitCannotRun;
        // Must come before the first clear, which already draws in the business's colours.
        ui::applyBusinessSettings(files::business(), files::businessSettings());
        kit::screen().clear(ui::colour(ui::role::Text));
        if (!ui::makeDialogWindows(windowPositions())) return kExitCannotRun;
        HolidayScreen screen;
        const bool helpOpen = screen.openHelp();
        // The hot key refers to the local screen object, so it must not be used once that object
        // is gone.
        if (helpOpen) kit::keyboard().setHotKey(key::F(1), [&screen] { screen.showHelp(); });
        if (!helpOpen) ui::errorBox(ui::kNoHelpMessage);
        status = screen.run();
        kit::keyboard().clearHotKey(key::F(1));
    } catch (const ui::ProgramEnd&) {
        // The file error window ended the program.
        status = kExitFileError;
    }
    // A ProgramEnd skips the clearing inside the try block. Without this one the hot key would
    // still refer to the destroyed screen.
    kit::keyboard().clearHotKey(key::F(1));
    while (kit::topWindow()) kit::eraseTopWindow();
    return status;
}

// The exit statuses are written out in the text, so they must be kept equal to the kExit constants
// in the header.
std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [--help | --version]\n"
           "Keeps the holidays of the business in TERVA.HOL in the data directory: lists them,\n"
           "adds a day typed in the business's date picture or picked from the common holidays,\n"
           "and deletes one. F1 in the program explains the keys.\n"
           "\n"
           "Environment:\n"
           "  TERVA        the data directory holding TERVA.BUS and TERVA.HOL\n"
           "               (default: the current directory)\n"
           "\n"
           "Exit status: 0 done, 1 no business file or no terminal, 2 a wrong argument,\n"
           "3 ended at a file error.\n";
}

std::string versionText() { return std::string("festlist (Tervalonplan holiday maintenance) ") + kVersion + "\n"; }

}  // namespace festlist
