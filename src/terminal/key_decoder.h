// Turns the bytes a terminal sends into PC key words. It knows the common forms of xterm,
// VTE, tmux, screen, rxvt and the Linux console (CSI and SS3 keys, the xterm modifier
// parameters, modifyOtherKeys, kitty's CSI u, rxvt's ^ $ @ endings, the console's ESC [ [ A)
// and takes the key strings of the current terminal's terminfo entry on top of that.
// It is pure: no terminal, no clock. The back-end feeds it bytes, and tells it when the wait
// for the rest of a sequence ran out (a lone ESC is Esc only then).
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/input_events.h"
#include "terminal/keys.h"

namespace kit {

// A key before it becomes a PC key word: a named key or a CP437 character, with modifiers.
enum class NamedKey : uint8_t {
    None, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Begin,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Tab, Enter, Esc, Backspace,
};
constexpr NamedKey functionKey(int n) { return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1); }

// Modifier bits as the xterm parameters count them (parameter = 1 + bits).
namespace modifier {
constexpr uint8_t Shift = 1, Alt = 2, Ctrl = 4;
constexpr uint8_t CapsLock = 64;  // reported by kitty's keyboard protocol
}

struct KeyEvent {
    NamedKey named = NamedKey::None;
    uint8_t ch = 0;  // the CP437 character when named is None
    uint8_t mods = 0;
    bool operator==(const KeyEvent&) const = default;
};

// The PC key word of a key, nothing for a combination the PC keyboard does not have.
std::optional<KeyWord> pcKeyWord(const KeyEvent& event);

// The Linux console sends the same bytes for Left and Ctrl-Left, PgUp and Ctrl-PgUp, Enter and
// Ctrl-Enter ...: the shift state read as the key arrives (kit::shift bits) tells them apart.
// With Ctrl alone held, the plain key word of a cursor, editing or function key, Enter or
// Backspace becomes its Ctrl form (so Ctrl-M, which sends Enter's byte, is Ctrl-Enter there
// too); every other key word is answered as it is.
KeyWord withHeldModifiers(KeyWord key, uint8_t shiftBits);

// What one terminal sends for its keys, as its terminfo entry tells.
struct TerminalKeys {
    std::vector<std::pair<std::string, KeyEvent>> sequences;  // escape sequences only
    bool backspaceIsCtrlH = false;  // kbs is ^H: then ^H is Backspace, else Ctrl-Backspace
    // kf11..kf20 are the shifted F1..F10 (console, rxvt, vt220) rather than F11, F12 and
    // xterm's modified keys; it also makes the plain CSI 23~ and 24~ Shift-F1 and Shift-F2.
    bool shiftedFunctionKeysFollowF10 = false;
    // Where the terminal's character set is not UTF-8: the characters of the bytes 80h..FFh
    // (0 for none, which then are Meta keys as before). Empty: typed text is UTF-8.
    std::optional<std::array<char32_t, 128>> highBytes;
};

// Reads the key strings of a terminfo entry; nothing when the entry is unknown. It leaves
// the process's current terminal set-up as it found it.
std::optional<TerminalKeys> readTerminalKeys(const std::string& termName);

class KeyDecoder {
public:
    explicit KeyDecoder(TerminalKeys keys = {});

    void feed(std::string_view bytes);
    // The wait for more bytes ran out: what is held is decided now (ESC alone is Esc,
    // ESC [ alone Alt-[, an unfinished sequence is dropped).
    void timeOut();
    // Held bytes that may still begin a longer sequence: wait briefly, then timeOut().
    bool waitingForMore() const { return !held_.empty() && !inPaste_; }

    // The next key word; key::InputEvent stands for the event nextEvent() then gives (a mouse
    // report, or text pasted between the bracketed-paste markers).
    std::optional<KeyWord> nextKey();
    bool hasKey() const { return !keys_.empty(); }
    std::optional<InputEvent> nextEvent();
    // Characters refused since the last call (typed characters the PC character set lacks).
    int takeRefused();
    // Modifier keys as last reported by a terminal that sends events for them (kitty's
    // keyboard protocol), as kit::shift bits; nothing when none ever reported.
    std::optional<uint8_t> reportedShiftState() const { return reportedShift_; }

    // The terminal's answers to the keyboard query, which come in among the keys whenever the
    // terminal sends them and are never keys: CSI ? flags u (it speaks kitty's keyboard
    // protocol) and CSI ? ... c (device attributes, which every terminal answers last).
    struct QueryAnswers {
        bool keyboardProtocol = false;
        bool deviceAttributes = false;
    };
    // The answers seen since the last call.
    QueryAnswers takeQueryAnswers();

    void clear();

private:
    enum class Status { Key, Dropped, Refused, NeedMore, Mouse };
    struct Step {
        Status status = Status::Dropped;
        size_t length = 1;
        KeyEvent event{};
        MouseEvent mouse{};
    };

    void decode(bool final);
    Step step(std::string_view bytes, bool final);
    Step escape(std::string_view bytes, bool final);
    Step controlOrText(std::string_view bytes, bool final);
    // A CSI or SS3 sequence at bytes[0] (ESC [ or ESC O): its length and meaning.
    Step escapeSequence(std::string_view bytes, bool final);
    std::optional<KeyEvent> csiMeaning(std::string_view sequence);
    std::optional<KeyEvent> ss3Meaning(std::string_view sequence);
    std::optional<KeyEvent> tildeKey(int number, uint8_t mods) const;
    std::optional<KeyEvent> codePointKey(long code, long shiftedCode, uint8_t mods, int eventType);
    const KeyEvent* terminfoMatch(std::string_view sequence) const;
    // A terminfo sequence outside CSI and SS3 at the start of bytes (the console's ESC Tab).
    Step otherTerminfoSequence(std::string_view bytes, bool final) const;
    void emit(const KeyEvent& event);
    // Inside a bracketed paste: takes the text up to the end marker; false when it is not
    // there yet (all but a possible start of the marker is taken).
    bool takePaste(std::string_view bytes, size_t& used);
    void finishPaste();

    TerminalKeys terminal_;
    std::string held_;
    std::deque<KeyWord> keys_;
    int refused_ = 0;
    bool skippingLongSequence_ = false;
    std::optional<uint8_t> reportedShift_;
    QueryAnswers answers_;
    std::deque<InputEvent> events_;
    bool inPaste_ = false;
    std::string pasted_;  // the paste's bytes as sent
};

}  // namespace kit
