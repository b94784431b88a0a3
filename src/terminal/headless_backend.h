// The back-end of the tests: a queue of key words in, the cell grid out; shift state and the
// clock are under the test's control and beeps are counted. It is thread-safe so that a test
// can run the whole program in one thread while it types and reads the screen in another.
#pragma once
#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/backend.h"
#include "terminal/input_events.h"

namespace kit {

// Thrown by readKey when no key arrives within the idle limit, so a test that expects
// more keys than it typed fails instead of hanging.
struct NoMoreKeys : std::runtime_error {
    NoMoreKeys() : std::runtime_error("headless back-end: no more keys") {}
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int rows = 25);

    // Test side.
    void type(KeyWord key);
    void type(std::initializer_list<KeyWord> keys);
    void typeText(std::string_view text);  // each byte as its ordinary key word
    // A mouse report or a paste, as the terminal back-end delivers it.
    void sendInput(InputEvent event);
    void click(int row, int col);          // a left-button press
    void wheel(int row, int col, bool down);
    void paste(std::string_view cp437Text);
    size_t pendingKeys();
    Screen lastFrame();                    // the grid as last presented
    bool frameContains(std::string_view text);
    // Waits (real time) until the presented grid contains text; false after timeoutMs.
    bool waitForText(std::string_view text, int timeoutMs = 5000);
    // Waits until the program is blocked reading a key with nothing queued.
    bool waitUntilIdle(int timeoutMs = 5000);
    void setShiftState(uint8_t state);
    void setRows(int rows);
    void advanceClock(int64_t ms);
    int beeps();
    std::vector<std::pair<int, int>> tones();
    // How long readKey waits (real time) on an empty queue before it throws NoMoreKeys.
    void setIdleLimitMs(int ms);
    // Scripted tests queue every key up front; with this set, flushInput keeps them.
    void setKeepTypeAhead(bool keep);

    // Back-end side.
    void present(const Screen& screen) override;
    std::optional<KeyWord> readKey(int timeoutMs) override;
    bool keyWaiting() override;
    void flushInput() override;
    uint8_t shiftState() override;
    void tone(int hertz, int milliseconds) override;
    int terminalRows() override;
    void sleepMs(int milliseconds) override;
    int64_t nowMs() override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<KeyWord> keys_;
    std::deque<InputEvent> events_;  // one for each key::InputEvent in keys_
    Screen frame_;
    uint8_t shift_ = 0;
    int rows_;
    int64_t clock_ = 0;
    std::vector<std::pair<int, int>> tones_;
    int idleLimitMs_ = 0;
    bool waiting_ = false;
    bool keepTypeAhead_ = false;
};

}  // namespace kit
