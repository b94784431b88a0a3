// kitdemo: tries the kit out on a real terminal - a pull-down menu, a window with an entry
// field, a pick list and a key test. The bottom row always shows the last key word read, in
// hex, so that decoding can be checked by eye and by the end-to-end tests.
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "terminal/backend.h"
#include "terminal/keyboard.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/terminal_backend.h"
#include "widgets/line_editor.h"
#include "widgets/menu.h"
#include "widgets/pick_list.h"
#include "widgets/window.h"

namespace {

// Runs a menu loop on the real terminal, with a wrapper around the terminal that stamps the last
// key on the bottom row of whatever is shown. The main loop repaints the desk, runs the menu bar
// and lets the returned command code pick a demonstration, which reads its own keys and then hands
// control back. The kit's screen and the installed backend are shared by the whole program, so the
// wrapper goes in before anything is drawn or read and comes out before the terminal is closed.
constexpr uint8_t kDeskAttr = 0x17;
constexpr uint8_t kWindowAttr = 0x1F;
constexpr uint8_t kFrameAttr = 0x1E;
constexpr uint8_t kFieldAttr = 0x70;
constexpr uint8_t kStatusAttr = 0x30;
// The status text is 11 characters long, as in " Key: 011B ", so it covers columns 66 to 76.
constexpr int kStatusCol = 66;

enum Command { DemoBar = 1, HelpBar, KeyTest, EntryField, PickDay, Quit, About };

// Pads with zeros to at least four digits: 0x1B gives "001B".
std::string hex4(kit::KeyWord key) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", key);
    return text;
}

// Passes everything on to the terminal and writes the last key word read over the right end
// of the bottom row of what it shows.
class KeyEchoBackend : public kit::Backend {
public:
    // Keeps only a reference, so inner must stay alive for as long as this backend is in use.
    explicit KeyEchoBackend(kit::Backend& inner) : inner_(inner) {}

    void present(const kit::Screen& screen) override {
        // The picture is kept without the status text, so that readKey can stamp a newer key on it
        // later.
        shown_ = screen;
        haveShown_ = true;
        inner_.present(withStatus(screen));
    }
    std::optional<kit::KeyWord> readKey(int timeoutMs) override {
        std::optional<kit::KeyWord> key = inner_.readKey(timeoutMs);
        if (key) {
            lastKey_ = *key;
            // Shows the key at once, since the caller may read again without presenting anything.
            // Before the first present there is no picture to repeat.
            if (haveShown_) inner_.present(withStatus(shown_));
        }
        return key;
    }
    bool keyWaiting() override { return inner_.keyWaiting(); }
    void flushInput() override { inner_.flushInput(); }
    uint8_t shiftState() override { return inner_.shiftState(); }
    void tone(int hertz, int milliseconds) override { inner_.tone(hertz, milliseconds); }
    int terminalRows() override { return inner_.terminalRows(); }
    void sleepMs(int milliseconds) override { inner_.sleepMs(milliseconds); }
    int64_t nowMs() override { return inner_.nowMs(); }
    void suspend() override { inner_.suspend(); }
    void resume() override { inner_.resume(); }

private:
    // Writes on a copy, so the status text never gets into the kit's own screen. A last key of 0
    // counts as none and shows as dashes.
    kit::Screen withStatus(const kit::Screen& screen) const {
        kit::Screen copy = screen;
        std::string status = " Key: " + (lastKey_ ? hex4(lastKey_) : std::string("----")) + " ";
        copy.fastWrite(status, copy.rows(), kStatusCol, kStatusAttr);
        return copy;
    }
    kit::Backend& inner_;
    kit::KeyWord lastKey_ = 0;
    kit::Screen shown_;
    bool haveShown_ = false;
};

