#include "ui/macro_commands.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/help_topics.h"
#include "ui/pick_file.h"
#include "ui/run_state.h"
#include "ui/state.h"
#include "ui/window_move.h"
#include "widgets/file_picker.h"
#include "widgets/macro_editor.h"
#include "widgets/window.h"

namespace ui {

namespace {

// The macro file when the start-up named none (the shell sets the data directory's).
constexpr std::string_view kMacroFileName = "TERVA.MAC";

namespace key = kit::key;

constexpr std::string_view kRecording = "Recording...";
constexpr int kIndicatorCells = 13;
constexpr std::string_view kNotRecording = "Not recording a macro.......Press <Esc>";
constexpr std::string_view kNamePrompt = "Macro name: ";
constexpr std::string_view kAssignPrompt = "Press the key macro should be assigned to  ";
constexpr std::string_view kReplaceQuestion = "Macro/key already used...Replace? (Y/N/Esc)";
constexpr std::string_view kSaveError = "Error saving macro..........Press <Esc>";
constexpr std::string_view kContinue = "Press any key to continue....";
constexpr std::string_view kReturn = "Press any key to return";
constexpr std::string_view kEditPrompt = "Press key to edit macro from....<Esc> aborts";
constexpr std::string_view kDeletePrompt = "Press key to delete macro from..<Esc> aborts";
constexpr std::string_view kCannotUpdate = "Cannot update macro......Press <Esc>";
constexpr std::string_view kNotDefined = "Macro not defined...........Press <Esc>";
constexpr std::string_view kNoScreen = "Cannot get screen...........Press <Esc>";
constexpr std::string_view kNoMacroForKey = "No macro defined for key......Press <Esc>";
constexpr std::string_view kRemoveAllQuestion = "Remove all defined macros?  (Y/N/Esc)";
constexpr std::string_view kFilePrompt = "Macro file name: ";
constexpr std::string_view kCannotRead = "Cannot read macro file........Press <Esc>";
constexpr std::string_view kCannotWrite = "Cannot write macro file.......Press <Esc>";
constexpr std::string_view kSaved = "Macros have been saved........Press <Esc>";
constexpr std::string_view kNoMacros = "No macros are defined.";
constexpr std::string_view kSaveQuestion = "Save new macros? (Y/N)";

constexpr int kNameLength = 25;          // kit::kMaxMacroName
constexpr int kFileNameLength = 254;
constexpr int kFileNameShown = 23;
constexpr int kEntriesPerPage = 15;

MacroRunState& state() { return runState().macros; }

void showIndicator() {
    kit::Screen& screen = kit::screen();
    if (!state().indicatorShown) {
        state().underIndicator = screen.saveRect(1, 1, 1, kIndicatorCells);
        state().indicatorShown = true;
    }
    screen.fastWrite(kRecording, 1, 1, colour(role::MenuSelected));
}

// Whatever was drawn over the indicator since (the menu bar redraws itself) becomes what the
// indicator covers, and the indicator is written again, so that it stays visible while
// recording.
void keepIndicatorOnTop() {
    if (!state().indicatorShown) return;
    const kit::Screen& screen = kit::screen();
    bool intact = screen.rowText(1, 1, static_cast<int>(kRecording.size())) == kRecording;
    for (int col = 1; intact && col <= static_cast<int>(kRecording.size()); ++col)
        intact = screen.get(1, col).attr == colour(role::MenuSelected);
    if (intact) return;
    state().indicatorShown = false;
    showIndicator();
}

void removeIndicator() {
    if (!state().indicatorShown) return;
    kit::screen().restoreRect(state().underIndicator);
    state().underIndicator = kit::SavedRect{};
    state().indicatorShown = false;
}

// Sets a flag for a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

kit::Window& messageWindow() { return dialogWindow(Dialog::Message); }

// A one-line entry in the open dialog, columnsRight right of the cursor, asked again after
// the user moved the window. Nothing on Esc.
struct TextEntry {
    std::string text;
    kit::KeyWord lastKey = 0;
};
std::optional<TextEntry> askText(std::string_view prompt, std::string_view start, int columnsRight, int length,
                                 int shown = 0, bool cursorAtStart = false) {
    FieldAnswer answer = askEntry({prompt, length, shown, 1, 1, columnsRight, cursorAtStart}, start);
    if (answer.escaped) return std::nullopt;
    return TextEntry{std::move(answer.text), answer.lastKey};
}

// Writes a prompt on the first line of the top window and reads one key.
kit::KeyWord promptForKey(std::string_view prompt) {
    if (kit::Window* top = kit::topWindow()) top->write(prompt, 1, 1, colour(role::Prompt));
    return kit::readKey();
}

// Opens the message window with a key prompt and reads the key, playback off meanwhile.
// Nothing when the user pressed Esc.
std::optional<kit::KeyWord> askForMacroKey(std::string_view title, std::string_view prompt) {
    kit::macros().disablePlayback();
    openDialog(Dialog::Message, title);
    const kit::KeyWord key = promptForKey(prompt);
    closeDialog();
    kit::macros().enablePlayback();
    if (key == key::Esc) return std::nullopt;
    return key;
}

// The inside of the message window, saved while a dialog borrows it.
struct BorrowedWindow {
    kit::SavedRect contents;
    int cursorRow = 1, cursorCol = 1;
};

// Where the recording is named: the message window when it is the top window (its contents
// kept and put back afterwards), else the message window opened under the title "Macros".
class NamingWindow {
public:
    NamingWindow() {
        kit::Window& window = messageWindow();
        if (kit::topWindow() == &window) {
            kit::Screen& screen = kit::screen();
            borrowed_ = BorrowedWindow{screen.saveRect(window.insideTop(), window.insideLeft(), window.insideBottom(),
                                                       window.insideRight()),
                                       screen.cursorRow(), screen.cursorCol()};
            window.clear();
            window.placeCursor(1, 1);
        } else {
            openDialog(Dialog::Message, "Macros");
        }
    }
    ~NamingWindow() {
        if (borrowed_) {
            kit::screen().restoreRect(borrowed_->contents);
            kit::screen().setCursor(borrowed_->cursorRow, borrowed_->cursorCol);
        } else if (kit::topWindow() == &messageWindow()) {
            closeDialog();
        }
    }
    NamingWindow(const NamingWindow&) = delete;
    NamingWindow& operator=(const NamingWindow&) = delete;

