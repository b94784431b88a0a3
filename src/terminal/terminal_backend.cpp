#include "terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <vector>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "terminal/display_options.h"
#include "base/cp437.h"
#include "terminal/key_decoder.h"
#include "terminal/terminfo.h"

// Kit headers first: without its macros, curses cannot rename our methods (clear, erase).
#define NCURSES_NOMACROS
#include <curses.h>

#ifdef __linux__
#include <linux/tiocl.h>
#endif

namespace kit {

namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr int kEscapeDelayMs = 50;

// xterm sends Alt-letter as a Latin-1 letter (Alt-x as "ø") unless told to send ESC + letter
// (DEC modes 1036 and 1039, for Meta and Alt). The modes are saved first and restored at the
// end (XTSAVE, XTRESTORE); terminals that do not know them ignore all three.
constexpr std::string_view kAltSendsEscape = "\033[?1036;1039s\033[?1036;1039h";
constexpr std::string_view kAltModesBack = "\033[?1036;1039r";

// Modern keyboard reporting, so that Ctrl-Enter, Ctrl-Backspace, Ctrl-Tab and the modifier keys
// themselves can be told apart. The terminal is asked whether it speaks the kitty keyboard
// protocol (CSI ? u), with a device-attributes request behind it that every terminal answers.
// Nothing waits for the answers: xterm's modifyOtherKeys is set at once, and where a kitty
// answer comes in later among the keys, it is reset and the protocol's flags are pushed instead
// (disambiguate, event types, alternate keys, all keys as escape codes, which brings the
// modifier key events, and the text a key produced, so that any keyboard layout types what it
// shows), to be popped at the end. A terminal that never answers still gets its first frame at
// once.
constexpr std::string_view kKeyboardQuery = "\033[?u\033[c";
constexpr std::string_view kKittyPush = "\033[>31u";
constexpr std::string_view kKittyPop = "\033[<u";
constexpr std::string_view kModifyOtherKeysOn = "\033[>4;2m";
constexpr std::string_view kModifyOtherKeysOff = "\033[>4m";

// Pasted text comes between markers (bracketed paste), so that it is typed into a field and
// never read as commands; the mouse is reported in xterm's SGR form (buttons and the wheel),
// unless TERVA_MOUSE=0 leaves the mouse to the terminal's own selection.
constexpr std::string_view kPasteOn = "\033[?2004h";
constexpr std::string_view kPasteOff = "\033[?2004l";
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";

// What restoreTerminal needs, prepared in advance so that it only writes bytes and sets tty
// modes. Constant-initialised: valid at any moment a signal may arrive.
struct RestoreState {
    volatile sig_atomic_t active = 0;
    int inFd = -1;
    int outFd = -1;
    bool haveModes = false;
    termios modes{};
    char bytes[512] = {};
    size_t length = 0;
};
RestoreState restoreState;

// The resize signal wakes the key reader through a pipe.
volatile sig_atomic_t resizePending = 0;
int resizeWakeFd = -1;

void onResize(int) {
    int saved = errno;
    resizePending = 1;
    if (resizeWakeFd >= 0) {
        char b = 1;
        ssize_t ignored = write(resizeWakeFd, &b, 1);
        (void)ignored;
    }
    errno = saved;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Takes the user's locale for the terminal's character set: true when it is UTF-8. A locale
// named but not installed (LANG=xx_YY.UTF-8 on a machine without it) still says what the
// terminal speaks, so a UTF-8 name is taken as C.UTF-8.
bool takeLocale() {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set) return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view v(value);
        bool utf8 = v.find("UTF-8") != v.npos || v.find("utf8") != v.npos || v.find("UTF8") != v.npos ||
                    v.find("utf-8") != v.npos;
        if (utf8 && std::setlocale(LC_CTYPE, "C.UTF-8")) return true;
        break;
    }
    std::setlocale(LC_CTYPE, "C");
    return false;
}