// Starts at row 2 because the menu bar has row 1. With 25 rows the pattern fills rows 2 to 24 and
// row 25 becomes the status row.
void drawDesk() {
    kit::Screen& s = kit::screen();
    s.fill(2, 1, s.rows() - 1, s.cols(), kit::Cell{0xB1, kDeskAttr});
    s.fill(s.rows(), 1, s.rows(), s.cols(), kit::Cell{' ', kStatusAttr});
    s.fastWrite(" Kit demo \xB3 F10 or Alt-X quits ", 3, 24, 0x1F);
}

// A window with a few lines of text in it, which waits for any key.
void message(const std::string& header, std::initializer_list<std::string> lines) {
    kit::Window window;
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
    // Centres the window on column 40; the 4 extra columns are the two frame sides and a blank
    // beside each. A longest line of 39 gives left 19 and right 61. The header is not counted in
    // the width.
    int left = 40 - (width + 4) / 2;
    kit::WindowSpec setup{left, 8, left + width + 3, 9 + static_cast<int>(lines.size()) + 2, kit::FrameKind::Double,
                         true, false, kWindowAttr, kFrameAttr, kFrameAttr, header};
    if (!window.make(setup) || !kit::displayWindow(window)) return;
    int row = 1;
    for (const std::string& line : lines) window.write(line, row++, 2);
    // After the loop row is one past the last line, so row + 1 leaves a blank line above the
    // prompt. The window's height allows for both.
    window.write("Press any key", row + 1, 2, 0x1E);
    kit::readKey();
    kit::eraseTopWindow();
}

void keyTest() {
    kit::Window window;
    kit::WindowSpec setup{18, 7, 62, 14, kit::FrameKind::Double, true, false, kWindowAttr, kFrameAttr, kFrameAttr,
                         " Key test "};
    if (!window.make(setup) || !kit::displayWindow(window)) return;
    window.write("Every key is shown here and at the", 1, 2);
    window.write("bottom right. Esc leaves.", 2, 2);
    for (;;) {
        kit::KeyWord key = kit::readKey();
        // Without this, a short key value would leave the last digits of a longer one standing.
        window.clearRow(4);
        window.write("Key word " + hex4(key) + "h, key value " + std::to_string(kit::keyValue(key)), 4, 2);
        if (key == kit::key::Esc) break;
    }
    kit::eraseTopWindow();
}

// The caller owns options and passes the same object on every visit, so any change made to it
// during editing would carry over to the next one.
void entryField(kit::EntryOptions& options) {
    kit::Window window;
    kit::WindowSpec setup{12, 8, 68, 14, kit::FrameKind::Double, true, false, kWindowAttr, kFrameAttr, kFrameAttr,
                         " Entry field "};
    if (!window.make(setup) || !kit::displayWindow(window)) return;
    window.write("Type a name; Enter takes it, Esc leaves.", 1, 2);
    kit::FieldLayout field;
    field.prompt = "Name: ";
    // The field is placed in screen coordinates, while write counts from the window's inside. This
    // is inside row 3, column 2, where the result later replaces the field.
    field.row = window.insideTop() + 2;
    field.col = window.insideLeft() + 1;
    field.promptAttr = kWindowAttr;
    field.textAttr = kFieldAttr;
    field.length = 30;
    kit::EntryResult result = kit::readString(field, "", options);
    window.clearRow(3);
    window.write(result.escaped ? std::string("Escaped.") : "You typed: " + result.text, 3, 2);
    window.write("Press any key", 5, 2, 0x1E);
    kit::readKey();
    kit::eraseTopWindow();
}

// Gives "nothing" for any outcome but a choice, so the result is never empty and main shows a line
// for it either way.
std::string pickDay() {
    static const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    kit::PickListSpec setup;
    setup.left = 32;
    setup.top = 7;
    setup.bottom = 15;
    setup.header = " Pick a day ";
    setup.colours = kit::PickColours{kWindowAttr, kFrameAttr, kFrameAttr, 0x70, 0x1B, 0x1E};
    // Indexes run from 0, and the count of 7 has to match the array, which the callback reads
    // unchecked.
    kit::PickResult result = kit::pickList([](int i) { return std::string(days[i]); }, 7, setup);
    if (result.outcome != kit::PickOutcome::Chosen) return "nothing";
    return days[result.index];
}

