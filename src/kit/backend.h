// What the kit needs from a display and keyboard. The terminal back-end and the headless
// back-end of the tests both implement it; nothing above the kit sees which one runs.
#pragma once
#include <cstdint>
#include <optional>

#include "kit/keys.h"
#include "kit/screen.h"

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

// The back-end the kit draws on and reads from. The program installs one at start-up.
Backend& backend();
void installBackend(Backend* backend);
bool hasBackend();

}  // namespace kit