// How a CP437 glyph goes out where the locale is not UTF-8: as the locale's own character,
// through the terminal's line-drawing set (which curses shows as ASCII where the terminal
// has none), or as the nearest ASCII.
struct NarrowGlyph {
    enum class Kind : uint8_t { Character, LineDrawing, Ascii } kind = Kind::Ascii;
    char32_t character = ' ';
    char letter = ' ';
};

NarrowGlyph narrowGlyph(uint8_t byte) {
    char32_t code = cp437ToUnicode(byte);
    if (code >= 0x20 && code < 0x7F) return {NarrowGlyph::Kind::Character, code, 0};
    if (char letter = lineDrawingLetter(byte)) return {NarrowGlyph::Kind::LineDrawing, 0, letter};
    char buffer[MB_LEN_MAX];
    std::mbstate_t shiftState{};
    if (code >= 0xA0 && std::wcrtomb(buffer, static_cast<wchar_t>(code), &shiftState) != static_cast<size_t>(-1))
        return {NarrowGlyph::Kind::Character, code, 0};
    return {NarrowGlyph::Kind::Ascii, 0, nearestAscii(byte)};
}

// The characters the locale gives the bytes 80h..FFh typed at a terminal that is not UTF-8
// (0: none, then a high byte is a Meta key).
std::array<char32_t, 128> highByteCharacters() {
    std::array<char32_t, 128> table{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        char byte = static_cast<char>(b);
        wchar_t wide = 0;
        std::mbstate_t shiftState{};
        if (std::mbrtowc(&wide, &byte, 1, &shiftState) == 1) table[static_cast<size_t>(b - 0x80)] = static_cast<char32_t>(wide);
    }
    return table;
}

