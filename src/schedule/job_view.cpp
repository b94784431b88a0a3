/*
 * Shows the jobs of the loaded location as a scrolling list and lets the user edit them and the
 * preference levels. Drawing goes to an off-screen page, which showIfCurrent brings to the screen
 * while the job view is the current one. jobView runs the key loop, and JobViewKeys turns keys
 * into cursor moves, edits and resets. The cursor, the page size and the chosen level live in
 * jobViewState, which the functions here share, so the position outlasts a visit to the view.
 */
#include "schedule/job_view.h"

#include <array>

#include "base/text.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/key_help.h"
#include "ui/macro_commands.h"
#include "ui/state.h"
#include "ui/view_keys.h"
#include "ui/view_screen.h"
#include "ui/window_move.h"
#include "widgets/virtual_screen.h"

namespace schedule {

namespace {
namespace key = kit::key;

constexpr std::string_view kHeading = "           Job description      Start    End          Preference level   ";
constexpr std::string_view kInvalidTime = "Invalid time entered!....Press <Esc>";
constexpr int kHighlightColumn = 9;  // screen column 10 in the page
constexpr int kHighlightWidth = 70;

records::LocationRecord& loaded() { return files::location().record; }
uint8_t timeMode() { return files::business().timeDisplayMode; }
const std::string& levelDescription(int level) {
    // The function returns a reference, so a level out of range needs an empty string that
    // outlives the call.
    static const std::string none;
    const auto& descriptions = files::business().preferenceDescriptions;
    return level >= 0 && level < static_cast<int>(descriptions.size()) ? descriptions[static_cast<std::size_t>(level)] : none;
}

kit::Screen* jobPage() { return kit::virtualScreens().get(ui::kJobPage); }
bool jobViewShown() { return ui::session().currentView == ui::View::Job; }

// The first job shown stands on row 4, below the headings: with top 5, job 7 gets 3 + 7 - 5 + 1 =
// 6.
int pageRowOf(int job) { return 3 + job - jobViewState().cursor.top + 1; }

void writeJobRow(int job) {
    kit::Screen* page = jobPage();
    if (!page) return;
    const JobViewState& s = jobViewState();
    // A job scrolled off the page is skipped; its row would fall on the headings or below the
    // list.
    if (job < s.cursor.top || job >= s.cursor.top + s.perPage) return;
    const records::JobEntry& entry = loaded().jobs[static_cast<std::size_t>(job)];
    const std::string text = jobRowText(job, entry, timeMode(), levelDescription(entry.preferenceLevel));
    // Starting in column 2 with a width of cols - 2 leaves one column free on either side.
    page->fastWrite(kit::fitRight(text, static_cast<std::size_t>(page->cols() - 2)), pageRowOf(job), 2, ui::colour(ui::role::Text));
}

void highlight(int job, int role) {
    kit::Screen* page = jobPage();
    const JobViewState& s = jobViewState();
    if (!page || job < s.cursor.top || job >= s.cursor.top + s.perPage) return;
    // Only the colours change, the text stays. writeJobRow writes in the plain text colour, so
    // rewriting the current job's row must be followed by a highlight.
    page->changeAttribute(kHighlightWidth, pageRowOf(job), kHighlightColumn, ui::colour(role));
}

void showIfCurrent() {
    if (jobViewShown()) ui::showPage(ui::kJobPage);
}

// Moves the highlight from one job to another, redrawing the page when it changed.
void applyMove(JobMove move) {
    JobViewState& s = jobViewState();
    const int old = s.cursor.current;
    // When moveJob reports a changed page, all rows are drawn again; otherwise recolouring the old
    // and the new row is enough.
    if (moveJob(s.cursor, move, s.perPage)) {
        jobViewDraw(s.cursor.top);
        return;
    }
    // The cursor stayed where it was, as it can at either end of the list, so there is nothing to
    // repaint.
    if (old == s.cursor.current) return;
    highlight(old, ui::role::Text);
    highlight(s.cursor.current, ui::role::Highlight);
    showIfCurrent();
}

// The form's values as text while they are edited.
struct JobForm {
    std::string description, start, end;
    // A double because the number field edits one; it is cast back to a whole number when shown or
    // stored.
    double level = 0;
};

ui::EntryField formField(int number) {
    ui::EntryField field;
    // Fields 1 to 4 land on rows 3 to 6, and the prompts are 26 characters long from column 1, so
    // entry starts in column 27. drawForm writes the values at the same places; change both
    // together.
    field.row = 2 + number;
    field.col = 27;
    field.editAttr = ui::colour(ui::role::Highlight);
    field.normalAttr = ui::colour(ui::role::Text);
    if (number == 1) field.length = static_cast<int>(records::kJobDescriptionCapacity);
    else if (number <= 3) field.length = 6;
    else {
        // A single digit from 0 to 9, which keeps the later cast to uint8_t in range.
        field.type = ui::FieldType::Whole;
        field.length = 1;
        field.min = 0;
        field.max = 9;
    }
    return field;
}

void drawForm(int job, const JobForm& form) {
    ui::dialogWindow(ui::Dialog::Form).clear();
    ui::writeInWindow("Editing job# " + std::to_string(job), 1, 17, ui::colour(ui::role::Text));
    static constexpr std::array<std::string_view, 4> prompts = {"Enter in job Description: ", "Enter in job start time : ",
                                                                "Enter in job end time   : ", "Enter in preference code: "};
    for (std::size_t i = 0; i < prompts.size(); ++i) ui::writeInWindow(prompts[i], 3 + static_cast<int>(i), 1, ui::colour(ui::role::Prompt));
    const uint8_t attr = ui::colour(ui::role::Text);
    ui::writeInWindow(kit::padRight(form.description, records::kJobDescriptionCapacity), 3, 27, attr);
    // The form keeps the time text itself; only what is displayed follows the business's time
    // mode.
    ui::writeInWindow(timeutil::displayTime(form.start, timeMode()), 4, 27, attr);
    ui::writeInWindow(timeutil::displayTime(form.end, timeMode()), 5, 27, attr);
    ui::writeInWindow(std::to_string(static_cast<int>(form.level)), 6, 27, attr);
}

void listLevels() {
    const JobViewState& s = jobViewState();
    for (int level = 0; level < static_cast<int>(records::kPreferenceLevelCount); ++level) {
        const std::string row = "Level " + std::to_string(level) + ": " + kit::fitRight(levelDescription(level), 25);
        ui::writeInWindow(row, level + 1, 2, ui::colour(ui::role::Text));
    }
    kit::Window& window = ui::dialogWindow(ui::Dialog::Preference);
    // "Level 3: " takes nine columns from column 2, so the description starts ten columns right of
    // the inside edge. The rows were just written in the text colour, which removes the highlight
    // of the level chosen before.
    kit::screen().changeAttribute(25, window.insideTop() + s.currentLevel, window.insideLeft() + 10, ui::colour(ui::role::Highlight));
}

void storeDescription(int level, const std::string& text, bool save) {
    // Works on a copy of the whole record, so a save also carries descriptions that were changed
    // earlier in memory only.
    records::BusinessRecord changed = files::business();
    changed.preferenceDescriptions[static_cast<std::size_t>(level)] = text;
    if (ui::FileErrorWindow fileErrors; save)
        files::saveBusinessRecord(changed, fileErrors);
    else
        files::business() = changed;
}
}  // namespace

void resetJobView() {
    // The cursor is reset before the drawing, which highlights whatever job is current.
    jobViewState().cursor = JobCursor{};
    jobViewDraw(1);
}

void jobViewDraw(int top) {
    JobViewState& s = jobViewState();
    // Set on every draw, so a changed number of screen rows takes effect, and set before the rows
    // are written, because writeJobRow and highlight test jobs against top and perPage.
    s.perPage = jobLinesPerPage(ui::session().screenRows());
    s.cursor.top = top;
    kit::Screen* page = jobPage();
    if (!page) return;
    page->clear(ui::colour(ui::role::Text));
    page->fastWrite(kit::centre(loaded().locationName, 78), 1, 1, ui::colour(ui::role::Prompt));
    page->fastWrite(kHeading, 2, 1, ui::colour(ui::role::Prompt));
    // Job numbers index the jobs directly, and the last page may hold fewer than perPage.
    for (int job = top; job < top + s.perPage && job <= records::kJobCount; ++job) writeJobRow(job);
    highlight(s.cursor.current, ui::role::Highlight);
    showIfCurrent();
}

namespace {
// The job view's own keys; the shared ones are the view loop's.
class JobViewKeys : public ui::ViewKeys {
public:
    explicit JobViewKeys(ui::ProgramActions& actions) : actions_(actions) {}

