// How the kit meets the terminals a user may have: a locale that is not UTF-8, terminals that
// cannot address the cursor, monochrome, keyboard protocols, the mouse and pasted text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "terminal/terminfo.h"
#include "e2e/tmux_session.h"

namespace {

const char* const kKitdemo = TERVA_BINARY_DIR "/kitdemo";

bool hasHighByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// In the C locale the frames go out through the terminal's line-drawing set (SO, then the
// set's letters), never as UTF-8 bytes that such a terminal would show as garbage.
TEST(TerminalsInTmux, CLocaleDrawsFramesWithTheLineDrawingSet) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession::Options options;
    options.environment = {{"LANG", "C"}, {"LC_ALL", "C"}};
    e2e::TmuxSession tmux({kKitdemo}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Kit demo")) << tmux.dump();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    std::string attributes = tmux.screenWithAttributes();
    EXPECT_FALSE(hasHighByte(attributes)) << attributes;
    EXPECT_NE(attributes.find('\016'), std::string::npos) << attributes;  // the line-drawing set
    // A window's frame: its corners and lines in the set.
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Key test")) << tmux.dump();
    tmux.sendText("e");
    ASSERT_TRUE(tmux.waitForText("Entry field")) << tmux.dump();
    attributes = tmux.screenWithAttributes();
    EXPECT_FALSE(hasHighByte(attributes)) << attributes;
    for (const char* piece : {"lqqqq", "qqqqk", "mqqqq", "qqqqj"})
        EXPECT_NE(attributes.find(piece), std::string::npos) << piece << "\n" << attributes;
}

// A terminal that cannot move the cursor is refused as an unknown one is, and the shell's
// screen is left as it was: only the message and the shell's own line.
TEST(TerminalsInTmux, TerminalsWithoutCursorAddressingAreRefused) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    struct Case { const char* term; const char* message; };
    const Case cases[] = {
        {"dumb", "kitdemo: terminal type 'dumb' cannot move the cursor"},
        {"no-such-terminal", "kitdemo: unknown terminal type 'no-such-terminal'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        e2e::TmuxSession tmux({"env", std::string("TERM=") + c.term, kKitdemo});
        ASSERT_TRUE(tmux.started()) << tmux.error();
        EXPECT_EQ(tmux.waitForExit(), 1) << tmux.dump();
        std::vector<std::string> rows = tmux.lines();
        std::vector<std::string> written;
        for (const std::string& row : rows)
            if (!row.empty()) written.push_back(row);
        ASSERT_EQ(written.size(), 2u) << tmux.dump();
        EXPECT_EQ(written[0].rfind(c.message, 0), 0u) << tmux.dump();
        EXPECT_EQ(written[1], "[exited 1]");
        EXPECT_FALSE(hasHighByte(tmux.screenWithAttributes()));
    }
}

}  // namespace

namespace {

// A screen captured with its attributes (capture-pane -e), read back cell by cell.
struct CellLook {
    std::string text;  // the character, UTF-8
    bool bold = false, dim = false, underline = false, reverse = false;
    int fg = -1, bg = -1;  // colours, -1 the default
    bool sameLook(const CellLook& o) const {
        return bold == o.bold && dim == o.dim && underline == o.underline && reverse == o.reverse && fg == o.fg &&
               bg == o.bg;
    }
};

std::vector<std::vector<CellLook>> readCells(const std::string& captured) {
    std::vector<std::vector<CellLook>> rows(1);
    CellLook state;
    for (size_t i = 0; i < captured.size();) {
        unsigned char c = static_cast<unsigned char>(captured[i]);
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = captured.find_first_of("ABCDEFGHJKmsu", i + 2);
            if (end == std::string::npos) break;
            if (captured[end] == 'm') {
                std::vector<int> params;
                std::string body = captured.substr(i + 2, end - i - 2);
                for (size_t p = 0; p <= body.size();) {
                    size_t q = body.find(';', p);
                    if (q == std::string::npos) q = body.size();
                    params.push_back(q > p ? std::atoi(body.c_str() + p) : 0);
                    p = q + 1;
                }
                for (size_t k = 0; k < params.size(); ++k) {
                    int v = params[k];
                    if (v == 0) state = CellLook{};
                    else if (v == 1) state.bold = true;
                    else if (v == 2) state.dim = true;
                    else if (v == 4) state.underline = true;
                    else if (v == 7) state.reverse = true;
                    else if (v == 22) state.bold = state.dim = false;
                    else if (v == 24) state.underline = false;
                    else if (v == 27) state.reverse = false;
                    else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) state.fg = v;
                    else if (v == 39) state.fg = -1;
                    else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) state.bg = v;
                    else if (v == 49) state.bg = -1;
                    else if ((v == 38 || v == 48) && k + 1 < params.size()) k += params[k + 1] == 5 ? 2 : 4;
                }
            }
            i = end + 1;
        } else if (c < 0x20) {
            ++i;  // SO and SI of the line-drawing set
        } else {
            size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            CellLook cell = state;
            cell.text = captured.substr(i, length);
            rows.back().push_back(cell);
            i += length;
        }
    }
    return rows;
}