// DOS colour numbers (blue is 1, red 4) as ANSI ones (red is 1, blue 4).
constexpr short kAnsiOfDos[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

struct TerminalBackend::State {
    int inFd = -1;
    int outFd = -1;
    FILE* in = nullptr;
    FILE* out = nullptr;
    bool ownIn = false, ownOut = false;
    SCREEN* screen = nullptr;
    termios startModes{};
    struct sigaction previousResizeAction {};
    bool resizeHandlerInstalled = false;
    int wakePipe[2] = {-1, -1};

    KeyDecoder decoder;
    int64_t lastByteMs = 0;
    bool utf8 = true;                // the locale's character set; else glyphs go out as narrow
    std::array<NarrowGlyph, 256> narrow{};

    bool linuxConsole = false;       // shift state through TIOCLINUX
    // The keyboard protocol, and the paste and mouse reporting, asked for and their undoing.
    std::string protocolOn, protocolOff, reportingOn, reportingOff;
    bool keyboardQueryOpen = false;  // the device attributes, which end the answers, not seen yet
    std::string keyboardOn() const { return protocolOn + reportingOn; }
    std::string keyboardOff() const { return reportingOff + protocolOff; }
    bool consoleBellChanged = false;
    int64_t lastBellMs = -1000000;  // when the bell last rang, for merging runs of tones
    int colours = 0;                 // 0: none or NO_COLOR
    bool manyPairs = false;          // 16 x 16 pairs possible
    bool monochromeWanted = false;
    bool lastMonochrome = false;
    std::bitset<256> pairReady;
    attr_t offered = A_BOLD | A_UNDERLINE | A_REVERSE;  // what the terminal can show (termattrs)
    // An attribute the terminal lacks is shown through one it has, so that the distinction stays.
    attr_t offeredForm(attr_t wanted) const;

    Screen last;                     // the grid as last asked for
    bool haveLast = false;
    Screen shown;                    // the grid as the terminal shows it
    bool shownValid = false;
    bool tooSmall = false;
    int cursorVisibility = -1;
    bool suspended = false;

    ~State();
    bool start(std::string& error);
    void prepareRestoreBytes();
    // prepareRestoreBytes, keeping whether the restore is armed.
    void refreshRestoreBytes();
    void askKeyboardProtocol();
    // Acts on the answers to the keyboard query that the decoder has seen.
    void takeQueryAnswers();
    void writeTakeOver();   // what is asked of the terminal on taking it (again)
    void writeGiveBack();   // and undone on giving it back
    bool monochrome() const { return colours == 0 || monochromeWanted || displayOptions().monochrome; }
    void style(uint8_t attr, attr_t& attrs, short& pair, bool& invisible);
    void drawCell(int row, int col, Cell cell);
    void showTooSmall(int rows, int cols);
    void draw(const Screen& screen);
    void followResize();
    int pollInput(int waitMs);
    void beep();
};

TerminalBackend::State::~State() {
    if (screen) {
        // Already given back by restoreTerminal (an ending) or for the shell: do not repeat.
        if (restoreState.active && !suspended) {
            writeGiveBack();
            endwin();
        }
        restoreState.active = 0;
        delscreen(screen);
    }
    if (resizeHandlerInstalled) sigaction(SIGWINCH, &previousResizeAction, nullptr);
    resizeWakeFd = -1;
    for (int fd : wakePipe)
        if (fd >= 0) close(fd);
    if (ownIn && in) fclose(in);
    if (ownOut && out) fclose(out);
}

bool TerminalBackend::State::start(std::string& error) {
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        error = "TERM is not set; the program needs a terminal";
        return false;
    }
    if (isatty(STDIN_FILENO)) {
        inFd = STDIN_FILENO;
        in = stdin;
    } else {
        inFd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (inFd >= 0) in = fdopen(inFd, "r");
        ownIn = in != nullptr;
    }
    if (isatty(STDOUT_FILENO)) {
        out = stdout;
    } else {
        out = std::fopen("/dev/tty", "w");
        ownOut = out != nullptr;
    }
    if (!in || !out) {
        error = "no terminal to run on (standard input and output are not a terminal)";
        return false;
    }
    outFd = fileno(out);
    if (tcgetattr(inFd, &startModes) != 0) {
        error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
        return false;
    }

    // A terminal that cannot place the cursor would get the whole screen on its last line.
    std::optional<std::vector<std::string>> addressing = readTerminfoStrings(term, {"cup"});
    if (!addressing) {
        error = std::string("unknown terminal type '") + term + "'";
        return false;
    }
    if (addressing->front().empty()) {
        error = std::string("terminal type '") + term + "' cannot move the cursor";
        return false;
    }

    utf8 = takeLocale();
    TerminalKeys keys = readTerminalKeys(term).value_or(TerminalKeys{});
    if (!utf8) {
        keys.highBytes = highByteCharacters();
        for (int b = 0; b < 256; ++b) narrow[static_cast<size_t>(b)] = narrowGlyph(static_cast<uint8_t>(b));
    }
    decoder = KeyDecoder(std::move(keys));
    screen = newterm(term, out, in);
    if (!screen) {
        error = std::string("unknown terminal type '") + term + "'";
        return false;
    }
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the key decoder reads the raw bytes itself
    typeahead(-1);          // and curses must never read or wait for input
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);

    // Every key reaches us as typed: no CR to LF, no flow control (Ctrl-S and Ctrl-Q are
    // editor keys), no signals from Ctrl-C or Ctrl-Z, all eight bits.
    termios modes{};
    tcgetattr(inFd, &modes);
    modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK | INPCK));
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(inFd, TCSANOW, &modes);
    def_prog_mode();

    const char* noColor = std::getenv("NO_COLOR");
    if (has_colors() && !(noColor && *noColor)) {
        start_color();
        colours = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
        manyPairs = colours == 16 && COLOR_PAIRS >= 256;
        if (colours == 16 && !manyPairs) colours = 8;
        if (colours == 8 && COLOR_PAIRS < 64) colours = 0;
    }

    offered = termattrs();

#ifdef __linux__
    char request = TIOCL_GETSHIFTSTATE;
    linuxConsole = ioctl(inFd, TIOCLINUX, &request) == 0;
