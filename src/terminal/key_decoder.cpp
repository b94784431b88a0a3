/*
 * Turns the raw bytes a terminal sends into PC key words, mouse events and pasted text. feed()
 * adds bytes to held_ and decode() consumes what it can from the front; an unfinished sequence
 * stays held until more bytes arrive or timeOut() forces a decision. Each step yields a KeyEvent,
 * which pcKeyWord() turns into a word for the keys_ queue. Mouse reports and pastes go to events_,
 * with a key::InputEvent marker put in keys_ at the same moment, so their order among the keys is
 * kept. readTerminalKeys() builds the table of terminal-specific sequences that the decoder
 * consults beside its built-in rules.
 */
#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "base/cp437.h"
#include "terminal/terminfo.h"

namespace kit {

namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer than any key a terminal sends; a longer "sequence" is noise and is skipped.
constexpr size_t kMaxSequence = 48;

// The three classes do not overlap. Parameter and intermediate bytes continue a CSI sequence and a
// final byte ends it; control bytes and bytes from 0x7F up are in none of them, so they break a
// sequence off.
bool isFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool isParameterByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// An event holds either a named key with ch 0, or a character with NamedKey::None. pcKeyWord()
// tells the two kinds apart by the named field alone.
KeyEvent named(NamedKey key, uint8_t mods = 0) { return KeyEvent{key, 0, mods}; }
KeyEvent character(uint8_t ch, uint8_t mods = 0) { return KeyEvent{NamedKey::None, ch, mods}; }

// The four PC key words of a named key: plain, with Shift, with Ctrl, with Alt (0: none).
struct PcForms {
    KeyWord plain, shift, ctrl, alt;
};

// Keys without a case of their own are taken to be F1 to F10, so those ten must stay consecutive
// in NamedKey, and any other new key needs its own case. F3, for example, gives n = 3.
PcForms pcForms(NamedKey key) {
    switch (key) {
        case NamedKey::Up: return {0x4800, 0x4800, 0x8D00, 0x9800};
        case NamedKey::Down: return {0x5000, 0x5000, 0x9100, 0xA000};
        case NamedKey::Left: return {0x4B00, 0x4B00, 0x7300, 0x9B00};
        case NamedKey::Right: return {0x4D00, 0x4D00, 0x7400, 0x9D00};
        case NamedKey::Home: return {0x4700, 0x4700, 0x7700, 0x9700};
        case NamedKey::End: return {0x4F00, 0x4F00, 0x7500, 0x9F00};
        case NamedKey::PgUp: return {0x4900, 0x4900, 0x8400, 0x9900};
        case NamedKey::PgDn: return {0x5100, 0x5100, 0x7600, 0xA100};
        case NamedKey::Ins: return {0x5200, 0x5200, 0x9200, 0xA200};
        case NamedKey::Del: return {0x5300, 0x5300, 0x9300, 0xA300};
        // The 0 means there is no Alt form, so pcKeyWord() returns nothing for Alt with this key.
        case NamedKey::Begin: return {0x4C00, 0x4C00, 0x8F00, 0};
        case NamedKey::F11: return {0x8500, 0x8700, 0x8900, 0x8B00};
        case NamedKey::F12: return {0x8600, 0x8800, 0x8A00, 0x8C00};
        case NamedKey::Tab: return {key::Tab, key::ShiftTab, 0x9400, 0xA500};
        case NamedKey::Enter: return {key::Enter, key::Enter, key::CtrlEnter, 0x1C00};
        case NamedKey::Esc: return {key::Esc, key::Esc, key::Esc, 0x0100};
        case NamedKey::Backspace: return {key::Backspace, key::Backspace, key::CtrlBackspace, 0x0E00};
        case NamedKey::None: return {0, 0, 0, 0};
        default: break;
    }
    int n = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;  // F1..F10
    return {key::F(n), key::ShiftF(n), key::CtrlF(n), key::AltF(n)};
}

bool isLetter(uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

// Returns nothing when the character has no Alt word; the key is then dropped by emit(). The order
// of the tests matters, as the special cases must be caught before the general scan code rule.
std::optional<KeyWord> altCharacter(uint8_t ch) {
    if (isLetter(ch)) return key::Alt(static_cast<char>(ch));
    if (isDigit(ch)) return key::AltDigit(ch - '0');
    if (ch == '-') return KeyWord{0x8200};
    if (ch == '=') return KeyWord{0x8300};
    if (ch == ' ') return key::Space;
    if (ch < 0x80) {
        // The general rule keeps the scan code of the plain key and sets the character half to 0,
        // which is how a PC marks a key that types no character.
        uint8_t scan = scanCode(charKey(ch));
        if (scan != 0) return keyWord(scan, 0);
    }
    return std::nullopt;
}

// Where a control code exists, the low byte holds it and the high byte the scan code: '[' gives
// 0x1A1B, that is key 0x1A with code 0x1B. Characters that share a key, such as '2' and '@', share
// a word. A character with no Ctrl form falls back to its plain word.
KeyWord ctrlCharacter(uint8_t ch) {
    if (isLetter(ch)) return key::Ctrl(static_cast<char>(ch));
    switch (ch) {
        case '2': case '@': return 0x0300;
        case '[': return 0x1A1B;
        case '\\': return 0x2B1C;
        case ']': return 0x1B1D;
        case '6': case '^': return 0x071E;
        case '-': case '_': return 0x0C1F;
        default: return charKey(ch);
    }
}

// A parameter list of a CSI sequence: numbers separated by ';', sub-numbers by ':'.
class CsiParameters {
public:
    // Parses the whole body at once, with -1 standing for a number that was not given. "1;;3:2"
    // becomes {1}, {-1}, {3, 2}, and an empty body becomes a single {-1}, so there is at least one
    // parameter.
    explicit CsiParameters(std::string_view body) {
        params_.emplace_back();
        params_.back().push_back(-1);
        for (char c : body) {
            if (c == ';') {
                params_.emplace_back();
                params_.back().push_back(-1);
            } else if (c == ':') {
                params_.back().push_back(-1);
            } else if (c >= '0' && c <= '9') {
                long& v = params_.back().back();
                if (v < 0) v = 0;
                // The test comes before the multiplication, so the largest value reached is
                // 99,999,999, which fits even a 32-bit long. Further digits are ignored.
                if (v < 10'000'000) v = v * 10 + (c - '0');  // capped: no overflow from noise
            } else {
                valid_ = false;
            }
        }
    }
    bool valid() const { return valid_; }
    // A parameter that is missing and one that is present but empty both give the fallback, so
    // callers need not tell "5" from "5;".
    long get(size_t index, size_t sub = 0, long fallback = -1) const {
        if (index >= params_.size() || sub >= params_[index].size()) return fallback;
        long v = params_[index][sub];
        return v < 0 ? fallback : v;
    }
    // The xterm modifier parameter (1 + bits) at index, as modifier bits.
    uint8_t modifiers(size_t index) const {
        // A missing parameter counts as 1, meaning no modifiers. 5 gives bits 4, which is Ctrl;
        // 256 gives 255, the most that fits the byte. Anything outside 1 to 256 is read as no
        // modifiers.
        long v = get(index, 0, 1);
        return v >= 1 && v <= 256 ? static_cast<uint8_t>(v - 1) : 0;
    }

private:
    std::vector<std::vector<long>> params_;
    bool valid_ = true;
};

// Translates the terminal's modifier bits to the PC shift state bits. The terminal's Shift bit
// does not say which side is held, so it is reported as the left one.
uint8_t keyboardProtocolShiftBits(uint8_t mods) {
    uint8_t bits = 0;
    if (mods & modifier::Shift) bits |= shift::LeftShift;
    if (mods & modifier::Ctrl) bits |= shift::Ctrl;
    if (mods & modifier::Alt) bits |= shift::Alt;
    return bits;
}

}  // namespace

// With several modifiers held, Alt wins over Ctrl and Ctrl over Shift: Ctrl-Shift-Up gives 0x8D00,
// the same as Ctrl-Up. Modifier bits other than these three have no effect here. An empty result
// means the PC has no word for the combination.
std::optional<KeyWord> pcKeyWord(const KeyEvent& event) {
    const bool alt = event.mods & modifier::Alt;
    const bool ctrl = event.mods & modifier::Ctrl;
    const bool shifted = event.mods & modifier::Shift;
    if (event.named != NamedKey::None) {
        PcForms forms = pcForms(event.named);
        KeyWord word = alt ? forms.alt : ctrl ? forms.ctrl : shifted ? forms.shift : forms.plain;
        if (word == 0) return std::nullopt;
        return word;
    }
    uint8_t ch = event.ch;
    if (alt) return altCharacter(ch);
    if (ctrl) return ctrlCharacter(ch);
    // Just the ASCII letters are raised here. Other shifted characters must arrive already
    // shifted, as codePointKey() sees to when the terminal reports the shifted code.
    if (shifted && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 32);
    return charKey(ch);
}

// Repairs a key whose bytes did not carry Ctrl, using a shift state learned separately: 0x4800
// (Up) with Ctrl held becomes 0x8D00. With Alt held too the word is left alone. A word that equals
// no plain form in the list, such as one already in its Ctrl form, is returned unchanged.
KeyWord withHeldModifiers(KeyWord key, uint8_t shiftBits) {
    if ((shiftBits & shift::Ctrl) == 0 || (shiftBits & shift::Alt) != 0) return key;
    // Not Tab: Ctrl-I sends it too, and the program has no use for Ctrl-Tab.
    static constexpr NamedKey upgraded[] = {
        NamedKey::Up,  NamedKey::Down, NamedKey::Left,  NamedKey::Right, NamedKey::Home,
        NamedKey::End, NamedKey::PgUp, NamedKey::PgDn,  NamedKey::Ins,   NamedKey::Del,
        NamedKey::F1,  NamedKey::F2,   NamedKey::F3,    NamedKey::F4,    NamedKey::F5,
        NamedKey::F6,  NamedKey::F7,   NamedKey::F8,    NamedKey::F9,    NamedKey::F10,
        NamedKey::F11, NamedKey::F12,  NamedKey::Enter, NamedKey::Backspace,
    };
    for (NamedKey named : upgraded) {
        const PcForms forms = pcForms(named);
        if (forms.plain == key) return forms.ctrl;
    }
    return key;
}

// Looks up all capability names in one call and pairs the answers with caps by index, so the order
// of caps must not change between the query and the last loop. Returns nothing when the terminfo
// lookup fails as a whole.
std::optional<TerminalKeys> readTerminalKeys(const std::string& termName) {
    struct Capability {
        std::string name;
        KeyEvent event;
    };
    // Several names may stand for one key. If two names have the same sequence, the one listed
    // earlier decides its meaning, so order matters when adding entries.
    std::vector<Capability> caps = {
        {"kcuu1", named(NamedKey::Up)},     {"kcud1", named(NamedKey::Down)},
        {"kcub1", named(NamedKey::Left)},   {"kcuf1", named(NamedKey::Right)},
        {"khome", named(NamedKey::Home)},   {"kend", named(NamedKey::End)},
        {"kpp", named(NamedKey::PgUp)},     {"knp", named(NamedKey::PgDn)},
        {"kich1", named(NamedKey::Ins)},    {"kdch1", named(NamedKey::Del)},
        {"kcbt", named(NamedKey::Tab, modifier::Shift)},
        {"kent", named(NamedKey::Enter)},   {"kb2", named(NamedKey::Begin)},
        {"kbeg", named(NamedKey::Begin)},   {"ka1", named(NamedKey::Home)},
        {"ka3", named(NamedKey::PgUp)},     {"kc1", named(NamedKey::End)},
        {"kc3", named(NamedKey::PgDn)},     {"kfnd", named(NamedKey::Home)},
        {"kslt", named(NamedKey::End)},
        {"kLFT", named(NamedKey::Left, modifier::Shift)},  {"kRIT", named(NamedKey::Right, modifier::Shift)},
        {"kHOM", named(NamedKey::Home, modifier::Shift)},  {"kEND", named(NamedKey::End, modifier::Shift)},
        {"kIC", named(NamedKey::Ins, modifier::Shift)},    {"kDC", named(NamedKey::Del, modifier::Shift)},
        {"kNXT", named(NamedKey::PgDn, modifier::Shift)},  {"kPRV", named(NamedKey::PgUp, modifier::Shift)},
        {"kri", named(NamedKey::Up, modifier::Shift)},     {"kind", named(NamedKey::Down, modifier::Shift)},
        {"kUP", named(NamedKey::Up, modifier::Shift)},     {"kDN", named(NamedKey::Down, modifier::Shift)},
    };
    // ncurses' extended names for modified keys: kUP5 is Ctrl-Up (the digit is 1 + modifier bits).
    const std::pair<const char*, NamedKey> extended[] = {
        {"kUP", NamedKey::Up},    {"kDN", NamedKey::Down}, {"kLFT", NamedKey::Left}, {"kRIT", NamedKey::Right},
        {"kHOM", NamedKey::Home}, {"kEND", NamedKey::End}, {"kIC", NamedKey::Ins},   {"kDC", NamedKey::Del},
        {"kNXT", NamedKey::PgDn}, {"kPRV", NamedKey::PgUp},
    };
    // Digits 2 to 8 give modifier bits 1 to 7, that is every combination of the three lowest bits.
    for (auto [base, key] : extended)
        for (int digit = 2; digit <= 8; ++digit)
            caps.push_back({std::string(base) + char('0' + digit), named(key, static_cast<uint8_t>(digit - 1))});
    const size_t firstFunctionKey = caps.size();
    // The function keys get empty events for now, because their meaning depends on the value of
    // kf13, known after the query. They must stay together from firstFunctionKey on, and kbs must
    // be last: the code below finds both by position.
    for (int n = 1; n <= 63; ++n) caps.push_back({"kf" + std::to_string(n), {}});
    caps.push_back({"kbs", {}});

    std::vector<std::string> names;
    for (const Capability& c : caps) names.push_back(c.name);
    std::optional<std::vector<std::string>> values = readTerminfoStrings(termName, names);
    if (!values) return std::nullopt;

    TerminalKeys keys;
    keys.backspaceIsCtrlH = values->back() == "\b";
    const std::string& kf13 = (*values)[firstFunctionKey + 12];
    // Index 12 from kf1 is kf13. A sequence like ESC [ 1 ; 2 P carries a modifier parameter and so
    // points to the xterm scheme; one without ';' is taken as a key number of its own, which means
    // that kf11 to kf20 are Shift-F1 to Shift-F10. tildeKey() uses this flag too, for 23 and 24.
    keys.shiftedFunctionKeysFollowF10 = !kf13.empty() && kf13.find(';') == std::string::npos;
    for (size_t i = firstFunctionKey; i < firstFunctionKey + 63; ++i) {
        int n = static_cast<int>(i - firstFunctionKey) + 1;
        if (keys.shiftedFunctionKeysFollowF10) {
            // Beyond kf20 this scheme assigns nothing; the event stays empty and the last loop
            // skips it.
            if (n <= 10) caps[i].event = named(functionKey(n));
            else if (n <= 20) caps[i].event = named(functionKey(n - 10), modifier::Shift);
        } else {
            // xterm's scheme: twelve keys per modifier combination.
            static constexpr uint8_t groupMods[] = {0, modifier::Shift, modifier::Ctrl, modifier::Ctrl | modifier::Shift,
                                                    modifier::Alt, modifier::Alt | modifier::Shift};
            // kf13 gives F1 with group 1, Shift-F1. The last one, kf63, gives 62 % 12 + 1 = 3 and
            // group 5, Alt-Shift-F3, so the index stays within the six groups.
            caps[i].event = named(functionKey((n - 1) % 12 + 1), groupMods[(n - 1) / 12]);
        }
    }
    // The bound leaves out the last entry, kbs, which has served its purpose above and is not a
    // sequence to match.
    for (size_t i = 0; i + 1 < caps.size(); ++i) {
        const std::string& seq = (*values)[i];
        // A sequence must start with ESC and have a second byte. Single bytes are left to
        // controlOrText(), and otherTerminfoSequence() reads the second byte of each entry without
        // checking the length.
        if (caps[i].event == KeyEvent{} || seq.size() < 2 || static_cast<uint8_t>(seq[0]) != kEsc) continue;
        bool known = std::any_of(keys.sequences.begin(), keys.sequences.end(),
                                 [&](const auto& entry) { return entry.first == seq; });
        if (!known) keys.sequences.emplace_back(seq, caps[i].event);
    }
    return keys;
}

KeyDecoder::KeyDecoder(TerminalKeys keys) : terminal_(std::move(keys)) {}

void KeyDecoder::feed(std::string_view bytes) {
    held_.append(bytes);
    decode(false);
}

// To be called when no more bytes have come for a while. It settles what is ambiguous by then: a
// lone ESC becomes the Esc key instead of the start of a sequence.
void KeyDecoder::timeOut() { decode(true); }

// Events come out in the order they were queued, one for each key::InputEvent word that nextKey()
// returns. Reading one queue without the other puts the two out of step.
std::optional<InputEvent> KeyDecoder::nextEvent() {
    if (events_.empty()) return std::nullopt;
    InputEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

namespace {
constexpr std::string_view kPasteStart = "\033[200~";
constexpr std::string_view kPasteEnd = "\033[201~";
// More is not kept of one paste: a terminal that never sends the end marker cannot make the
// program hold all that follows.
constexpr size_t kMaxPaste = 1 << 20;

// SGR mouse reports: CSI < button ; column ; row M (press, motion) or m (release).
std::optional<MouseEvent> sgrMouse(std::string_view sequence) {
    // Cuts off ESC [ < in front and the final letter behind: ESC [ < 0 ; 5 ; 7 M leaves "0;5;7",
    // the left button at column 5, row 7.
    CsiParameters params(sequence.substr(3, sequence.size() - 4));
    long b = params.get(0), col = params.get(1), row = params.get(2);
    // Columns and rows count from 1. A missing number reads as -1 and is rejected by the same
    // test.
    if (!params.valid() || b < 0 || col < 1 || row < 1) return std::nullopt;
    MouseEvent m;
    m.col = static_cast<int>(std::min(col, 1000L));
    m.row = static_cast<int>(std::min(row, 1000L));
    if (b & 4) m.mods |= shift::LeftShift;
    if (b & 8) m.mods |= shift::Alt;
    if (b & 16) m.mods |= shift::Ctrl;
    m.button = static_cast<int>(b & 3);
    // The wheel is tested first because its low two bits give a direction, not a button: 64 is up
    // and 65 is down. It has no release, so the final letter does not matter.
    if (b & 64) {
        if (m.button > 1) return std::nullopt;  // sideways wheels
        m.action = m.button == 0 ? MouseEvent::Action::WheelUp : MouseEvent::Action::WheelDown;
        m.button = 0;
        return m;
    }
    if (b & 32) {
        if (m.button == 3) return std::nullopt;  // moved with no button held
        m.action = MouseEvent::Action::Drag;
        return m;
    }
    m.action = sequence.back() == 'm' ? MouseEvent::Action::Release : MouseEvent::Action::Press;
    if (m.button == 3) return std::nullopt;  // the old release form
    return m;
}
}  // namespace

// Returns true when the paste is over, by its end marker or by reaching the size limit. On false,
// the bytes from used onward must stay held and be passed again with what follows.
bool KeyDecoder::takePaste(std::string_view bytes, size_t& used) {
    size_t end = bytes.find(kPasteEnd);
    if (end != std::string_view::npos) {
        // The size test guards the subtraction, which is unsigned and would wrap if the buffer
        // were already past the limit.
        if (pasted_.size() < kMaxPaste) pasted_.append(bytes.substr(0, std::min(end, kMaxPaste - pasted_.size())));
        used = end + kPasteEnd.size();
        finishPaste();
        return true;
    }
    // Keep back what may be the start of the end marker.
    size_t keep = 0;
    // Looks for the longest tail that matches the beginning of the marker. If the bytes end in ESC
    // [ 2 0, those four are kept, so a marker split between two reads is still recognised and does
    // not end up in the text.
    for (size_t n = std::min(bytes.size(), kPasteEnd.size() - 1); n > 0; --n)
        if (kPasteEnd.substr(0, n) == bytes.substr(bytes.size() - n)) {
            keep = n;
            break;
        }
    used = bytes.size() - keep;
    pasted_.append(bytes.substr(0, std::min(used, kMaxPaste - std::min(kMaxPaste, pasted_.size()))));
    // At the limit the paste ends without its marker, and what is left of these bytes is dropped
    // with it.
    if (pasted_.size() >= kMaxPaste) {
        finishPaste();
        used = bytes.size();
        return true;
    }
    return false;
}

// Converts the collected bytes to CP437 text and queues one event, even when no text is left.
// Characters that CP437 lacks are left out and not counted in refused_.
void KeyDecoder::finishPaste() {
    inPaste_ = false;
    InputEvent event;
    event.kind = InputEvent::Kind::Paste;
    std::string_view raw = pasted_;
    while (!raw.empty()) {
        auto b = static_cast<uint8_t>(raw[0]);
        char32_t code = b;
        size_t length = 1;
        if (b >= 0x80) {
            if (terminal_.highBytes) {
                code = (*terminal_.highBytes)[b - 0x80];
            } else {
                Utf8Step utf8 = decodeUtf8(raw);
                // Malformed UTF-8 becomes code 0, which the control test below skips. The length
                // is at least 1, so the loop moves on even over bytes that cannot be decoded.
                code = utf8.kind == Utf8Step::Kind::Ok ? utf8.codePoint : 0;
                length = std::max<size_t>(1, utf8.length);
            }
        }
        raw.remove_prefix(std::min(length, raw.size()));
        if (code < 0x20 || code == 0x7F) continue;  // line breaks, tabs, escapes
        // The result is tested again because CP437 has glyphs at control positions: the smiley
        // U+263A is 0x01 there and would be read as a control byte.
        if (std::optional<uint8_t> cp = unicodeToCp437(code); cp && *cp >= 0x20 && *cp != 0x7F) event.text.push_back(static_cast<char>(*cp));
    }
    pasted_.clear();
    events_.push_back(std::move(event));
    keys_.push_back(key::InputEvent);
}

std::optional<KeyWord> KeyDecoder::nextKey() {
    if (keys_.empty()) return std::nullopt;
    KeyWord k = keys_.front();
    keys_.pop_front();
    return k;
}

// Hands over the answers and resets them, so that an answer is reported once.
KeyDecoder::QueryAnswers KeyDecoder::takeQueryAnswers() { return std::exchange(answers_, QueryAnswers{}); }

// The number of characters, since the last call, that were typed but could not be turned into
// CP437. Reading it sets it back to 0.
int KeyDecoder::takeRefused() {
    int n = refused_;
    refused_ = 0;
    return n;
}

// Forgets pending input and any half-read paste or sequence. The query answers, the reported shift
// state and the terminal's table are kept.
void KeyDecoder::clear() {
    held_.clear();
    events_.clear();
    inPaste_ = false;
    pasted_.clear();
    keys_.clear();
    refused_ = 0;
    skippingLongSequence_ = false;
}

// An event for which the PC has no word disappears here without being counted as refused.
void KeyDecoder::emit(const KeyEvent& event) {
    if (std::optional<KeyWord> word = pcKeyWord(event)) keys_.push_back(*word);
}

// Works through held_ from the front and removes the consumed part once at the end, so the views
// made in the loop stay valid. final says that no more bytes are expected.
void KeyDecoder::decode(bool final) {
    size_t pos = 0;
    while (pos < held_.size()) {
        std::string_view rest = std::string_view(held_).substr(pos);
        if (inPaste_) {
            size_t used = 0;
            bool done = takePaste(rest, used);
            pos += used;
            if (!done) break;
            continue;
        }
        // Tested before step(), which would read the marker as an unknown ~ key and drop it. A
        // marker that has arrived in part is handled by step(), which asks for more.
        if (rest.substr(0, kPasteStart.size()) == kPasteStart) {
            inPaste_ = true;
            pos += kPasteStart.size();
            continue;
        }
        // The flag outlives the call, so a long sequence can be skipped over several reads. A
        // final byte is swallowed as its end; any other byte ends the skipping and is decoded
        // normally.
        if (skippingLongSequence_) {
            uint8_t b = static_cast<uint8_t>(rest[0]);
            if (isParameterByte(b) || isIntermediateByte(b)) {
                ++pos;
                continue;
            }
            skippingLongSequence_ = false;
            if (isFinalByte(b)) {
                ++pos;
                continue;
            }
        }
        Step s = step(rest, final);
        if (s.status == Status::NeedMore) break;
        if (s.status == Status::Key) emit(s.event);
        // The event and its marker are queued together, so the mouse action keeps its place among
        // the keys typed around it.
        if (s.status == Status::Mouse) {
            InputEvent event;
            event.mouse = s.mouse;
            events_.push_back(event);
            keys_.push_back(key::InputEvent);
        }
        if (s.status == Status::Refused) ++refused_;
        // At least one byte is consumed, or a step of length 0 would repeat forever.
        pos += std::max<size_t>(1, s.length);
    }
    // With final set, no step asks for more, so nothing stays held except, in an open paste, bytes
    // that may begin the end marker.
    held_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::step(std::string_view bytes, bool final) {
    if (static_cast<uint8_t>(bytes[0]) == kEsc) return escape(bytes, final);
    return controlOrText(bytes, final);
}

// Tries the meanings of ESC in order: a CSI or SS3 sequence, a sequence from terminfo, a second
// ESC, and last Alt with a key. A lone ESC waits for more until final.
KeyDecoder::Step KeyDecoder::escape(std::string_view bytes, bool final) {
    if (bytes.size() == 1) return final ? Step{Status::Key, 1, named(NamedKey::Esc)} : Step{Status::NeedMore};
    uint8_t second = static_cast<uint8_t>(bytes[1]);
    if (second == '[' || second == 'O') return escapeSequence(bytes, final);

    // Comes before the Alt rule, or a listed sequence such as ESC and a letter would be taken for
    // Alt with that letter. Dropped here means that nothing matched.
    Step other = otherTerminfoSequence(bytes, final);
    if (other.status != Status::Dropped) return other;

    if (second == kEsc) {
        // ESC ESC [ ... is the meta prefix before a key sequence (rxvt's Alt-F1); two ESCs
        // and nothing after them are two Esc keys.
        if (bytes.size() == 2) return final ? Step{Status::Key, 1, named(NamedKey::Esc)} : Step{Status::NeedMore};
        uint8_t third = static_cast<uint8_t>(bytes[2]);
        // Just the first ESC is consumed. The second starts the next step, so ESC ESC x comes out
        // as Esc and then Alt-X.
        if (third != '[' && third != 'O') return Step{Status::Key, 1, named(NamedKey::Esc)};
        Step inner = escapeSequence(bytes.substr(1), final);
        if (inner.status == Status::NeedMore) return inner;
        inner.length += 1;
        inner.event.mods |= modifier::Alt;
        return inner;
    }
    // ESC before another key is that key with Alt.
    Step inner = controlOrText(bytes.substr(1), final);
    if (inner.status == Status::NeedMore) return inner;
    inner.length += 1;
    inner.event.mods |= modifier::Alt;
    return inner;
}

// Reads one key that does not start with an escape sequence. ASCII is decided by the byte alone;
// higher bytes go through the terminal's own character set if it has one, and otherwise through
// UTF-8, with the eighth bit as Alt for what is left.
KeyDecoder::Step KeyDecoder::controlOrText(std::string_view bytes, bool final) {
    uint8_t b = static_cast<uint8_t>(bytes[0]);
    if (b < 0x80) {
        KeyEvent event;
        switch (b) {
            case 0x00: event = character('2', modifier::Ctrl); break;
            // Terminals differ in whether Backspace sends 0x08 or 0x7F. If terminfo says 0x08,
            // that byte is the plain key; otherwise it can be told apart and means Ctrl-Backspace.
            case 0x08: event = terminal_.backspaceIsCtrlH ? named(NamedKey::Backspace)
                                                          : named(NamedKey::Backspace, modifier::Ctrl); break;
            case 0x09: event = named(NamedKey::Tab); break;
            case 0x0A: event = named(NamedKey::Enter, modifier::Ctrl); break;
            case 0x0D: event = named(NamedKey::Enter); break;
            case 0x1B: event = named(NamedKey::Esc); break;
            case 0x1C: event = character('\\', modifier::Ctrl); break;
            case 0x1D: event = character(']', modifier::Ctrl); break;
            case 0x1E: event = character('6', modifier::Ctrl); break;
            case 0x1F: event = character('-', modifier::Ctrl); break;
            case 0x7F: event = named(NamedKey::Backspace); break;
            default:
                // Control bytes map back to letters: 0x03 gives 'a' + 2, that is Ctrl-C. The bytes
                // with another meaning, such as Tab and Enter, are caught by the cases above.
                event = b < 0x20 ? character(static_cast<uint8_t>('a' + b - 1), modifier::Ctrl) : character(b);
        }
        return Step{Status::Key, 1, event};
    }
    if (terminal_.highBytes) {
        // A zero entry means that the character set has nothing at this byte, which leaves it free
        // to be read as Alt: 0xE1 without its eighth bit is 0x61, Alt-A.
        if (char32_t code = (*terminal_.highBytes)[b - 0x80]) {
            std::optional<uint8_t> cp = unicodeToCp437(code);
            if (!cp) return Step{Status::Refused, 1};
            return Step{Status::Key, 1, character(*cp)};
        }
        uint8_t plain = b & 0x7F;
        if (isLetter(plain) || isDigit(plain)) return Step{Status::Key, 1, character(plain, modifier::Alt)};
        return Step{Status::Dropped, 1};
    }
    Utf8Step utf8 = decodeUtf8(bytes);
    // When time is up, several bytes of a broken character are refused as one. A single byte goes
    // on to the Alt rule below, since a lone 0xE1 may be Alt-A just as well as the start of a
    // character.
    if (utf8.kind == Utf8Step::Kind::Incomplete) {
        if (!final) return Step{Status::NeedMore};
        if (bytes.size() > 1) return Step{Status::Refused, bytes.size()};
    }
    if (utf8.kind == Utf8Step::Kind::Ok) {
        std::optional<uint8_t> cp = unicodeToCp437(utf8.codePoint);
        if (!cp) return Step{Status::Refused, utf8.length};
        return Step{Status::Key, utf8.length, character(*cp)};
    }
    // Not UTF-8: a terminal that sets the eighth bit for Meta.
    uint8_t plain = b & 0x7F;
    if (isLetter(plain) || isDigit(plain)) return Step{Status::Key, 1, character(plain, modifier::Alt)};
    return Step{Status::Dropped, 1};
}

// Needs ESC and then '[' or 'O' at the front. It first finds where the sequence ends and then asks
// what it means; sequences without a meaning are dropped whole, so their bytes do not appear as
// typed characters.
KeyDecoder::Step KeyDecoder::escapeSequence(std::string_view bytes, bool final) {
    const bool csi = bytes[1] == '[';
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    auto resolve = [&](size_t length, std::optional<KeyEvent> meaning) {
        // An entry from the terminal's own table overrides the built-in meaning of the same
        // sequence.
        if (const KeyEvent* listed = terminfoMatch(bytes.substr(0, length))) meaning = *listed;
        return meaning ? Step{Status::Key, length, *meaning} : Step{Status::Dropped, length};
    };
    if (bytes.size() == 2) {
        // Nothing followed ESC [ or ESC O: the user typed Alt-[ or Alt-O.
        if (final) return Step{Status::Key, 2, character(bytes[1], modifier::Alt)};
        return Step{Status::NeedMore};
    }
    // Must come before the general scan: '[' is itself a final byte, so the scan would stop there
    // and leave the letter to be typed as text.
    if (csi && byteAt(2) == '[') {
        // The Linux console's F1..F5: ESC [ [ A..E.
        if (bytes.size() == 3) return final ? Step{Status::Dropped, 3} : Step{Status::NeedMore};
        uint8_t last = byteAt(3);
        // The fourth byte is not consumed, so it is decoded afresh in the next step.
        if (!isFinalByte(last)) return Step{Status::Dropped, 3};
        std::optional<KeyEvent> meaning;
        if (last >= 'A' && last <= 'E') meaning = named(functionKey(last - 'A' + 1));
        return resolve(4, meaning);
    }
    size_t i = 2;
    for (; i < bytes.size(); ++i) {
        uint8_t b = byteAt(i);
        // The byte at i is not consumed. decode() sees it next with the flag set and skips from
        // there to the end of the sequence.
        if (i >= kMaxSequence) {
            skippingLongSequence_ = true;
            return Step{Status::Dropped, i};
        }
        // '$' is an intermediate byte and would otherwise continue the sequence, so ESC [ 2 $
        // would never end by itself. It counts as an ending just when something stands before it.
        if (csi && b == '$' && i > 2) break;  // rxvt's Shift ending
        if (isFinalByte(b)) break;
        bool allowed = csi ? (isParameterByte(b) || isIntermediateByte(b)) : ((b >= '0' && b <= '9') || b == ';');
        // A control or high byte inside: the sequence was broken off; drop what came of it.
        if (!allowed) return Step{Status::Dropped, i};
    }
    if (i == bytes.size()) return final ? Step{Status::Dropped, bytes.size()} : Step{Status::NeedMore};
    size_t length = i + 1;
    if (csi && length == 3 && byteAt(2) == 'M') {
        // An X10 mouse report: three raw bytes follow.
        if (bytes.size() < 6) return final ? Step{Status::Dropped, bytes.size()} : Step{Status::NeedMore};
        return Step{Status::Dropped, 6};
    }
    std::string_view sequence = bytes.substr(0, length);
    // These are replies to queries, not keys. Just the fact that a reply came is noted, for
    // takeQueryAnswers(); its numbers are not read.
    if (csi && byteAt(2) == '?' && (sequence.back() == 'u' || sequence.back() == 'c')) {
        (sequence.back() == 'u' ? answers_.keyboardProtocol : answers_.deviceAttributes) = true;
        return Step{Status::Dropped, length};
    }
    if (csi && byteAt(2) == '<' && (sequence.back() == 'M' || sequence.back() == 'm')) {
        Step mouse{Status::Dropped, length};
        if (std::optional<MouseEvent> m = sgrMouse(sequence)) {
            mouse.status = Status::Mouse;
            mouse.mouse = *m;
        }
        return mouse;
    }
    return resolve(length, csi ? csiMeaning(sequence) : ss3Meaning(sequence));
}

const KeyEvent* KeyDecoder::terminfoMatch(std::string_view sequence) const {
    for (const auto& [bytes, event] : terminal_.sequences)
        if (bytes == sequence) return &event;
    return nullptr;
}

// Handles listed sequences that start with neither ESC [ nor ESC O. The longest match wins, and
// while a still longer entry could be completed it asks for more. Dropped with length 0 tells
// escape() to try its other rules.
KeyDecoder::Step KeyDecoder::otherTerminfoSequence(std::string_view bytes, bool final) const {
    const std::pair<std::string, KeyEvent>* best = nullptr;
    bool longerPossible = false;
    for (const auto& entry : terminal_.sequences) {
        const std::string& seq = entry.first;
        if (seq[1] == '[' || seq[1] == 'O') continue;
        if (bytes.substr(0, seq.size()) == seq) {
            if (!best || seq.size() > best->first.size()) best = &entry;
        } else if (seq.size() > bytes.size() && std::string_view(seq).substr(0, bytes.size()) == bytes) {
            longerPossible = true;
        }
    }
    if (longerPossible && !final) return Step{Status::NeedMore};
    if (best) return Step{Status::Key, best->first.size(), best->second};
    return Step{Status::Dropped, 0};
}

// The numbers have gaps, hence the different offsets: 15 is F5 but 17 is F6 (17 - 11). In the same
// way 26 is Shift-F4, 28 is Shift-F5 and 31 is Shift-F7. 23 and 24 are ambiguous between terminals
// and are settled by the flag from kf13.
std::optional<KeyEvent> KeyDecoder::tildeKey(int number, uint8_t mods) const {
    auto shiftedF = [&](int n) { return named(functionKey(n), static_cast<uint8_t>(mods | modifier::Shift)); };
    switch (number) {
        case 1: case 7: return named(NamedKey::Home, mods);
        case 2: return named(NamedKey::Ins, mods);
        case 3: return named(NamedKey::Del, mods);
        case 4: case 8: return named(NamedKey::End, mods);
        case 5: return named(NamedKey::PgUp, mods);
        case 6: return named(NamedKey::PgDn, mods);
        case 11: case 12: case 13: case 14: case 15: return named(functionKey(number - 10), mods);
        case 17: case 18: case 19: case 20: case 21: return named(functionKey(number - 11), mods);
        case 23: return terminal_.shiftedFunctionKeysFollowF10 ? shiftedF(1) : named(NamedKey::F11, mods);
        case 24: return terminal_.shiftedFunctionKeysFollowF10 ? shiftedF(2) : named(NamedKey::F12, mods);
        case 25: case 26: return shiftedF(number - 22);
        case 28: case 29: return shiftedF(number - 23);
        case 31: case 32: case 33: case 34: return shiftedF(number - 24);
        default: return std::nullopt;  // bracketed-paste markers and keys the PC lacks
    }
}

// Turns a reported code point into a key. shiftedCode is -1 when the terminal gave none. Nothing
// is returned for releases, for modifier keys alone and for characters that cannot be shown; as
// side effects it updates reportedShift_ and refused_.
std::optional<KeyEvent> KeyDecoder::codePointKey(long code, long shiftedCode, uint8_t mods, int eventType) {
    constexpr int kRelease = 3;
    // kitty's codes for the modifier keys themselves: the seam for the key-help lines.
    uint8_t modifierBit = 0;
    switch (code) {
        case 57441: modifierBit = shift::LeftShift; break;
        case 57447: modifierBit = shift::RightShift; break;
        case 57442: case 57448: modifierBit = shift::Ctrl; break;
        case 57443: case 57449: modifierBit = shift::Alt; break;
        default: break;
    }
    if (modifierBit != 0) {
        uint8_t state = keyboardProtocolShiftBits(mods);
        // The bit of the key itself is set on a press and cleared on a release whatever mods says
        // about it; the other modifiers are taken from mods.
        if (eventType == kRelease) state &= static_cast<uint8_t>(~modifierBit);
        else state |= modifierBit;
        reportedShift_ = state;
        return std::nullopt;
    }
    // Comes after the modifier keys, whose releases are needed to keep the shift state right.
    if (eventType == kRelease || code < 0) return std::nullopt;
    switch (code) {
        case 8: case 127: return named(NamedKey::Backspace, mods);
        case 9: return named(NamedKey::Tab, mods);
        case 10: return named(NamedKey::Enter, static_cast<uint8_t>(mods | modifier::Ctrl));
        case 13: return named(NamedKey::Enter, mods);
        case 27: return named(NamedKey::Esc, mods);
        default: break;
    }
    // kitty's keypad keys.
    if (code >= 57399 && code <= 57408) return character(static_cast<uint8_t>('0' + code - 57399), mods);
    // The 0 fills the place of 57414, the keypad's Enter, which is returned before the table is
    // read.
    static constexpr std::array<char, 7> keypadChars = {'.', '/', '*', '-', '+', 0, '='};
    if (code >= 57409 && code <= 57415) {
        if (code == 57414) return named(NamedKey::Enter, mods);
        return character(static_cast<uint8_t>(keypadChars[code - 57409]), mods);
    }
    static constexpr std::array<NamedKey, 11> keypadKeys = {
        NamedKey::Left, NamedKey::Right, NamedKey::Up,  NamedKey::Down, NamedKey::PgUp, NamedKey::PgDn,
        NamedKey::Home, NamedKey::End,   NamedKey::Ins, NamedKey::Del,  NamedKey::Begin};
    if (code >= 57417 && code <= 57427) return named(keypadKeys[code - 57417], mods);
    // Must follow the keypad and modifier tests, because their codes lie in this excluded range as
    // well.
    if (code < 32 || code >= 57344) return std::nullopt;  // other controls, kitty's private-use keys
    // The terminal knows the keyboard layout, so its shifted code is used as it is: '1' with
    // shifted code '!' gives '!'. Shift has then done its work and is removed.
    if ((mods & modifier::Shift) && shiftedCode > 0) {
        code = shiftedCode;
        mods &= static_cast<uint8_t>(~modifier::Shift);
    }
    // Ctrl-J is the byte of Ctrl-Enter wherever keys come as bytes, and the program's help
    // names it so: where the terminal reports the key itself, it stays Ctrl-Enter.
    if ((code == 'j' || code == 'J') && (mods & (modifier::Ctrl | modifier::Alt)) == modifier::Ctrl)
        return named(NamedKey::Enter, modifier::Ctrl);
    // The protocol reports the key, not the text: Caps Lock turns the case of letters.
    if ((mods & modifier::CapsLock) && code < 128 && std::isalpha(static_cast<int>(code))) {
        // Caps Lock reverses the case that Shift would give: 'a' becomes 'A', and with Shift it
        // stays 'a'. Shift is removed afterwards, or pcKeyWord() would raise the letter again.
        const bool shifted = (mods & modifier::Shift) || std::isupper(static_cast<int>(code));
        code = shifted ? std::tolower(static_cast<int>(code)) : std::toupper(static_cast<int>(code));
        mods &= static_cast<uint8_t>(~modifier::Shift);
    }
    std::optional<uint8_t> cp = unicodeToCp437(static_cast<char32_t>(code));
    // A character that CP437 lacks counts as refused. One that maps to a control position is
    // dropped without being counted, since its byte would be taken for a control key.
    if (!cp || *cp < 0x20 || *cp == 0x7F) {
        if (!cp) ++refused_;
        return std::nullopt;
    }
    return character(*cp, mods);
}

// Reads the parameters as key or number, then modifiers with the event type as sub-number, then
// text. ESC [ 1 ; 5 A has modifier parameter 5, bits 4, and gives Ctrl-Up.
std::optional<KeyEvent> KeyDecoder::csiMeaning(std::string_view sequence) {
    uint8_t finalByte = static_cast<uint8_t>(sequence.back());
    std::string_view body = sequence.substr(2, sequence.size() - 3);
    if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) return std::nullopt;
    CsiParameters params(body);
    if (!params.valid()) return std::nullopt;  // intermediate bytes: not a key
    const uint8_t mods = params.modifiers(1);
    const int eventType = static_cast<int>(params.get(1, 1, 1));
    if (finalByte == 'u') {
        // The text the key produced (the protocol's associated text) is what was typed, on any
        // keyboard layout (AltGr letters, dead keys); keys with Ctrl or Alt are keys, not text.
        const long text = params.get(2, 0);
        // The text already reflects Shift and Caps Lock, so it is passed with no modifiers;
        // otherwise they would be applied twice.
        if (text >= 32 && (mods & (modifier::Ctrl | modifier::Alt)) == 0 && eventType != 3)
            return codePointKey(text, -1, 0, eventType);
        return codePointKey(params.get(0, 0), params.get(0, 1), mods, eventType);
    }
    if (eventType == 3) return std::nullopt;  // a key release (kitty's protocol)
    switch (finalByte) {
        case 'A': return named(NamedKey::Up, mods);
        case 'B': return named(NamedKey::Down, mods);
        case 'C': return named(NamedKey::Right, mods);
        case 'D': return named(NamedKey::Left, mods);
        case 'H': return named(NamedKey::Home, mods);
        case 'F': return named(NamedKey::End, mods);
        case 'E': case 'G': return named(NamedKey::Begin, mods);
        case 'P': case 'Q': case 'R': case 'S': return named(functionKey(finalByte - 'P' + 1), mods);
        case 'Z': return named(NamedKey::Tab, static_cast<uint8_t>(mods | modifier::Shift));
        // rxvt's Shift-arrows.
        case 'a': return named(NamedKey::Up, modifier::Shift);
        case 'b': return named(NamedKey::Down, modifier::Shift);
        case 'c': return named(NamedKey::Right, modifier::Shift);
        case 'd': return named(NamedKey::Left, modifier::Shift);
        case '~': {
            long number = params.get(0, 0);
            // Here the key's code is the third parameter: ESC [ 27 ; 5 ; 13 ~ is code 13 with
            // Ctrl, so Ctrl-Enter.
            if (number == 27) return codePointKey(params.get(2, 0), -1, mods, 1);  // modifyOtherKeys
            return tildeKey(static_cast<int>(number), mods);
        }
        // rxvt's modified forms of the ~ keys.
        case '^': return tildeKey(static_cast<int>(params.get(0, 0)), modifier::Ctrl);
        case '$': return tildeKey(static_cast<int>(params.get(0, 0)), modifier::Shift);
        case '@': return tildeKey(static_cast<int>(params.get(0, 0)), modifier::Ctrl | modifier::Shift);
        default: return std::nullopt;  // focus reports and the like
    }
}

// Gives the meaning of an ESC O sequence. Some letters differ from their CSI meaning: 'a' to 'd'
// are arrows with Ctrl here and with Shift there.
std::optional<KeyEvent> KeyDecoder::ss3Meaning(std::string_view sequence) {
    uint8_t finalByte = static_cast<uint8_t>(sequence.back());
    CsiParameters params(sequence.substr(2, sequence.size() - 3));
    // Old xterms put the modifier straight after ESC O (ESC O 5 P), newer ones as 1;5.
    uint8_t mods = params.get(1, 0) >= 0 ? params.modifiers(1) : params.modifiers(0);
    switch (finalByte) {
        case 'A': return named(NamedKey::Up, mods);
        case 'B': return named(NamedKey::Down, mods);
        case 'C': return named(NamedKey::Right, mods);
        case 'D': return named(NamedKey::Left, mods);
        case 'H': return named(NamedKey::Home, mods);
        case 'F': return named(NamedKey::End, mods);
        case 'E': return named(NamedKey::Begin, mods);
        case 'P': case 'Q': case 'R': case 'S': return named(functionKey(finalByte - 'P' + 1), mods);
        case 'M': return named(NamedKey::Enter, mods);
        // rxvt's Ctrl-arrows.
        case 'a': return named(NamedKey::Up, modifier::Ctrl);
        case 'b': return named(NamedKey::Down, modifier::Ctrl);
        case 'c': return named(NamedKey::Right, modifier::Ctrl);
        case 'd': return named(NamedKey::Left, modifier::Ctrl);
        case 'X': return character('=');
        default: break;
    }
    // The application keypad: ESC O j..y are * + , - . / and 0..9.
    if (finalByte >= 'j' && finalByte <= 'o') return character(static_cast<uint8_t>("*+,-./"[finalByte - 'j']));
    if (finalByte >= 'p' && finalByte <= 'y') return character(static_cast<uint8_t>('0' + finalByte - 'p'));
    return std::nullopt;
}

}  // namespace kit
