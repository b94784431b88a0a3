// The kit's line editor: one text field edited in place with WordStar-style commands.
//
// Every key goes through kit::readKey(), so macros play back into a field and are recorded
// from it. A command hook turns each key into an EntryCommand; the default hook is the
// program's table of entry keys, and a caller can wrap it to end the field on more keys.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/input_events.h"
#include "terminal/keys.h"

namespace kit {

enum class EntryCommand : uint8_t {
    Ignore,          // the key does nothing
    Character,       // insert or overtype the key's character
    EndField,        // the field ends; the caller looks at the key
    CancelField,     // the field ends as escaped
    MoveWindow,      // move the window, request a reposition, end the field
    ToggleMacro,     // start or stop macro recording; the field goes on
    CursorLeft,
    CursorRight,
    CursorHome,
    CursorEnd,
    WordLeft,
    WordRight,
    DeleteLeft,      // the character left of the cursor
    DeleteHere,      // the character at the cursor
    DeleteWordRight,
    DeleteAll,
    DeleteToEnd,
    DeleteToStart,
    RestoreText,     // back to the text the field started with
    ToggleInsert,
    QuotePrefix,     // Ctrl-Q: the next key completes the command
    LiteralNext,     // Ctrl-P: the next key's character is taken as it is
};

// The switches and callbacks the owner of entry fields sets; the program keeps one for its
// whole run, a test or a small tool its own.
struct EntryOptions {
    // PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn end the field; Alt-J, Alt-X, Alt-C, Alt-W, Alt-U, Alt-N,
    // Alt-P, F9 and Alt-F10 cancel it. Off: those keys are ignored.
    bool navigationMode = false;
    // Alt-M moves the window (moveWindow) and ends the field with repositionRequest set.
    bool windowMovingAllowed = true;
    // Set by Alt-M; the field's owner clears it, redraws its prompt and asks again.
    bool repositionRequest = false;
    // Set with the reposition request when keys had reached the text: the field asked again
    // goes on being edited (typing adds at the cursor); the next field read takes it back.
    bool resumeEditing = false;
    // Insert (true) or overtype; Ins switches it and the choice carries over to later fields.
    bool insertMode = true;
    std::function<void()> moveWindow;            // installed by the program
    std::function<void()> toggleMacroRecording;  // installed by the program
    // A typed character that does not fit the full field; the program beeps, so that nothing
    // typed is dropped unnoticed.
    std::function<void()> characterRefused;
};

// The key -> command map the editor calls for every key (not for the key after Ctrl-Q or
// Ctrl-P). A caller's hook usually handles a few keys and passes the rest to
// defaultEntryCommand.
using EntryHook = std::function<EntryCommand(KeyWord key, const EntryOptions& options)>;

EntryCommand defaultEntryCommand(KeyWord key, const EntryOptions& options);
// The command a Ctrl-Q prefix makes with the key after it: S start, D end, Y delete to the
// end, L restore (either case or the control form); Ignore for anything else.
EntryCommand quotedEntryCommand(KeyWord key);

// Where and how a field is drawn. The prompt is written at (row, col) in promptAttr; the field
// follows it directly, displayWidth cells wide (0: as wide as its length) in textAttr. A text
// longer than the display width scrolls horizontally.
struct FieldLayout {
    std::string_view prompt;
    int row = 1;
    int col = 1;
    uint8_t promptAttr = 0x07;
    uint8_t textAttr = 0x07;
    int length = 1;        // capacity: the text never grows beyond it (1..255)
    int displayWidth = 0;
    // What a click or the wheel stands for while the field is read (the view around it, say a
    // grid moving to the cell clicked); none, and they do nothing. Pasted text is the field's.
    InputHandler clicks;
    // The cursor starts on the first character instead of after the text, so that an offered
    // name longer than the display (or as long) is seen from its start.
    bool cursorAtStart = false;
    // A character typed as the field's first key replaces the offered text (a cursor or editing
    // key first keeps it for editing). true: the text is being edited already and typing goes
    // on at the cursor (a field asked again after a window move with what was typed).
    bool keepOnTyping = false;
};

struct EntryResult {
    std::string text;
    bool escaped = false;  // Esc or a cancelling key; text is then what was typed so far
    KeyWord lastKey = 0;   // the key that ended the field (also kit::keyboard().lastKey())
    bool edited = false;   // a key reached the text: asked again, it keeps being edited
};

// Edits start (cut to the field's length) and answers the text. The cursor starts after the
// text (or on its start, see FieldLayout::cursorAtStart); the first character typed before any
// other key replaces the text (unless FieldLayout::keepOnTyping). hook empty: defaultEntryCommand.
EntryResult readString(const FieldLayout& field, std::string_view start, EntryOptions& options,
                       const EntryHook& hook = {});

}  // namespace kit