// The cell where text starts on a row (1-based), and offset cells further on.
const CellLook* cellOf(const std::vector<std::vector<CellLook>>& cells, int row, const std::string& text, int offset = 0) {
    if (row < 1 || row > static_cast<int>(cells.size())) return nullptr;
    const std::vector<CellLook>& r = cells[static_cast<size_t>(row - 1)];
    std::string line;
    std::vector<size_t> starts;
    for (const CellLook& c : r) {
        starts.push_back(line.size());
        line += c.text;
    }
    size_t at = line.find(text);
    if (at == std::string::npos) return nullptr;
    for (size_t k = 0; k < starts.size(); ++k)
        if (starts[k] == at) return k + static_cast<size_t>(offset) < r.size() ? &r[k + static_cast<size_t>(offset)] : nullptr;
    return nullptr;
}

const std::string kProgram = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// The program without colours (NO_COLOR, or a terminal that has none): every distinction
// colour makes on its main screens is still made, by bold, underline and reverse.
class MonochromeProgram : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(MonochromeProgram, HotLettersAndHighlightsStandOut) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    auto [term, noColor] = GetParam();
    if (!e2e::terminfoEntryExists(term)) GTEST_SKIP() << "no terminfo entry " << term;
    char pattern[] = "/tmp/terva-mono-XXXXXX";
    std::string dir = mkdtemp(pattern);
    ASSERT_EQ(e2e::runCommand({kProgram, "--make-demo", dir}).status, 0);
    e2e::TmuxSession::Options options;
    options.workingDirectory = dir;
    options.environment = {{"TERVA", dir}};
    if (*noColor) options.environment.push_back({"NO_COLOR", noColor});
    e2e::TmuxSession tmux({"env", std::string("TERM=") + term, kProgram, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Alt-F1 for help index", 8000)) << tmux.dump();
    ASSERT_TRUE(tmux.waitForRowText(2, "Employees   Change view")) << tmux.dump();
    auto cells = readCells(tmux.screenWithAttributes());
    const CellLook* highlighted = cellOf(cells, 2, "Employees", 1);
    const CellLook* hot = cellOf(cells, 2, "Change view");
    const CellLook* plain = cellOf(cells, 2, "Change view", 1);
    ASSERT_TRUE(highlighted && hot && plain) << tmux.dump();
    EXPECT_FALSE(hot->sameLook(*plain)) << "hot letter of the bar";
    EXPECT_FALSE(highlighted->sameLook(*plain)) << "highlighted bar item";
    for (const CellLook* c : {highlighted, hot, plain}) EXPECT_EQ(c->fg, -1) << "a colour in monochrome";

    // A submenu: its hot letters and its highlight bar (keys count once the title window is gone).
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);
    tmux.sendKeys({"Right", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Job view        <Alt-J>")) << tmux.dump();
    cells = readCells(tmux.screenWithAttributes());
    int itemRow = 0, barRow = 0;
    for (int r = 1; r <= 25; ++r) {
        if (cellOf(cells, r, "Employee view   <Alt-E>")) itemRow = r;
        if (cellOf(cells, r, "Schedule view   <Alt-S>")) barRow = r;
    }
    ASSERT_TRUE(itemRow && barRow) << tmux.dump();
    const CellLook* itemHot = cellOf(cells, itemRow, "Employee view");
    const CellLook* itemPlain = cellOf(cells, itemRow, "Employee view", 1);
    const CellLook* bar = cellOf(cells, barRow, "Schedule view", 1);
    ASSERT_TRUE(itemHot && itemPlain && bar);
    EXPECT_FALSE(itemHot->sameLook(*itemPlain)) << "hot letter of a submenu item";
    EXPECT_FALSE(bar->sameLook(*itemPlain)) << "the submenu's highlight bar";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Terminals, MonochromeProgram,
                         ::testing::Values(std::make_pair("tmux-256color", "1"), std::make_pair("vt100", ""),
                                           std::make_pair("xterm-mono", "")),
                         [](const auto& info) {
                             std::string name = std::string(info.param.first) + (*info.param.second ? "_NO_COLOR" : "");
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace

namespace {

// kitdemo plays the terminal's part in the keyboard protocol: it is asked, it answers, and
// what was pushed is popped at every ending.
struct ProtocolCase {
    const char* name;
    const char* answer;  // to the query, as the terminal answers it
    const char* on;
    const char* off;
};

class KeyboardProtocol : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(KeyboardProtocol, PushedAtStartPoppedAtTheEnd) {
    const ProtocolCase& c = GetParam();
    for (bool signalEnding : {false, true}) {
        SCOPED_TRACE(signalEnding ? "SIGTERM" : "Alt-X");
        e2e::PtySession demo(kKitdemo, "xterm-256color");
        ASSERT_TRUE(demo.started());
        ASSERT_TRUE(demo.readUntil("\x1b[?u\x1b[c")) << demo.output();
        demo.type(c.answer);
        ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
        ASSERT_TRUE(demo.readUntil(c.on)) << demo.output();  // the answer is taken when it comes
        size_t pushed = demo.output().find(c.on);
        ASSERT_NE(pushed, std::string::npos) << demo.output();
        EXPECT_EQ(demo.output().find(c.off), std::string::npos);
        if (signalEnding) {
            demo.signal(SIGTERM);
            demo.readToEnd(3000);
        } else {
            demo.type("\x1bx");
            ASSERT_TRUE(demo.readUntil("kitdemo ended.")) << demo.output();
        }
        size_t popped = demo.output().find(c.off, pushed);
        EXPECT_NE(popped, std::string::npos) << demo.output();
        // Given back before the shell's screen returns (rmcup).
        size_t mainScreen = demo.output().rfind("\x1b[?1049l");
        if (mainScreen != std::string::npos && popped != std::string::npos) {
            EXPECT_LT(popped, mainScreen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyboardProtocol,
                         ::testing::Values(ProtocolCase{"kitty", "\x1b[?0u\x1b[?62;22c", "\x1b[>31u", "\x1b[<u"},
                                           ProtocolCase{"xterm", "\x1b[?64;1;2;6;9;15;18;21;22c", "\x1b[>4;2m",
                                                        "\x1b[>4m"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame does not wait for the answers to the keyboard query: a terminal that has not
// answered gets it, and an answer that comes only after it is taken then: kitty's flags are
// pushed in place of modifyOtherKeys, and popped at the end.
TEST(TerminalsOnAPty, FirstFrameComesBeforeTheKeyboardQueryIsAnswered) {
    e2e::PtySession demo(kKitdemo, "xterm-256color");
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(demo.readUntil("\x1b[?u\x1b[c")) << demo.output();
    ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
    const size_t framed = demo.output().size();
    EXPECT_NE(demo.output().find("\x1b[>4;2m"), std::string::npos) << "modifyOtherKeys until told otherwise";
    EXPECT_EQ(demo.output().find("\x1b[>31u"), std::string::npos);
    demo.type("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(demo.readUntil("\x1b[>31u", 5000, framed)) << demo.output();
    const size_t pushed = demo.output().find("\x1b[>31u", framed);
    EXPECT_EQ(demo.output().rfind("\x1b[>4m", pushed), pushed - 5) << "modifyOtherKeys reset first";
    // Ctrl-Backspace as kitty then sends it reaches the key test.
    demo.type("\r");
    ASSERT_TRUE(demo.readUntil("Key test", 5000, pushed)) << demo.output();
    demo.type("k");
    ASSERT_TRUE(demo.readUntil("Esc leaves", 5000, pushed)) << demo.output();
    demo.type("\x1b[127;5u");
    EXPECT_TRUE(demo.readUntil("0E7F", 5000, pushed)) << demo.output();
    demo.signal(SIGTERM);
    demo.readToEnd(3000);
    EXPECT_NE(demo.output().find("\x1b[<u", pushed), std::string::npos) << "popped at the end";
}

// tmux passes the keys of its extended-keys mode on once the program asks for modifyOtherKeys:
// Ctrl-Enter, Ctrl-Backspace and Ctrl-Tab arrive as themselves.
TEST(TerminalsInTmux, ModifyOtherKeysIsAskedForAndCtrlEnterArrives) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession::Options options;
    options.config = {"set -g extended-keys on"};
    e2e::TmuxSession tmux({kKitdemo}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Key test")) << tmux.dump();
    tmux.sendText("k");
    ASSERT_TRUE(tmux.waitForText("Esc leaves")) << tmux.dump();
    struct Case { const char* key; const char* word; };
    const Case cases[] = {{"C-Enter", "1C0A"}, {"Enter", "1C0D"}, {"C-BSpace", "0E7F"}, {"C-Tab", "9400"}, {"a", "1E61"}};
    for (const Case& k : cases) {
        tmux.sendKeys({k.key});
        EXPECT_TRUE(tmux.waitForText(std::string("Key: ") + k.word)) << k.key << "\n" << tmux.dump();
    }
}

}  // namespace

namespace {

// A paste with line breaks into kitdemo's entry field is typed into it, the line breaks
// dropped: the Enter of a line break does not end the field.
TEST(TerminalsInTmux, PasteWithLineBreaksIsTypedIntoTheField) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession tmux({kKitdemo});
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Key test")) << tmux.dump();
    tmux.sendText("e");
    ASSERT_TRUE(tmux.waitForText("Entry field")) << tmux.dump();
    tmux.pasteText("Jo\nhn\r\nSmith");
    tmux.sendText("!");
    tmux.sendKeys({"Enter"});
    EXPECT_TRUE(tmux.waitForText("You typed: JohnSmith!")) << tmux.dump();
}

}  // namespace

namespace {

std::string sgrClick(int row, int col) {
    std::string at = std::to_string(col) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// Clicks as the terminal reports them: on the bar's item, on a submenu item, on a list item.
TEST(TerminalsInTmux, ClicksOpenAMenuAndPickAListItem) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession tmux({kKitdemo});
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    tmux.sendBytes(sgrClick(1, 4));  // "Demo"
    ASSERT_TRUE(tmux.waitForText("Pick list")) << tmux.dump();
    tmux.sendBytes(sgrClick(4, 5));  // "Pick list"
    ASSERT_TRUE(tmux.waitForText("Pick a day")) << tmux.dump();
    tmux.sendBytes(sgrClick(20, 5));  // outside the list: nothing
    tmux.sendBytes(sgrClick(10, 36));  // "Wednesday"
    EXPECT_TRUE(tmux.waitForText("Picked: Wednesday")) << tmux.dump();
}

// With TERVA_MOUSE=0 the mouse is left to the terminal: nothing is asked for.
TEST(TerminalsOnAPty, MouseReportingIsAskedForUnlessTurnedOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "TERVA_MOUSE=0" : "default");
        std::vector<std::pair<std::string, std::string>> environment;
        if (off) environment.push_back({"TERVA_MOUSE", "0"});
        e2e::PtySession demo(kKitdemo, "xterm-256color", environment);
        ASSERT_TRUE(demo.readUntil("\x1b[?u\x1b[c")) << demo.output();
        demo.type("\x1b[?62c");
        ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
        EXPECT_EQ(demo.output().find("\x1b[?1000h\x1b[?1006h") != std::string::npos, !off) << demo.output();
        EXPECT_NE(demo.output().find("\x1b[?2004h"), std::string::npos);  // bracketed paste either way
        demo.type("\x1bx");
        ASSERT_TRUE(demo.readUntil("kitdemo ended.")) << demo.output();
        EXPECT_EQ(demo.output().find("\x1b[?1006l\x1b[?1000l") != std::string::npos, !off);
        EXPECT_NE(demo.output().find("\x1b[?2004l"), std::string::npos);
    }
}

}  // namespace

namespace {

// The kit under each terminal description a user may have, on a pty that plays the terminal:
// it starts, asks for what the terminal answered, draws, and ends with the terminal given
// back through the entry's own strings.
struct EntryCase {
    const char* term;
    bool kitty;  // answers the keyboard protocol's query
};

class TerminalEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TerminalEntries, StartsDrawsAndGivesTheTerminalBack) {
    const EntryCase& c = GetParam();
    if (!e2e::terminfoEntryExists(c.term)) GTEST_SKIP() << "no terminfo entry " << c.term;
    const bool console = std::string_view(c.term) == "linux";
    e2e::PtySession demo(kKitdemo, c.term);
    ASSERT_TRUE(demo.started());
    if (!console) {
        ASSERT_TRUE(demo.readUntil("\x1b[?u\x1b[c")) << demo.output();
        demo.type(c.kitty ? "\x1b[?0u\x1b[?62c" : "\x1b[?62c");
    }
    ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
    if (!console) {
        ASSERT_TRUE(demo.readUntil(c.kitty ? "\x1b[>31u" : "\x1b[>4;2m")) << demo.output();
    }
    const std::string started = demo.output();
    EXPECT_NE(started.find("\xe2\x96\x92"), std::string::npos) << "the desk's shade";
    if (console) {
        EXPECT_EQ(started.find("\x1b[>"), std::string::npos) << "nothing asked of the console";
    } else {
        EXPECT_NE(started.find(c.kitty ? "\x1b[>31u" : "\x1b[>4;2m"), std::string::npos);
    }
    // What such a terminal then sends for Ctrl-Backspace.
    demo.type(c.kitty ? "\x1b[57442;5u\x1b[127;5u\x1b[57442;1:3u" : "\x1b[27;5;127~");
    if (!console) {
        EXPECT_TRUE(demo.readUntil("0E7F")) << demo.output();  // only what changed is written
    }
    demo.type("\x1bx");
    ASSERT_TRUE(demo.readUntil("kitdemo ended.")) << demo.output();
    std::string ending = demo.output().substr(started.size());
    std::optional<std::vector<std::string>> strings = kit::readTerminfoStrings(c.term, {"rmcup", "cnorm"});
    ASSERT_TRUE(strings.has_value());
    for (const std::string& s : *strings) {
        if (!s.empty()) {
            EXPECT_NE(ending.find(s), std::string::npos) << "restores with " << s;
        }
    }
    if (!console) {
        EXPECT_NE(ending.find(c.kitty ? "\x1b[<u" : "\x1b[>4m"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalEntries,
                         ::testing::Values(EntryCase{"xterm-256color", false}, EntryCase{"xterm-kitty", true},
                                           EntryCase{"foot", true}, EntryCase{"vte-256color", false},
                                           EntryCase{"rxvt-unicode-256color", false},
                                           EntryCase{"screen-256color", false}, EntryCase{"tmux-256color", false},
                                           EntryCase{"linux", false}, EntryCase{"vt100", false},
                                           EntryCase{"xterm-mono", false}),
                         [](const auto& info) {
                             std::string name = info.param.term;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace

namespace {

// The program on a pty: the keyboard reporting it asked for is undone while the shell (F9)
// runs, asked for again afterwards, and undone at the end.
TEST(TerminalsOnAPty, KeyboardReportingIsUndoneAroundTheShellAndAtTheEnd) {
    char pattern[] = "/tmp/terva-ptyshell-XXXXXX";
    std::string dir = mkdtemp(pattern);
    ASSERT_EQ(e2e::runCommand({kProgram, "--make-demo", dir}).status, 0);
    const std::string shell = dir + "/stand-in-shell";
    {
        std::ofstream script(shell);
        script << "#!/bin/sh\necho SHELL-RAN\n";
    }
    chmod(shell.c_str(), 0755);
    e2e::PtySession program({kProgram, "STORE"}, "xterm-256color",
                            {{"TERVA", dir}, {"SHELL", shell}, {"COMSPEC", ""}}, dir);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.readUntil("\x1b[?u\x1b[c", 8000)) << program.output();
    program.type("\x1b[?62c");
    ASSERT_TRUE(program.readUntil("help index", 8000)) << program.output();
    // F9 until the shell runs: keys typed while the title window stays are dropped.
    bool ran = false;
    for (int i = 0; i < 16 && !ran; ++i) {
        program.type("\x1b[20~");
        ran = program.readUntil("SHELL-RAN", 500);
    }
    ASSERT_TRUE(ran) << program.output();
    const std::string& out = program.output();
    const size_t shellAt = out.find("SHELL-RAN");
    const size_t on = out.find("\x1b[>4;2m");
    const size_t off = out.rfind("\x1b[>4m", shellAt);
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos) << "undone before the shell";
    EXPECT_LT(on, off);
    EXPECT_TRUE(program.readUntil("\x1b[>4;2m", 3000, shellAt)) << "asked for again after it";
    ASSERT_TRUE(program.readUntil("help index", 3000, shellAt)) << out;
    const size_t back = out.size();
    program.type("\x1bx");
    ASSERT_TRUE(program.readUntil("Save (Y/N)", 3000, back)) << out;
    program.type("n");
    program.readToEnd(3000);
    EXPECT_NE(program.output().find("\x1b[>4m", back), std::string::npos) << "undone at the end";
    std::filesystem::remove_all(dir);
}

}  // namespace
