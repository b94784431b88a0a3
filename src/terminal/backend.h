// What the kit needs from a display and keyboard. The terminal back-end and the headless
// back-end of the tests both implement it; nothing above the kit sees which one runs.
#pragma once
#include <cstdint>
#include <optional>

#include "terminal/keys.h"
#include "terminal/screen.h"

namespace kit {

class Backend {
public:
    virtual ~Backend() = default;

    // Shows the grid; a back-end sends only what changed since the last call.
    virtual void present(const Screen& screen) = 0;
    // A key word, waiting at most timeoutMs (negative: until one arrives); nothing on timeout.
    virtual std::optional<KeyWord> readKey(int timeoutMs) = 0;
    virtual bool keyWaiting() = 0;
    virtual void flushInput() = 0;
    virtual uint8_t shiftState() = 0;  // bits of kit::shift; 0 where the terminal cannot tell
    virtual void tone(int hertz, int milliseconds) = 0;
    virtual int terminalRows() = 0;    // rows the display offers now
    virtual void sleepMs(int milliseconds) = 0;
    virtual int64_t nowMs() = 0;       // a monotonic clock
    // Gives the terminal back to the system (shell, exit) and takes it again.
    virtual void suspend() {}
    virtual void resume() {}
};

// Gives the terminal to a child program (a shell, an external program) and takes it back. The
// main screen, the tty modes and the keyboard and mouse reporting the kit asked for go back
// to what the terminal had before, and are asked for again on resuming, which also redraws
// the screen. Nothing happens without a back-end; nested suspensions count.
void suspendTerminal();
void resumeTerminal();
// The same for a scope: suspended while it lives, also when it is left by an exception.
class TerminalSuspension {
public:
    TerminalSuspension() { suspendTerminal(); }
    ~TerminalSuspension() { resumeTerminal(); }
    TerminalSuspension(const TerminalSuspension&) = delete;
    TerminalSuspension& operator=(const TerminalSuspension&) = delete;
};

// The back-end the kit draws on and reads from. The program installs one at start-up.
Backend& backend();
void installBackend(Backend* backend);
bool hasBackend();

}  // namespace kit