#endif

    // The console has its shift state, and may take the requests for attributes.
    if (!linuxConsole && std::string_view(term).substr(0, 5) != "linux") {
        askKeyboardProtocol();
        reportingOn = kPasteOn;
        reportingOff = kPasteOff;
        const char* mouse = std::getenv("TERVA_MOUSE");
        if (!(mouse && std::string_view(mouse) == "0")) {
            reportingOn += kMouseOn;
            reportingOff.insert(0, kMouseOff);
        }
    }
    writeTakeOver();

    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) resizeWakeFd = wakePipe[1];
    struct sigaction action {};
    action.sa_handler = onResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    resizeHandlerInstalled = sigaction(SIGWINCH, &action, &previousResizeAction) == 0;
    resizePending = 1;  // a resize before the handler was in place would go unseen

    restoreState.inFd = inFd;
    restoreState.outFd = outFd;
    restoreState.modes = startModes;
    restoreState.haveModes = true;
    prepareRestoreBytes();
    restoreState.active = 1;
    return true;
}

void TerminalBackend::State::writeTakeOver() { writeAll(outFd, std::string(kAltSendsEscape) + keyboardOn()); }

void TerminalBackend::State::writeGiveBack() { writeAll(outFd, keyboardOff() + std::string(kAltModesBack)); }

void TerminalBackend::State::askKeyboardProtocol() {
    writeAll(outFd, kKeyboardQuery);
    keyboardQueryOpen = true;
    protocolOn = kModifyOtherKeysOn;
    protocolOff = kModifyOtherKeysOff;
}

void TerminalBackend::State::takeQueryAnswers() {
    KeyDecoder::QueryAnswers answers = decoder.takeQueryAnswers();
    if (!keyboardQueryOpen) return;  // a later answer was asked by nobody here
    if (answers.keyboardProtocol && protocolOn != kKittyPush) {
        // A signal can end the program while the switch is written: until it is, the bytes
        // the ending writes undo both protocols, so that neither is left on.
        const std::string modifyOtherKeysOff(protocolOff);
        protocolOff = modifyOtherKeysOff + std::string(kKittyPop);
        refreshRestoreBytes();
        if (!suspended) writeAll(outFd, modifyOtherKeysOff + std::string(kKittyPush));
        protocolOn = kKittyPush;
        protocolOff = kKittyPop;
        refreshRestoreBytes();
    }
    if (answers.deviceAttributes) keyboardQueryOpen = false;
}

void TerminalBackend::State::refreshRestoreBytes() {
    const bool active = restoreState.active;
    prepareRestoreBytes();
    restoreState.active = active;
}

void TerminalBackend::State::prepareRestoreBytes() {
    std::string bytes = keyboardOff() + std::string(kAltModesBack) + currentTerminalString("sgr0") + currentTerminalString("cnorm") +
                        currentTerminalString("rmcup");
    if (consoleBellChanged) bytes += "\033[10]\033[11]";  // the console's default bell
    size_t n = std::min(bytes.size(), sizeof restoreState.bytes);
    restoreState.active = 0;  // not used half-written
    std::memcpy(restoreState.bytes, bytes.data(), n);
    restoreState.length = n;
}

attr_t TerminalBackend::State::offeredForm(attr_t wanted) const {
    attr_t shown = wanted & (offered | A_DIM);
    auto substitute = [&](attr_t missing, std::initializer_list<attr_t> instead) {
        if (!(wanted & missing) || (offered & missing)) return;
        for (attr_t other : instead)
            if ((offered & other) && !(shown & other)) {
                shown |= other;
                return;
            }
    };
    substitute(A_REVERSE, {A_STANDOUT, A_BOLD, A_UNDERLINE});
    substitute(A_UNDERLINE, {A_BOLD, A_REVERSE});
    substitute(A_BOLD, {A_UNDERLINE, A_STANDOUT});
    return shown;
}