    void clear() {
        messageWindow().clear();
        messageWindow().placeCursor(1, 1);
    }

private:
    std::optional<BorrowedWindow> borrowed_;
};

// Asks for the key a new macro goes to; nothing when the user gave up with Esc.
std::optional<kit::KeyWord> askAssignedKey() {
    for (;;) {
        const kit::KeyWord key = promptForKey(kAssignPrompt);
        // Esc would make the program's way back a macro: it gives up instead.
        if (key == key::Esc) return std::nullopt;
        if (kit::macros().find(key) == 0) return key;
        const int answer = ask(kReplaceQuestion, kit::KeySet{'Y', 'N', 27}, 0, 2);
        if (answer == 'Y') return key;
        if (answer == 27) return std::nullopt;
    }
}

void defineRecording(kit::KeyWord key, const std::vector<kit::KeyWord>& keys, const std::string& name) {
    const int answer = kit::macros().define(key, keys, name);
    // An empty recording (answer 3) defines nothing but still counts as a change.
    if (answer == 1 || answer == 2)
        errorBox(kSaveError);
    else
        state().changed = true;
}

std::string macroListEntry(const kit::Macro& macro) {
    return kit::padRight(kit::keyName(macro.key), 7) + ": " + kit::padRight(macro.name, kNameLength);
}

// A typed file name: '\' is read as '/' and blanks round it are dropped.
std::string cleanFileName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool needsPicker(const TextEntry& entry) {
    return entry.lastKey == key::F(10) || entry.text.empty() || entry.text.find_first_of("*?") != std::string::npos;
}

// A macro file name always ends in .MAC; one that already does in another letter case keeps
// it, so that the existing file is the one found.
std::string withMacroExtension(const std::string& name) {
    if (kit::upperCase(kit::fileExtension(name)) == "MAC") return name;
    return kit::forceExtension(name, "MAC");
}

// The "Macro file name: " loop of the Read and Write commands, in the open dialog. Nothing on
// Esc.
std::optional<std::string> askMacroFileName(bool forWriting) {
    for (;;) {
        const std::string current = macroFileName();
        // The offered path is shown from its start: its directory says where the macros go.
        std::optional<TextEntry> entry = askText(kFilePrompt, current, 2, kFileNameLength, kFileNameShown, true);
        if (!entry) return std::nullopt;
        entry->text = cleanFileName(entry->text);
        std::string name = entry->text;
        if (needsPicker(*entry)) {
            std::string mask = "*.MAC";
            if (!forWriting && !entry->text.empty() && entry->text != current) mask = entry->text;
            PickFileResult picked = pickFile(mask, kit::fileattr::All);
            name = picked.answer == 0 ? picked.path : std::string();
        }
        if (!name.empty()) return withMacroExtension(name);
    }
}

void macroFileCommand(bool forWriting) {
    HelpTopicScope topic(topic::MacroFunctions);
    openDialog(Dialog::Message, forWriting ? "Write macro file" : "Read macro file");
    std::optional<std::string> name = askMacroFileName(forWriting);
    if (!name) {
        closeDialog();
        return;
    }
    if (!forWriting) {
        closeDialog();
        // A failed read leaves the table as it was (the kit reads into it only once the whole
        // file proved sound), so the changed flag stays too.
        if (kit::macros().readFile(*name, false) != 0) {
            errorBox(kCannotRead);
            return;
        }
        session().macroFilePath = *name;
        state().changed = false;
        return;
    }
    // A failed write keeps the changed flag, so the macros are still offered for saving.
    if (kit::macros().writeFile(*name) != 0) {
        errorBox(kCannotWrite);
    } else {
        waitForEsc(kSaved, 2, 9);
        session().macroFilePath = *name;
        state().changed = false;
    }
    closeDialog();
}

}  // namespace

bool macrosChanged() { return state().changed; }
void setMacrosChanged(bool changed) { state().changed = changed; }

std::string macroFileName() {
    const Session& s = session();
    return s.macroFilePath.empty() ? std::string(kMacroFileName) : s.macroFilePath;
}

void installMacroSupport() {
    state() = MacroRunState{};
    state().installed = true;
    kit::keyboard().setWaitHook(keepIndicatorOnTop);
}

bool macroSupportInstalled() { return state().installed; }

void toggleMacroRecording() {
    if (state().naming) return;
    if (kit::macros().recording())
        stopMacroRecording();
    else
        startMacroRecording();
}

void startMacroRecording() {
    kit::macros().startRecording();
    showIndicator();
}

void stopMacroRecording() {
    kit::MacroEngine& engine = kit::macros();
    if (!engine.recording()) {
        errorBox(kNotRecording);
        return;
    }
    removeIndicator();
    engine.stopRecording();
    engine.disablePlayback();
    // The last key recorded is the one that gave this command; a full recording may not
    // hold it.
    std::vector<kit::KeyWord> keys = engine.recorded();
    if (!keys.empty() && (keys.size() < static_cast<size_t>(kit::kMaxMacroKeys) || keys.back() == kit::keyboard().lastKey()))
        keys.pop_back();

    FlagScope naming(state().naming);
    HelpTopicScope topic(topic::MacroRecording);
    std::optional<kit::KeyWord> assigned;
    std::string name;
    {
        NamingWindow window;
        std::optional<TextEntry> entry = askText(kNamePrompt, "", 4, kNameLength);
        if (entry) {
            name = entry->text;
            window.clear();
            assigned = askAssignedKey();
        }
    }
    if (assigned) defineRecording(*assigned, keys, name);
    engine.enablePlayback();
}

void listMacros() {
    openDialog(Dialog::List, "Defined macros");
    kit::Window& window = dialogWindow(Dialog::List);
    const int lastRow = window.insideHeight();
    std::vector<int> used;
    for (int slot = 1; slot <= kit::kMacroSlots; ++slot)
        if (kit::macros().slot(slot).used()) used.push_back(slot);
    if (used.empty()) window.write(kNoMacros, 1, 1, colour(role::Prompt));
    int row = 1;
    for (size_t i = 0; i < used.size(); ++i) {
        window.write(macroListEntry(kit::macros().slot(used[i])), row++, 1, colour(role::Prompt));
        // Every full page waits, also the last one.
        if (row > kEntriesPerPage) {
            window.write(kContinue, 17, 1, colour(role::MenuHelp));
            flushKeyboard();
            kit::readKey();
            window.clear();
            row = 1;
        }
    }
    const int width = window.insideWidth();
    window.write(kit::centre(kReturn, static_cast<size_t>(width)), lastRow, 1, colour(role::MenuHelp));
    for (;;) {
        const kit::KeyWord key = kit::readKey();
        if (key == key::Alt('M')) {
            moveWindow();
            continue;
        }
        if (key == key::Alt('X')) requestExit();
        break;
    }
    closeDialog();
}

void editMacro() {
    HelpTopicScope topic(topic::EditingMacro);
    std::optional<kit::KeyWord> key = askForMacroKey("Macro edit", kEditPrompt);
    if (!key) return;
    const int slot = kit::macros().find(*key);
    if (slot == 0) {
        errorBox(kNotDefined);
        return;
    }
    kit::Screen& screen = kit::screen();
    kit::SavedRect area;
    try {
        area = screen.saveRect(7, 2, 16, 80);
    } catch (const std::bad_alloc&) {
        errorBox(kNoScreen);
        return;
    }
    // The box's shadow: a row below it and two columns right of it.
    screen.fastWrite(std::string(74, ' '), 16, 4, 0x00);
    for (int row = 8; row <= 16; ++row) screen.fastWrite("  ", row, 78, 0x00);
    const kit::Macro macro = kit::macros().slot(slot);  // a copy: defining again changes the slot
    kit::MacroEditResult edited = kit::editMacroKeys(*key, macro.keys, kit::BoxCorners{2, 7, 77, 15}, colour(role::MenuLetter), colour(role::Text));
    screen.restoreRect(area);
    if (!edited.changed) return;
    if (kit::macros().define(*key, edited.keys, macro.name) != 0)
        errorBox(kCannotUpdate);
    else
        state().changed = true;
}

void editMacroName() {
    HelpTopicScope topic(topic::EditingMacro);
    kit::macros().disablePlayback();
    openDialog(Dialog::Message, "Macro edit");
    const kit::KeyWord key = promptForKey(kEditPrompt);
    kit::macros().enablePlayback();
    if (key == key::Esc) {
        closeDialog();
        return;
    }
    const int slot = kit::macros().find(key);
    if (slot == 0) {
        closeDialog();
        errorBox(kNotDefined);
        return;
    }
    messageWindow().clear();
    messageWindow().placeCursor(1, 1);
    std::optional<TextEntry> entry = askText(kNamePrompt, kit::macros().slot(slot).name, 0, kNameLength);
    closeDialog();
    if (!entry) return;
    if (kit::macros().setName(key, entry->text))
        state().changed = true;
    else
        errorBox(kCannotUpdate);
}

void removeOneMacro() {
    HelpTopicScope topic(topic::MacroFunctions);
    std::optional<kit::KeyWord> key = askForMacroKey("Macro delete", kDeletePrompt);
    if (!key) return;
    if (kit::macros().remove(*key))
        state().changed = true;
    else
        errorBox(kNoMacroForKey);
}

void removeAllMacros() {
    HelpTopicScope topic(topic::MacroFunctions);
    openDialog(Dialog::Message, "Delete all macros");
    const int answer = ask(kRemoveAllQuestion, kit::KeySet{'Y', 'N', 27}, 2, 2);
    closeDialog();
    if (answer != 'Y') return;
    kit::macros().removeAll();
    state().changed = true;
}

void readMacroFileCommand() { macroFileCommand(false); }
void writeMacroFileCommand() { macroFileCommand(true); }

bool runMacroCommand(int code) {
    switch (code) {
        case macro_command::StartRecording: startMacroRecording(); return true;
        case macro_command::StopRecording: stopMacroRecording(); return true;
        case macro_command::List: listMacros(); return true;
        case macro_command::Edit: editMacro(); return true;
        case macro_command::EditName: editMacroName(); return true;
        case macro_command::RemoveOne: removeOneMacro(); return true;
        case macro_command::RemoveAll: removeAllMacros(); return true;
        case macro_command::ReadFile: readMacroFileCommand(); return true;
        case macro_command::WriteFile: writeMacroFileCommand(); return true;
        default: return false;
    }
}

int loadMacroFile() {
    const int answer = kit::macros().readFile(macroFileName(), false);
    if (answer == 0) state().changed = false;
    kit::macros().enablePlayback();
    return answer;
}

void askToSaveMacros() {
    if (!state().changed) return;
    openDialog(Dialog::Message, "Warning");
    beep();
    flushKeyboard();
    const bool save = askYesNo(kSaveQuestion, 'Y', 2, 2);
    closeDialog();
    // Y is the Write macro file command itself: the last macro file is offered and can be
    // changed, and the user sees that the macros were saved.
    if (save) writeMacroFileCommand();
}

void suspendMacros() {
    removeIndicator();
    kit::macros().stopRecording();
    kit::macros().stopPlayback();
    kit::macros().disablePlayback();
    // The macro support steps aside with its table: afterwards the table is the macro file's
    // again, also when the file is missing, so that what is in memory never differs from the
    // file while the changed flag says it does not.
    kit::macros().removeAll();
    state().changed = false;
}

void resumeMacros() { loadMacroFile(); }

}  // namespace ui
