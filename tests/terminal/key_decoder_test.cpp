#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>

#include "terminal/key_decoder.h"
#include "terminal/terminfo.h"

using namespace kit;

namespace {

std::string hex(KeyWord k) {
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << k;
    return out.str();
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        if (b == 0x1B) out += "\\E";
        else if (b < 0x20 || b >= 0x7F) out += "\\x" + hex(b).substr(2);
        else out += c;
    }
    return out;
}

// Everything the bytes decode to, once the wait for more has run out.
std::vector<KeyWord> decodeAll(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(bytes);
    decoder.timeOut();
    std::vector<KeyWord> keys;
    while (auto k = decoder.nextKey()) keys.push_back(*k);
    return keys;
}

std::vector<KeyWord> decodeAll(std::string_view bytes) {
    KeyDecoder decoder;
    return decodeAll(decoder, bytes);
}

}  // namespace

// What the terminals' own terminfo entries say they send.
TEST(KeyDecoder, KeyStringsOfRealTerminfoEntries) {
    struct Case { const char* cap; KeyWord expected; };
    const std::vector<Case> xtermLike = {
        {"kf1", key::F(1)},        {"kf5", key::F(5)},          {"kf10", key::F(10)},
        {"kf13", key::ShiftF(1)},  {"kf22", key::ShiftF(10)},   {"kf25", key::CtrlF(1)},
        {"kf34", key::CtrlF(10)},  {"kf49", key::AltF(1)},      {"kf58", key::AltF(10)},
        {"kcuu1", key::Up},        {"kcud1", key::Down},        {"kcub1", key::Left},
        {"kcuf1", key::Right},     {"khome", key::Home},        {"kend", key::End},
        {"kich1", key::Ins},       {"kdch1", key::Del},         {"kpp", key::PgUp},
        {"knp", key::PgDn},        {"kcbt", key::ShiftTab},     {"kLFT5", key::CtrlLeft},
        {"kRIT5", key::CtrlRight}, {"kHOM5", key::CtrlHome},    {"kEND5", key::CtrlEnd},
        {"kPRV5", key::CtrlPgUp},  {"kNXT5", key::CtrlPgDn},    {"kUP3", 0x9800},
        {"kLFT", key::Left},
    };
    const std::vector<Case> screen = {
        {"kf1", key::F(1)},  {"kf10", key::F(10)}, {"kcuu1", key::Up}, {"khome", key::Home},
        {"kend", key::End},  {"kcbt", key::ShiftTab}, {"kdch1", key::Del}, {"knp", key::PgDn},
    };
    const std::vector<Case> linuxConsole = {
        {"kf1", key::F(1)},        {"kf5", key::F(5)},           {"kf6", key::F(6)},
        {"kf10", key::F(10)},      {"kf11", key::ShiftF(1)},     {"kf20", key::ShiftF(10)},
        {"kcbt", key::ShiftTab},   {"kb2", 0x4C00},              {"kcuu1", key::Up},
        {"khome", key::Home},      {"kend", key::End},           {"kdch1", key::Del},
    };
    const std::vector<Case> rxvt = {
        {"kf1", key::F(1)},        {"kf4", key::F(4)},           {"kf10", key::F(10)},
        {"kf11", key::ShiftF(1)},  {"kf20", key::ShiftF(10)},    {"khome", key::Home},
        {"kend", key::End},        {"kLFT5", key::CtrlLeft},     {"kRIT5", key::CtrlRight},
        {"kHOM5", key::CtrlHome},  {"kEND5", key::CtrlEnd},      {"kPRV5", key::CtrlPgUp},
        {"kNXT5", key::CtrlPgDn},  {"kUP5", key::CtrlUp},        {"kLFT", key::Left},
        {"kcbt", key::ShiftTab},   {"kIC", key::Ins},
    };
    const std::vector<Case> vt220 = {
        {"kf1", key::F(1)},  {"kf4", key::F(4)}, {"kf6", key::F(6)}, {"kf10", key::F(10)},
        {"kf11", key::ShiftF(1)}, {"kf20", key::ShiftF(10)}, {"kcub1", key::Left}, {"kdch1", key::Del},
    };
    const std::vector<std::pair<const char*, const std::vector<Case>*>> terminals = {
        {"xterm-256color", &xtermLike}, {"tmux-256color", &xtermLike}, {"screen-256color", &screen},
        {"linux", &linuxConsole},       {"rxvt-unicode", &rxvt},       {"vt220", &vt220},
        {"xterm-kitty", &xtermLike},    {"foot", &xtermLike},          {"vte-256color", &xtermLike},
    };
    int checked = 0;
    for (auto [term, cases] : terminals) {
        std::optional<TerminalKeys> keys = readTerminalKeys(term);
        if (!keys) {
            ADD_FAILURE() << "terminfo entry " << term << " is missing (install ncurses-term)";
            continue;
        }
        std::vector<std::string> caps;
        for (const Case& c : *cases) caps.push_back(c.cap);
        std::vector<std::string> strings = *readTerminfoStrings(term, caps);
        for (size_t i = 0; i < cases->size(); ++i) {
            const Case& c = (*cases)[i];
            SCOPED_TRACE(std::string(term) + " " + c.cap + " = " + printable(strings[i]));
            ASSERT_FALSE(strings[i].empty());
            KeyDecoder decoder(*keys);
            std::vector<KeyWord> got = decodeAll(decoder, strings[i]);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(hex(got[0]), hex(c.expected));
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(KeyDecoder, BackspaceFollowsTheTerminalsKbs) {
    KeyDecoder vt220(readTerminalKeys("vt220").value_or(TerminalKeys{}));
    EXPECT_EQ(decodeAll(vt220, "\b"), std::vector<KeyWord>{key::Backspace});
    KeyDecoder xterm(readTerminalKeys("xterm-256color").value_or(TerminalKeys{}));
    EXPECT_EQ(decodeAll(xterm, "\x7f"), std::vector<KeyWord>{key::Backspace});
    EXPECT_EQ(decodeAll(xterm, "\b"), std::vector<KeyWord>{key::CtrlBackspace});
}

TEST(KeyDecoder, UnknownTerminalHasNoEntry) {
    EXPECT_FALSE(readTerminalKeys("no-such-terminal-xyz").has_value());
    EXPECT_FALSE(readTerminalKeys("").has_value());
}

// The forms terminals send that need no terminfo: xterm's modifier parameters,
// modifyOtherKeys, kitty's CSI u, rxvt's endings, the console's F-keys, and plain bytes.
TEST(KeyDecoder, BuiltInForms) {
    struct Case { std::string_view bytes; KeyWord expected; };
    const Case cases[] = {
        {"\x1b[A", key::Up},                {"\x1bOB", key::Down},           {"\x1b[1;5A", key::CtrlUp},
        {"\x1b[1;5B", key::CtrlDown},       {"\x1b[1;5C", key::CtrlRight},   {"\x1b[1;5D", key::CtrlLeft},
        {"\x1b[1;5H", key::CtrlHome},       {"\x1b[1;5F", key::CtrlEnd},     {"\x1b[5;5~", key::CtrlPgUp},
        {"\x1b[6;5~", key::CtrlPgDn},       {"\x1b[1;3A", 0x9800},           {"\x1b[1;2C", key::Right},
        {"\x1b[H", key::Home},              {"\x1b[F", key::End},            {"\x1b[1~", key::Home},
        {"\x1b[4~", key::End},              {"\x1b[2~", key::Ins},           {"\x1b[3~", key::Del},
        {"\x1b[3;5~", 0x9300},              {"\x1b[5~", key::PgUp},          {"\x1b[6~", key::PgDn},
        {"\x1bOP", key::F(1)},              {"\x1bOS", key::F(4)},           {"\x1b[15~", key::F(5)},
        {"\x1b[21~", key::F(10)},           {"\x1b[1;2P", key::ShiftF(1)},   {"\x1b[1;5Q", key::CtrlF(2)},
        {"\x1b[1;3S", key::AltF(4)},        {"\x1b[15;5~", key::CtrlF(5)},   {"\x1b[21;2~", key::ShiftF(10)},
        {"\x1b[21;3~", key::AltF(10)},      {"\x1b[17;7~", key::AltF(6)},    {"\x1bO5P", key::CtrlF(1)},
        {"\x1bO2R", key::ShiftF(3)},        {"\x1b[23~", key::F11},          {"\x1b[24;5~", 0x8A00},
        {"\x1b[25~", key::ShiftF(3)},       {"\x1b[34~", key::ShiftF(10)},   {"\x1b[Z", key::ShiftTab},
        {"\x1b[27;5;13~", key::CtrlEnter},  {"\x1b[13;5u", key::CtrlEnter},  {"\x1b[13;2u", key::Enter},
        {"\x1b[13;3u", 0x1C00},             {"\x1b[9;2u", key::ShiftTab},    {"\x1b[9;5u", 0x9400},
        {"\x1b[127;5u", key::CtrlBackspace}, {"\x1b[127u", key::Backspace},  {"\x1b[27u", key::Esc},
        {"\x1b[120;3u", key::Alt('x')},     {"\x1b[97;5u", key::Ctrl('a')},  {"\x1b[97;2u", 0x1E41},
        {"\x1b[97:65;2u", 0x1E41},          {"\x1b[27;2;65~", 0x1E41},       {"\x1b[27;3;120~", key::Alt('x')},
        {"\x1b[49;3u", key::AltDigit(1)},   {"\x1b[57399u", 0x0B30},         {"\x1b[57414u", key::Enter},
        {"\x1b[57419;5u", key::CtrlUp},     {"\x1b[1;5:1A", key::CtrlUp},    {"\x1b[233u", 0x0082},
        {"\x1b[[A", key::F(1)},             {"\x1b[[E", key::F(5)},          {"\x1b[7~", key::Home},
        {"\x1b[8~", key::End},              {"\x1b[7^", key::CtrlHome},      {"\x1b[8^", key::CtrlEnd},
        {"\x1b[5^", key::CtrlPgUp},         {"\x1b[6^", key::CtrlPgDn},      {"\x1b[11^", key::CtrlF(1)},
        {"\x1b[21^", key::CtrlF(10)},       {"\x1b[2$", key::Ins},           {"\x1bOa", key::CtrlUp},
        {"\x1bOb", key::CtrlDown},          {"\x1bOc", key::CtrlRight},      {"\x1bOd", key::CtrlLeft},
        {"\x1b[a", key::Up},                {"\x1b[d", key::Left},           {"\x1b\x1b[11~", key::AltF(1)},
        {"\x1b\x1b[A", 0x9800},             {"\x1bOM", key::Enter},          {"\x1bOp", 0x0B30},
        {"\x1b[G", 0x4C00},
        // Alt-letters and other Alt keys typed as ESC + key.
        {"\x1bx", key::Alt('x')},           {"\x1bX", key::Alt('x')},        {"\x1b" "a", key::Alt('a')},
        {"\x1bm", key::Alt('m')},           {"\x1b" "1", key::AltDigit(1)},  {"\x1b" "0", key::AltDigit(0)},
        {"\x1b-", 0x8200},                  {"\x1b=", 0x8300},               {"\x1b\r", 0x1C00},
        {"\x1b\x7f", 0x0E00},               {"\x1b\t", 0xA500},              {"\x1b", key::Esc},
        {"\x1b[", 0x1A00},                  {"\x1bO", key::Alt('o')},        {"\xf8", key::Alt('x')},
        // Plain bytes.
        {"\r", key::Enter},                 {"\n", key::CtrlEnter},          {"\t", key::Tab},
        {"\x7f", key::Backspace},           {"\b", key::CtrlBackspace},      {"\x01", key::Ctrl('a')},
        {"\x18", key::Ctrl('x')},           {"\x11", key::Ctrl('q')},        {"\x13", key::Ctrl('s')},
        {"a", 0x1E61},                      {"Z", 0x2C5A},                   {" ", key::Space},
        {"1", 0x0231},                      {"\x1c", 0x2B1C},                {std::string_view("\0", 1), 0x0300},
        {"\xc3\xa9", 0x0082},               {"\xe2\x94\x80", 0x00C4},        {"\xe2\x94\x8c", 0x00DA},
    };
    for (const Case& c : cases) {
        std::string bytes(c.bytes);
        SCOPED_TRACE(printable(bytes));
        std::vector<KeyWord> got = decodeAll(bytes);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(hex(got[0]), hex(c.expected));
    }
}

TEST(KeyDecoder, EveryAltLetterGivesThePcAltKey) {
    const uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                               0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(decodeAll(std::string("\x1b") + c), std::vector<KeyWord>{keyWord(scans[c - 'a'], 0)}) << c;
        if (c == 'h' || c == 'i' || c == 'j' || c == 'm') continue;  // Backspace, Tab, Ctrl-Enter, Enter
        EXPECT_EQ(decodeAll(std::string(1, static_cast<char>(c - 'a' + 1))),
                  std::vector<KeyWord>{keyWord(scans[c - 'a'], static_cast<uint8_t>(c - 'a' + 1))})
            << "Ctrl-" << c;
    }
    EXPECT_EQ(keyValue(decodeAll("\x1bx").at(0)), 173);  // Alt-X as the program compares it
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_TRUE(decoder.waitingForMore());
    decoder.timeOut();
    EXPECT_EQ(decoder.nextKey(), key::Esc);
    EXPECT_FALSE(decoder.waitingForMore());

    // ESC followed in time by a letter is Alt-letter; two ESCs alone are two Escs.
    decoder.feed("\x1b");
    decoder.feed("x");
    EXPECT_EQ(decoder.nextKey(), key::Alt('x'));
    EXPECT_EQ(decodeAll(decoder, "\x1b\x1b"), (std::vector<KeyWord>{key::Esc, key::Esc}));
    // Esc then a key sequence in one read.
    EXPECT_EQ(decodeAll(decoder, "\x1b\x1b[B"), (std::vector<KeyWord>{0xA000}));
    EXPECT_EQ(decodeAll(decoder, "\x1b\x1bx"), (std::vector<KeyWord>{key::Esc, key::Alt('x')}));
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
    KeyDecoder decoder;
    decoder.feed("\x1b[1;");
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("5A\x1b");
    EXPECT_EQ(decoder.nextKey(), key::CtrlUp);
    decoder.feed("OP\xc3");
    EXPECT_EQ(decoder.nextKey(), key::F(1));
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("\xa9");
    EXPECT_EQ(decoder.nextKey(), 0x0082);
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    const char* cases[] = {
        "\x1b[?1;2c",        // a device-attributes reply
        "\x1b[I", "\x1b[O",  // focus in and out
        "\x1b[99~", "\x1b[1;5X", "\x1bO5z", "\x1b[M !!",
        "\x1b[201~",         // a paste's end marker with no start
        "\x1b[1 q",          // intermediate byte
        "\x1b[57358u",       // a lock key
        "\x1b[97;5:3u",      // a key release
        "\x1b[[Z",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(printable(c));
        EXPECT_EQ(decodeAll(std::string(c) + "q"), std::vector<KeyWord>{0x1071});
    }
    // An endless parameter string is skipped to its end, and nothing of it is typed.
    std::string noise = "\x1b[" + std::string(300, '1') + "A" + "q";
    EXPECT_EQ(decodeAll(noise), std::vector<KeyWord>{0x1071});
    KeyDecoder split;
    split.feed("\x1b[" + std::string(100, '9'));
    split.feed(std::string(100, ';') + "~q");
    EXPECT_EQ(split.nextKey(), 0x1071);
    EXPECT_FALSE(split.hasKey());
    // A sequence broken off by a control byte: the control byte still counts.
    EXPECT_EQ(decodeAll("\x1b[1;\r"), std::vector<KeyWord>{key::Enter});
    // An unfinished sequence at the timeout.
    EXPECT_TRUE(decodeAll("\x1b[1;5").empty());
}

// The answers to the keyboard query come among the keys, split anywhere, and are told to the
// back-end instead of typed: a kitty answer, the device attributes, or both.
TEST(KeyDecoder, QueryAnswersAreReportedAndNeverKeys) {
    struct Case {
        std::vector<std::string_view> pieces;
        std::vector<KeyWord> keys;
        bool keyboardProtocol, deviceAttributes;
    };
    const Case cases[] = {
        {{"a\x1b[?0u\x1b[?62;22cb"}, {0x1E61, 0x3062}, true, true},
        {{"\x1b[?64;1;2;6;9;15;18;21;22c"}, {}, false, true},
        {{"x\x1b[?", "1", "5u", "\x1b[?6", "2c", "y"}, {0x2D78, 0x1579}, true, true},
        {{"\x1b[?0u"}, {}, true, false},
        {{"\x1b[1;5A"}, {key::CtrlUp}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.pieces.front()));
        KeyDecoder decoder;
        std::vector<KeyWord> keys;
        for (std::string_view piece : c.pieces) {
            decoder.feed(piece);
            while (std::optional<KeyWord> k = decoder.nextKey()) keys.push_back(*k);
        }
        EXPECT_EQ(keys, c.keys);
        KeyDecoder::QueryAnswers answers = decoder.takeQueryAnswers();
        EXPECT_EQ(answers.keyboardProtocol, c.keyboardProtocol);
        EXPECT_EQ(answers.deviceAttributes, c.deviceAttributes);
        KeyDecoder::QueryAnswers again = decoder.takeQueryAnswers();
        EXPECT_FALSE(again.keyboardProtocol || again.deviceAttributes) << "each answer is told once";
    }
}

// Pasted text is one event, never keys: its line breaks, tabs and escapes are dropped, and
// it may come in pieces, the end marker too.
TEST(KeyDecoder, PastedTextIsOneEventAndNeverKeys) {
    KeyDecoder decoder;
    EXPECT_EQ(decodeAll(decoder, "x\x1b[200~ab\r\nc\td\x1b[A\xc3\xa9\x1b[201~y"),
              (std::vector<KeyWord>{0x2D78, key::InputEvent, 0x1579}));
    std::optional<InputEvent> paste = decoder.nextEvent();
    ASSERT_TRUE(paste.has_value());
    EXPECT_EQ(paste->kind, InputEvent::Kind::Paste);
    EXPECT_EQ(paste->text, "abcd[A\x82");
    EXPECT_FALSE(decoder.nextEvent().has_value());

    decoder.feed("\x1b[200~Smith\x1b[2");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_FALSE(decoder.waitingForMore());  // inside a paste there is no Esc to time out
    decoder.feed("01~q");
    EXPECT_EQ(decoder.nextKey(), key::InputEvent);
    EXPECT_EQ(decoder.nextEvent()->text, "Smith");
    EXPECT_EQ(decoder.nextKey(), 0x1071);
}

// SGR mouse reports: CSI < button ; column ; row, M for a press, m for a release.
TEST(KeyDecoder, SgrMouseReportsAreEvents) {
    using A = MouseEvent::Action;
    struct Case { std::string_view bytes; std::optional<MouseEvent> expected; };
    const Case cases[] = {
        {"\x1b[<0;12;7M", MouseEvent{A::Press, 0, 7, 12, 0}},
        {"\x1b[<0;12;7m", MouseEvent{A::Release, 0, 7, 12, 0}},
        {"\x1b[<2;1;1M", MouseEvent{A::Press, 2, 1, 1, 0}},
        {"\x1b[<64;40;10M", MouseEvent{A::WheelUp, 0, 10, 40, 0}},
        {"\x1b[<65;40;10M", MouseEvent{A::WheelDown, 0, 10, 40, 0}},
        {"\x1b[<32;5;6M", MouseEvent{A::Drag, 0, 6, 5, 0}},
        {"\x1b[<16;3;4M", MouseEvent{A::Press, 0, 4, 3, shift::Ctrl}},
        {"\x1b[<4;3;4M", MouseEvent{A::Press, 0, 4, 3, shift::LeftShift}},
        {"\x1b[<35;5;6M", std::nullopt},   // moved with no button
        {"\x1b[<66;5;6M", std::nullopt},   // a sideways wheel
        {"\x1b[<0;0;6M", std::nullopt},    // outside the screen
        {"\x1b[<0;5M", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        KeyDecoder decoder;
        std::vector<KeyWord> got = decodeAll(decoder, std::string(c.bytes) + "q");
        if (c.expected) {
            EXPECT_EQ(got, (std::vector<KeyWord>{key::InputEvent, 0x1071}));
            std::optional<InputEvent> event = decoder.nextEvent();
            ASSERT_TRUE(event.has_value());
            EXPECT_EQ(event->kind, InputEvent::Kind::Mouse);
            EXPECT_EQ(event->mouse, *c.expected);
        } else {
            EXPECT_EQ(got, std::vector<KeyWord>{0x1071});
            EXPECT_FALSE(decoder.nextEvent().has_value());
        }
    }
}

TEST(KeyDecoder, CharactersWithoutAPcByteAreRefused) {
    KeyDecoder decoder;
    EXPECT_TRUE(decodeAll(decoder, "\xe2\x82\xac").empty());  // euro sign
    EXPECT_EQ(decoder.takeRefused(), 1);
    EXPECT_EQ(decodeAll(decoder, "\xf0\x9f\x98\x80" "a\x1b[8364u"), std::vector<KeyWord>{0x1E61});
    EXPECT_EQ(decoder.takeRefused(), 2);
    EXPECT_EQ(decoder.takeRefused(), 0);
    // A UTF-8 sequence that never completes is refused, not typed.
    EXPECT_TRUE(decodeAll(decoder, "\xe2\x94").empty());
    EXPECT_EQ(decoder.takeRefused(), 1);
}

// A terminal in a Latin-1 locale sends its characters as single high bytes.
TEST(KeyDecoder, HighBytesOfANarrowCharacterSetAreItsCharacters) {
    TerminalKeys keys;
    std::array<char32_t, 128> latin1{};
    for (int b = 0xA0; b <= 0xFF; ++b) latin1[static_cast<size_t>(b - 0x80)] = static_cast<char32_t>(b);
    keys.highBytes = latin1;
    KeyDecoder decoder(keys);
    // e acute and u umlaut are CP437 82h and 81h; the soft hyphen has no PC byte.
    EXPECT_EQ(decodeAll(decoder, "\xe9\xfc"), (std::vector<KeyWord>{0x0082, 0x0081}));
    EXPECT_TRUE(decodeAll(decoder, "\xad").empty());
    EXPECT_EQ(decoder.takeRefused(), 1);
    // Bytes the set leaves out (all of them in the C locale) stay Meta keys.
    keys.highBytes = std::array<char32_t, 128>{};
    KeyDecoder plain(keys);
    EXPECT_EQ(decodeAll(plain, "\xf8"), std::vector<KeyWord>{key::Alt('x')});
}

// With every key reported as an escape code (the flags the back-end pushes), plain text comes
// as CSI u too; repeats count as presses, releases as nothing, Caps Lock turns letters.
TEST(KeyDecoder, KittyProtocolWithEveryKeyAsAnEscapeCode) {
    struct Case { std::string_view bytes; std::vector<KeyWord> expected; };
    const Case cases[] = {
        {"\x1b[97u", {0x1E61}},            {"\x1b[97;2u", {0x1E41}},         {"\x1b[97:65;2u", {0x1E41}},
        {"\x1b[49:33;2u", {0x0221}},       {"\x1b[97;65u", {0x1E41}},        {"\x1b[97:65;66u", {0x1E61}},
        {"\x1b[97;69u", {key::Ctrl('a')}}, {"\x1b[97;1:2u", {0x1E61}},       {"\x1b[97;1:3u", {}},
        {"\x1b[13u", {key::Enter}},        {"\x1b[13;5u", {key::CtrlEnter}}, {"\x1b[13;5:3u", {}},
        {"\x1b[9;5u", {0x9400}},           {"\x1b[127;5u", {key::CtrlBackspace}}, {"\x1b[32u", {key::Space}},
        {"\x1b[233u", {0x0082}},           {"\x1b[120;3u", {key::Alt('x')}}, {"\x1b[57441;2u", {}},
        {"\x1b[57441;1:3u", {}},           {"\x1b[1;5:3A", {}},              {"\x1b[1;129A", {key::Up}},
        {"\x1b[27u", {key::Esc}},          {"\x1b[3;5~", {0x9300}},          {"\x1b[57399;129u", {0x0B30}},
        // modifyOtherKeys, as xterm (level 2) and tmux's extended keys send them.
        {"\x1b[27;5;13~", {key::CtrlEnter}}, {"\x1b[27;5;9~", {0x9400}}, {"\x1b[27;5;127~", {key::CtrlBackspace}},
        {"\x1b[27;5;97~", {key::Ctrl('a')}}, {"\x1b[27;2;33~", {0x0221}}, {"\x1b[27;6;97~", {key::Ctrl('a')}},
        // With the text a key produced: the text is what was typed (AltGr-q on a German
        // layout is '@'; a dead key's e acute), a key with Ctrl or Alt stays the key.
        {"\x1b[113;1;64u", {0x0340}},      {"\x1b[101;1;233u", {0x0082}},  {"\x1b[97;2;65u", {0x1E41}},
        {"\x1b[97;5;1u", {key::Ctrl('a')}}, {"\x1b[120;3;120u", {key::Alt('x')}}, {"\x1b[97;1:3;97u", {}},
        // Ctrl-J stays Ctrl-Enter, as its byte is everywhere else.
        {"\x1b[106;5u", {key::CtrlEnter}},  {"\x1b[27;5;106~", {key::CtrlEnter}}, {"\x1b[106;7u", {0x2400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        std::vector<KeyWord> got = decodeAll(std::string(c.bytes));
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(hex(got[i]), hex(c.expected[i]));
    }
}

TEST(KeyDecoder, ModifierKeyEventsReportTheShiftState) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.reportedShiftState().has_value());
    EXPECT_TRUE(decodeAll(decoder, "\x1b[57442;5u").empty());  // Ctrl pressed
    EXPECT_EQ(decoder.reportedShiftState(), shift::Ctrl);
    decodeAll(decoder, "\x1b[57443;7u");  // Alt pressed while Ctrl is down
    EXPECT_EQ(decoder.reportedShiftState(), shift::Ctrl | shift::Alt);
    decodeAll(decoder, "\x1b[57442;7:3u");  // Ctrl released
    EXPECT_EQ(decoder.reportedShiftState(), shift::Alt);
}

TEST(KeyDecoder, GarbageNeverCrashesAndNeverStaysHeld) {
    std::mt19937 random(12345);
    // Bytes biased towards the ones that start and shape sequences.
    const std::string alphabet = "\x1b[O;:0123456789~^$@uABCDPQRSZabcdM<?\r\n\t\x7f\x80\xc3\xe2\xf0\xff";
    for (int round = 0; round < 20000; ++round) {
        KeyDecoder decoder;
        std::string bytes;
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            bytes.push_back(random() % 3 == 0 ? static_cast<char>(random() % 256)
                                              : alphabet[random() % alphabet.size()]);
        }
        for (size_t at = 0; at < bytes.size();) {
            size_t chunk = 1 + random() % 5;
            decoder.feed(bytes.substr(at, chunk));
            at += chunk;
        }
        decoder.timeOut();
        EXPECT_FALSE(decoder.waitingForMore()) << printable(bytes);
        while (decoder.nextKey()) {
        }
    }
}

// The console's keys that only the shift state can tell apart from their plain forms.
TEST(KeyDecoder, HeldCtrlGivesTheCtrlFormsOfTheConsolesPlainKeys) {
    struct Case { KeyWord plain; KeyWord withCtrl; };
    const Case cases[] = {
        {key::Left, key::CtrlLeft},     {key::Right, key::CtrlRight}, {key::Home, key::CtrlHome},
        {key::End, key::CtrlEnd},       {key::PgUp, key::CtrlPgUp},   {key::PgDn, key::CtrlPgDn},
        {key::Up, key::CtrlUp},         {key::Down, key::CtrlDown},   {key::Ins, 0x9200},
        {key::Del, 0x9300},             {key::Enter, key::CtrlEnter}, {key::Backspace, key::CtrlBackspace},
        {key::F(1), key::CtrlF(1)},     {key::F(10), key::CtrlF(10)}, {key::F12, 0x8A00},
        // Keys that already carry what was held, or have no Ctrl form the program uses.
        {key::CtrlLeft, key::CtrlLeft}, {key::Ctrl('a'), key::Ctrl('a')}, {key::Tab, key::Tab},
        {key::Esc, key::Esc},           {key::ShiftF(1), key::ShiftF(1)}, {0x1E61, 0x1E61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.plain));
        EXPECT_EQ(hex(withHeldModifiers(c.plain, shift::Ctrl)), hex(c.withCtrl));
        EXPECT_EQ(hex(withHeldModifiers(c.plain, shift::Ctrl | shift::LeftShift)), hex(c.withCtrl));
        EXPECT_EQ(hex(withHeldModifiers(c.plain, 0)), hex(c.plain));
        EXPECT_EQ(hex(withHeldModifiers(c.plain, shift::LeftShift)), hex(c.plain));
        // Ctrl with Alt is the console's own (switching consoles): left alone.
        EXPECT_EQ(hex(withHeldModifiers(c.plain, shift::Ctrl | shift::Alt)), hex(c.plain));
    }
}