void TerminalBackend::State::style(uint8_t attr, attr_t& attrs, short& pair, bool& invisible) {
    attrs = A_NORMAL;
    pair = 0;
    invisible = false;
    if (monochrome()) {
        uint8_t mono = monochromeAttribute(attr);
        uint8_t fg = mono & 0x0F, bg = (mono >> 4) & 0x07;
        if ((fg & 0x07) == bg) {
            invisible = true;
        } else if (bg != 0) {
            attrs = A_REVERSE;
        } else if ((fg & 0x07) == 0x01) {
            attrs = A_UNDERLINE;
        }
        if (fg & 0x08) attrs |= A_BOLD;
        // Dark grey on black (a shadow) is dim where the terminal has it.
        if ((attr & 0x7F) == 0x08) attrs = offered & A_DIM ? A_DIM : A_NORMAL;
        attrs = offeredForm(attrs);
        return;
    }
    short fg = kAnsiOfDos[attr & 0x07];
    short bg = kAnsiOfDos[(attr >> 4) & 0x07];
    if (colours == 16) {
        // Bright foreground and, for the blink bit, bright background as real colours.
        if (attr & 0x08) fg = static_cast<short>(fg + 8);
        if (attr & 0x80) bg = static_cast<short>(bg + 8);
        pair = static_cast<short>(((fg ^ 7) << 4) | bg);  // white on black is pair 0
    } else {
        if (attr & 0x08) attrs |= A_BOLD;
        if (attr & 0x80) attrs |= A_BLINK;  // the console shows it as a bright background
        pair = static_cast<short>(((fg ^ 7) << 3) | bg);
    }
    if (pair != 0 && !pairReady[static_cast<size_t>(pair)]) {
        init_pair(pair, fg, bg);
        pairReady[static_cast<size_t>(pair)] = true;
    }
}

