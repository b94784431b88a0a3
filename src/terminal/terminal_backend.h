// The back-end of a real terminal: curses for set-up and output, our own reading of the raw
// bytes of the tty (decoded by KeyDecoder). The grid is shown top-left through the CP437
// table in the 16 ANSI colours; a terminal smaller than the grid shows a one-line request
// for a larger window instead, and resizing is followed live.
#pragma once
#include <memory>
#include <string>

#include "terminal/backend.h"

namespace kit {

class TerminalBackend : public Backend {
public:
    // Takes over the terminal. Throws std::runtime_error when there is none to take (no tty,
    // unknown TERM): the program cannot run then.
    TerminalBackend();
    // The same without the exception: nothing, and the reason in error.
    static std::unique_ptr<TerminalBackend> open(std::string& error);
    ~TerminalBackend() override;  // gives the terminal back as it was found
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    std::optional<KeyWord> readKey(int timeoutMs) override;
    bool keyWaiting() override;
    void flushInput() override;
    uint8_t shiftState() override;
    void tone(int hertz, int milliseconds) override;
    int terminalRows() override;
    void sleepMs(int milliseconds) override;
    int64_t nowMs() override;
    void suspend() override;
    void resume() override;

    // Shows attributes as a monochrome display would, whatever the terminal can do. Also on
    // when NO_COLOR is set or the terminal has fewer than eight colours.
    void setMonochrome(bool monochrome);

    struct State;

private:
    struct NoThrow {};
    TerminalBackend(NoThrow, std::string& error);
    std::unique_ptr<State> state_;
};

// Puts the terminal back as it was found (attributes, cursor, main screen, tty modes), from
// any ending: it only writes prepared bytes and restores the saved tty modes, so a fatal
// signal's handler may call it. Does nothing when no terminal was taken or it was given back.
void restoreTerminal();

}  // namespace kit