void buildMenu(kit::Menu& bar) {
    bar.addItem(" Demo ", 2, 2, DemoBar, "Keys, an entry field and a pick list");
    bar.addItem(" Help ", 10, 2, HelpBar, "About this program");
    // The first argument is the index of the bar item the submenu hangs from, 0 for Demo and 1 for
    // Help; the columns 2 and 10 repeat those of the items.
    kit::Menu& demo = bar.addSubmenu(0, 2, 2);
    demo.addItem(" Key test    ", 1, 2, KeyTest, "Shows the key word of every key typed");
    demo.addItem(" Entry field ", 2, 2, EntryField, "A window with a line editor field");
    demo.addItem(" Pick list   ", 3, 2, PickDay, "A pick list of days");
    demo.addItem(" Quit        ", 4, 2, Quit, "Leaves the demo");
    kit::Menu& help = bar.addSubmenu(1, 10, 2);
    help.addItem(" About ", 1, 2, About, "What this program is");
    kit::MenuColours colours;
    colours.frame = kFrameAttr;
    colours.header = kFrameAttr;
    colours.item = 0x70;
    colours.selected = 0x1F;
    colours.hotLetter = 0x74;
    colours.helpLine = kStatusAttr;
    bar.setColours(colours);
    // main tests for these same two keys to leave its loop, so the two places must agree.
    bar.setSelectKeys({kit::key::Alt('x'), kit::key::F(10)});
}

// The default action is put back before raising the signal again; otherwise this handler would be
// entered once more. The process then ends by the signal itself, and its parent sees that instead
// of a normal exit.
void onEndingSignal(int number) {
    kit::restoreTerminal();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<kit::TerminalBackend> terminal = kit::TerminalBackend::open(error);
    if (!terminal) {
        std::fprintf(stderr, "kitdemo: %s\n", error.c_str());
        return 1;
    }
    // Set only once the terminal is open; a failed open has already returned with a plain message.
    for (int number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(number, onEndingSignal);
    KeyEchoBackend echo(*terminal);
    kit::installBackend(&echo);

    kit::screen().resize(25);
    drawDesk();
    kit::Menu bar(kit::MenuOrientation::Horizontal, 1, 1, 80, kit::FrameKind::None);
    buildMenu(bar);
    kit::EntryOptions options;
    options.windowMovingAllowed = false;
    std::string picked;

    for (bool running = true; running;) {
        // Repainting each round also wipes the old pick, so "Monday" leaves no tail of an earlier
        // "Wednesday".
        drawDesk();
        if (!picked.empty()) kit::screen().fastWrite(" Picked: " + picked + " ", 5, 24, 0x1E);
        kit::MenuChoice choice = bar.run();
        if (choice.key == kit::key::Alt('x') || choice.key == kit::key::F(10)) break;
        // Esc only closes the menu; the next round opens it again.
        if (choice.key == kit::key::Esc) continue;
        switch (choice.code) {
            case KeyTest: keyTest(); break;
            case EntryField: entryField(options); break;
            case PickDay: picked = pickDay(); break;
            case About: message(" About ", {"kitdemo shows the kit's menus, windows,", "entry fields and pick lists."}); break;
            case Quit: running = false; break;
            // The two bar items have codes but no action of their own.
            default: break;
        }
    }
    // The kit holds a pointer to the local echo, which forwards to the terminal, so it is
    // withdrawn before the terminal goes. The farewell is printed after that, on the ordinary
    // screen.
    kit::installBackend(nullptr);
    terminal.reset();
    std::puts("kitdemo ended.");
    return 0;
}