void TerminalBackend::State::drawCell(int row, int col, Cell cell) {
    attr_t attrs;
    short pair;
    bool invisible;
    style(cell.attr, attrs, pair, invisible);
    if (!utf8 && !invisible) {
        const NarrowGlyph& glyph = narrow[cell.ch];
        if (glyph.kind == NarrowGlyph::Kind::LineDrawing) {
            mvwaddch(stdscr, row - 1, col - 1, NCURSES_ACS(glyph.letter) | attrs | COLOR_PAIR(pair));
            return;
        }
        if (glyph.kind == NarrowGlyph::Kind::Ascii) {
            mvwaddch(stdscr, row - 1, col - 1, static_cast<chtype>(static_cast<uint8_t>(glyph.letter)) | attrs | COLOR_PAIR(pair));
            return;
        }
    }
    wchar_t text[2] = {invisible ? L' ' : static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
    cchar_t shape;
    setcchar(&shape, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &shape);
}

void TerminalBackend::State::showTooSmall(int rows, int cols) {
    std::string message = "Please make the window at least " + std::to_string(cols) + " x " + std::to_string(rows) +
                          " (it is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    mvwaddnstr(stdscr, 0, 0, message.c_str(), std::max(0, COLS));
    if (cursorVisibility != 0) curs_set(0);
    cursorVisibility = 0;
    wnoutrefresh(stdscr);
    doupdate();
    tooSmall = true;
    shownValid = false;
}

void TerminalBackend::State::draw(const Screen& grid) {
    followResize();
    const int rows = grid.rows(), cols = grid.cols();
    if (LINES < rows || COLS < cols) {
        showTooSmall(rows, cols);
        return;
    }
    bool mono = monochrome();
    bool full = tooSmall || !shownValid || shown.rows() != rows || shown.cols() != cols || mono != lastMonochrome;
    tooSmall = false;
    lastMonochrome = mono;
    if (full) {
        werase(stdscr);
        shown = Screen(rows, cols);
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            Cell cell = grid.get(r, c);
            if (full || shown.get(r, c) != cell) {
                drawCell(r, c, cell);
                shown.put(r, c, cell);
            }
        }
    shownValid = true;

    int visibility = 0;
    if (grid.cursorShape() != CursorShape::Hidden && grid.inside(grid.cursorRow(), grid.cursorCol()))
        visibility = grid.cursorShape() == CursorShape::Block ? 2 : 1;
    if (visibility != cursorVisibility) {
        // Terminals without a block cursor take the normal one.
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        cursorVisibility = visibility;
    }
    if (visibility != 0) wmove(stdscr, grid.cursorRow() - 1, grid.cursorCol() - 1);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::State::followResize() {
    if (!resizePending) return;
    resizePending = 0;
    winsize size{};
    if (ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
        shownValid = false;
    }
}

// Waits up to waitMs (negative: no limit) for input or a resize: 1 bytes were fed to the
// decoder, 0 nothing came, -1 the terminal is gone.
int TerminalBackend::State::pollInput(int waitMs) {
    pollfd fds[2] = {{inFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int count = wakePipe[0] >= 0 ? 2 : 1;
    int ready = poll(fds, static_cast<nfds_t>(count), waitMs);
    if (ready <= 0) return 0;  // timeout, or a signal (EINTR)
    if (count == 2 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char bytes[512];
        ssize_t n = read(inFd, bytes, sizeof bytes);
        if (n > 0) {
            decoder.feed(std::string_view(bytes, static_cast<size_t>(n)));
            takeQueryAnswers();
            lastByteMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count();
            return 1;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return -1;
    }
    return 0;
}

void TerminalBackend::State::beep() {
    if (!suspended) writeAll(outFd, "\a");
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
    std::string error;
    if (!state_->start(error)) {
        state_.reset();
        throw std::runtime_error(error);
    }
}

TerminalBackend::TerminalBackend(NoThrow, std::string& error) : state_(std::make_unique<State>()) {
    if (!state_->start(error)) state_.reset();
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& error) {
    std::unique_ptr<TerminalBackend> backend(new TerminalBackend(NoThrow{}, error));
    if (!backend->state_) return nullptr;
    return backend;
}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::present(const Screen& screen) {
    State& s = *state_;
    s.last = screen;
    s.haveLast = true;
    if (!s.suspended) s.draw(screen);
}

std::optional<KeyWord> TerminalBackend::readKey(int timeoutMs) {
    State& s = *state_;
    const int64_t deadline = timeoutMs >= 0 ? nowMs() + timeoutMs : -1;
    for (;;) {
        if (int refused = s.decoder.takeRefused(); refused > 0) s.beep();
        if (std::optional<KeyWord> key = s.decoder.nextKey()) {
            if (*key == key::InputEvent) {
                std::optional<InputEvent> event = s.decoder.nextEvent();
                if (!event || s.tooSmall) continue;
                postInputEvent(std::move(*event));
                return key;
            }
            // Keys typed at a window too small to show the grid would act unseen.
            if (!s.tooSmall) return s.linuxConsole ? withHeldModifiers(*key, shiftState()) : key;
            s.beep();
            continue;
        }
        if (resizePending && s.haveLast && !s.suspended) s.draw(s.last);

        int64_t now = nowMs();
        int remaining = deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - now));
        int wait = remaining;
        if (s.decoder.waitingForMore()) {
            int escapeLeft = static_cast<int>(std::max<int64_t>(0, s.lastByteMs + kEscapeDelayMs - now));
            wait = remaining < 0 ? escapeLeft : std::min(remaining, escapeLeft);
        }
        int got = s.pollInput(wait);
        if (got < 0) {
            // The terminal went away without a hangup signal: give the program the ending
            // a closed window gets, and wait if that ending does not come.
            std::raise(SIGHUP);
            sleepMs(200);
        }
        if (got == 0 && s.decoder.waitingForMore() && nowMs() >= s.lastByteMs + kEscapeDelayMs) s.decoder.timeOut();
        if (deadline >= 0 && nowMs() >= deadline && !s.decoder.hasKey() && !s.decoder.waitingForMore())
            return std::nullopt;
    }
}

bool TerminalBackend::keyWaiting() {
    State& s = *state_;
    for (int i = 0; i < 16 && s.pollInput(0) > 0; ++i) {
    }
    return s.decoder.hasKey() || s.decoder.waitingForMore();
}

void TerminalBackend::flushInput() {
    State& s = *state_;
    // The keyboard query's answers may be among the bytes still to come: those are read and
    // taken, not thrown away with the typed keys.
    if (!s.keyboardQueryOpen) tcflush(s.inFd, TCIFLUSH);
    for (int i = 0; i < 16 && s.pollInput(0) > 0; ++i) {
    }
    s.decoder.clear();
}

uint8_t TerminalBackend::shiftState() {
    State& s = *state_;
#ifdef __linux__
    if (s.linuxConsole) {
        char request = TIOCL_GETSHIFTSTATE;
        if (ioctl(s.inFd, TIOCLINUX, &request) == 0) {
            // The console's modifier bits: 0 Shift, 1 AltGr, 2 Ctrl, 3 Alt.
            auto bits = static_cast<uint8_t>(request);
            uint8_t state = 0;
            if (bits & 0x01) state |= shift::LeftShift;
            if (bits & 0x04) state |= shift::Ctrl;
            if (bits & 0x08) state |= shift::Alt;
            return state;
        }
    }
#endif
    return s.decoder.reportedShiftState().value_or(0);
}

void TerminalBackend::tone(int hertz, int milliseconds) {
    State& s = *state_;
    if (s.suspended) return;
    // Elsewhere than on the console a tone is only a bell, which has no pitch: a run of tones
    // (an exploding window's rising tone) rings once instead of once per step.
    int64_t now = nowMs();
    bool merged = !s.linuxConsole && now - s.lastBellMs < 250;
    s.lastBellMs = now;
    if (merged) return;
    std::string bytes;
    if (s.linuxConsole) {
        bytes = "\033[10;" + std::to_string(std::clamp(hertz, 21, 32767)) + "]\033[11;" +
                std::to_string(std::clamp(milliseconds, 1, 2000)) + "]";
        if (!s.consoleBellChanged) {
            s.consoleBellChanged = true;
            s.prepareRestoreBytes();
            restoreState.active = 1;
        }
    }
    bytes += "\a";
    writeAll(s.outFd, bytes);
}

int TerminalBackend::terminalRows() {
    State& s = *state_;
    winsize size{};
    if (ioctl(s.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    return LINES > 0 ? LINES : 25;
}

void TerminalBackend::sleepMs(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int64_t TerminalBackend::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TerminalBackend::suspend() {
    State& s = *state_;
    if (s.suspended) return;
    def_prog_mode();
    s.writeGiveBack();
    endwin();
    restoreState.active = 0;
    s.suspended = true;
}

void TerminalBackend::resume() {
    State& s = *state_;
    if (!s.suspended) return;
    s.suspended = false;
    s.writeTakeOver();
    reset_prog_mode();
    restoreState.active = 1;
    resizePending = 1;  // the window may have changed size meanwhile
    clearok(curscr, TRUE);
    s.shownValid = false;
    s.cursorVisibility = -1;
    s.decoder.clear();
    if (s.haveLast) s.draw(s.last);
}

void TerminalBackend::setMonochrome(bool monochrome) { state_->monochromeWanted = monochrome; }

void restoreTerminal() {
    if (!restoreState.active) return;
    restoreState.active = 0;
    if (restoreState.outFd >= 0) {
        const char* p = restoreState.bytes;
        size_t left = restoreState.length;
        while (left > 0) {
            ssize_t n = write(restoreState.outFd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (restoreState.haveModes && restoreState.inFd >= 0) tcsetattr(restoreState.inFd, TCSANOW, &restoreState.modes);
}

}  // namespace kit