    kit::KeyWord waitKey() override {
        // Set before every wait, because the preference window sets its own topic and does not put
        // this one back.
        ui::setCurrentHelpTopic(ui::topic::JobView);
        ui::flushKeyboard();
        return ui::waitKeyWithHelp([](int variant) { ui::paintKeyHelp(ui::jobKeyHelp(), variant); });
    }
    void afterCommandShell() override {
        showIfCurrent();
        ui::resetKeyHelpState();
    }
    bool ownKey(kit::KeyWord k) override;

private:
    ui::ProgramActions& actions_;
};

bool JobViewKeys::ownKey(kit::KeyWord k) {
    JobViewState& s = jobViewState();
    if (k == key::Enter) {
        ui::openDialog(ui::Dialog::Form, "Edit job");
        // jobEdit draws into the dialog window opened here, so the opening and closing belong
        // around it.
        const bool changed = jobEdit(s.cursor.current);
        ui::closeDialog();
        // An abandoned edit leaves the row as it was; an accepted one needs the row, then its
        // highlight, then the page shown.
        if (changed) {
            writeJobRow(s.cursor.current);
            highlight(s.cursor.current, ui::role::Highlight);
            showIfCurrent();
        }
    } else if (k == key::Del) {
        resetJob(loaded(), s.cursor.current);
        ui::session().redrawPending = true;  // the grid shows the job's description
        writeJobRow(s.cursor.current);
        highlight(s.cursor.current, ui::role::Highlight);
        showIfCurrent();
    } else if (k == key::Up) {
        applyMove(JobMove::Up);
    } else if (k == key::Down) {
        applyMove(JobMove::Down);
    } else if (k == key::PgUp) {
        applyMove(JobMove::PageUp);
    } else if (k == key::PgDn) {
        applyMove(JobMove::PageDown);
    } else if (k == key::Home) {
        applyMove(JobMove::First);
    } else if (k == key::End) {
        applyMove(JobMove::Last);
    } else if (k == key::Alt('P')) {
        preferenceLevels(actions_);
        jobViewDraw(s.cursor.top);
    } else {
        // A key with no meaning here beeps, yet still counts as handled: the result is true for
        // all keys.
        ui::beep();
    }
    return true;
}
}  // namespace

void jobView(ui::ProgramActions& actions) {
    JobViewState& s = jobViewState();
    const ui::View previous = ui::session().currentView;
    // Must come before the drawing, as showIfCurrent shows the page only while this is the current
    // view. The previous view is put back at the end.
    ui::session().currentView = ui::View::Job;
    jobViewDraw(s.cursor.top);
    ui::viewEnter(ui::kJobPage);
    JobViewKeys keys(actions);
    ui::runViewKeys(keys, actions);
    ui::viewLeave();
    ui::session().currentView = previous;
}

bool jobEdit(int job) {
    ui::HelpTopicScope topic(ui::topic::EditingJob);
    const records::JobEntry& entry = loaded().jobs[static_cast<std::size_t>(job)];
    // Editing works on this copy. The job in the record changes only after the form is accepted,
    // so leaving it otherwise needs no undo.
    JobForm form{entry.description, entry.startTime, entry.endTime, static_cast<double>(entry.preferenceLevel)};
    ui::EntrySwitchesScope switches(false, true);
    ui::EntryKeyLine keyLine;
    drawForm(job, form);
    ui::FieldNavigation navigation;
    navigation.fieldCount = 4;
    while (navigation.running()) {
        // Kept because editField may move navigation.current on to another field, while the checks
        // below concern the one just edited.
        const int number = navigation.current;
        const ui::EntryField field = formField(number);
        bool moved = false;
        if (number == 4) {
            moved = ui::editField(navigation, field, form.level);
        } else {
            std::string& text = number == 1 ? form.description : number == 2 ? form.start : form.end;
            moved = ui::editField(navigation, field, text);
            // A time is checked only when the field was left without an escape and without a call
            // for redrawing.
            if (!moved && !navigation.escaped && number > 1) {
                const timeutil::TimeText time = timeutil::canonicalTime(text);
                if (time.empty()) {
                    ui::errorBox(kInvalidTime);
                    // Goes back to the field just edited, so a time that cannot be read is entered
                    // again instead of being passed over.
                    navigation.current = number;
                    continue;
                }
                // The canonical text replaces what was typed, so the record gets one notation, and
                // the field is repainted in the display mode.
                text = time;
                ui::writeInWindow(timeutil::displayTime(text, timeMode()), field.row, field.col, ui::colour(ui::role::Text));
            }
        }
        if (moved) drawForm(job, form);
    }
    if (!navigation.accepted()) return false;
    records::JobEntry& stored = loaded().jobs[static_cast<std::size_t>(job)];
    stored.description = form.description;
    stored.startTime = form.start;
    stored.endTime = form.end;
    stored.preferenceLevel = static_cast<uint8_t>(form.level);
    ui::session().redrawPending = true;
    // True means the form was accepted, even if no value differs from before.
    return true;
}

void preferenceLevels(ui::ProgramActions& actions) {
    JobViewState& s = jobViewState();
    ui::openDialog(ui::Dialog::Preference, "Preference Levels");
    bool changed = false;
    listLevels();
    for (bool leave = false; !leave;) {
        ui::setCurrentHelpTopic(ui::topic::PreferenceWindow);
        ui::flushKeyboard();
        const kit::KeyWord k = kit::readKey();
        // Remembered so that the list is drawn again after a move of the highlight, but not after
        // a key that left it alone.
        const int old = s.currentLevel;
        if (k == key::Enter) {
            ui::openDialog(ui::Dialog::Message, "Pref. description");
            ui::DialogEntry entry;
            entry.prompt = "Description: ";
            entry.length = static_cast<int>(records::kPreferenceDescriptionCapacity);
            entry.row = 1;
            entry.col = 2;
            const ui::FieldAnswer answer = ui::askEntry(entry, levelDescription(s.currentLevel));
            ui::closeDialog();
            // Escape stores nothing; an accepted empty text is stored like any other.
            if (!answer.escaped) {
                storeDescription(s.currentLevel, answer.text, true);
                changed = true;
            }
        } else if (k == key::Del) {
            // Emptying a description changes the record in memory without writing the file, unlike
            // Enter above.
            storeDescription(s.currentLevel, std::string(), false);
            changed = true;
        } else if (k == key::Up && s.currentLevel > 0) {
            --s.currentLevel;
        } else if (k == key::Down && s.currentLevel < 9) {
            ++s.currentLevel;
        } else if (k == key::Home) {
            s.currentLevel = 0;
        } else if (k == key::End) {
            s.currentLevel = 9;
        } else if (k == key::Esc || k == key::F(10)) {
            leave = true;
        } else if (k == key::Alt('X')) {
            ui::requestExit();
            leave = true;
        } else if (k == key::CtrlEnter) {
            ui::toggleMacroRecording();
        } else if (k == key::Alt('M')) {
            ui::moveWindow();
        } else if (k == key::F(9)) {
            // The window is closed before the shell runs and opened again only after the page is
            // back, so that it lies over the job list. The new window is empty, which is why this
            // key also leads to listLevels below.
            ui::closeDialog();
            actions.commandShell();
            showIfCurrent();
            ui::openDialog(ui::Dialog::Preference, "Preference levels");
        } else if (k == key::AltF(10)) {
            actions.titleWindow();
        } else if (k != key::Up && k != key::Down) {
            // Up at level 0 and Down at level 9 fail their branches above; the test here keeps
            // them silent.
            ui::beep();
        }
        if (!leave && (old != s.currentLevel || k == key::Enter || k == key::Del || k == key::F(9) || k == key::Alt('M'))) listLevels();
    }
    ui::closeDialog();
    // The job rows show these descriptions, so the page is drawn anew, once, after the window is
    // gone.
    if (changed) jobViewDraw(s.cursor.top);
}

}  // namespace schedule
