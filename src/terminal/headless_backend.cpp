/*
 * Feeds queued keys and input events to the program, and keeps the last grid presented, the tones
 * and a clock that moves only when advanceClock, sleepMs or a timed readKey adds to it. One mutex
 * guards this state, and changed_ wakes the waiters on it: typing wakes a blocked readKey, while a
 * new frame or a readKey about to block wakes the waits of the test side. An input event travels
 * in two parts, its data in events_ and the word key::InputEvent in keys_, which readKey takes out
 * together.
 */
#include "terminal/headless_backend.h"

#include <chrono>

namespace kit {

HeadlessBackend::HeadlessBackend(int rows) : frame_(rows, 80), rows_(rows) {}

void HeadlessBackend::type(KeyWord key) {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
    changed_.notify_all();
}

void HeadlessBackend::type(std::initializer_list<KeyWord> keys) {
    // Keys typed together are there together: the program reads none of them before the last.
    std::lock_guard lock(mutex_);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    changed_.notify_all();
}

void HeadlessBackend::typeText(std::string_view text) {
    // The lock is taken anew for each character, so a reader in another thread may get the first
    // before the last is queued.
    for (char c : text) type(charKey(static_cast<uint8_t>(c)));
}

size_t HeadlessBackend::pendingKeys() {
    std::lock_guard lock(mutex_);
    return keys_.size();
}

Screen HeadlessBackend::lastFrame() {
    std::lock_guard lock(mutex_);
    return frame_;
}

// Searches row by row, so text that runs over a row's end is not found. Callers hold mutex_ when
// they pass frame_.
static bool gridContains(const Screen& s, std::string_view text) {
    for (int r = 1; r <= s.rows(); ++r)
        if (s.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

bool HeadlessBackend::frameContains(std::string_view text) {
    std::lock_guard lock(mutex_);
    return gridContains(frame_, text);
}

bool HeadlessBackend::waitForText(std::string_view text, int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The condition is tested before any waiting, so text already on the grid returns true at
    // once.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return gridContains(frame_, text); });
}

bool HeadlessBackend::waitUntilIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // A timed read with an idle limit of 0 returns before it sets waiting_, so such polling does
    // not count as idle.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiting_ && keys_.empty(); });
}

void HeadlessBackend::setShiftState(uint8_t state) {
    std::lock_guard lock(mutex_);
    shift_ = state;
}

void HeadlessBackend::setRows(int rows) {
    std::lock_guard lock(mutex_);
    rows_ = rows;
}

void HeadlessBackend::advanceClock(int64_t ms) {
    std::lock_guard lock(mutex_);
    clock_ += ms;
}

int HeadlessBackend::beeps() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tones_.size());
}

std::vector<std::pair<int, int>> HeadlessBackend::tones() {
    std::lock_guard lock(mutex_);
    return tones_;
}

void HeadlessBackend::setIdleLimitMs(int ms) {
    std::lock_guard lock(mutex_);
    idleLimitMs_ = ms;
}

void HeadlessBackend::setKeepTypeAhead(bool keep) {
    std::lock_guard lock(mutex_);
    keepTypeAhead_ = keep;
}

void HeadlessBackend::present(const Screen& screen) {
    std::lock_guard lock(mutex_);
    frame_ = screen;
    changed_.notify_all();
}

std::optional<KeyWord> HeadlessBackend::readKey(int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (keys_.empty()) {
        if (timeoutMs >= 0) {
            // The program polls with a timeout (a lone Esc, a timed title window): time passes
            // on the test's clock, and no real waiting is done unless keys may still come.
            clock_ += timeoutMs;
            if (idleLimitMs_ == 0) return std::nullopt;
        }
        waiting_ = true;
        changed_.notify_all();
        // The shorter limit rules the real wait, though clock_ has already moved by the whole
        // timeout. With an idle limit of 200, a timeout of 500 waits 200 ms and returns nothing; a
        // timeout of -1 also waits 200 ms, then throws.
        int limit = timeoutMs >= 0 ? std::min(timeoutMs, idleLimitMs_) : idleLimitMs_;
        bool got = changed_.wait_for(lock, std::chrono::milliseconds(limit), [&] { return !keys_.empty(); });
        waiting_ = false;
        if (!got) {
            if (timeoutMs >= 0) return std::nullopt;
            throw NoMoreKeys();
        }
    }
    KeyWord k = keys_.front();
    keys_.pop_front();
    // The event is posted before its word is returned, so takeInputEvent finds it there. A bare
    // key::InputEvent queued through type() may have no event, hence the check for an empty queue.
    if (k == key::InputEvent && !events_.empty()) {
        postInputEvent(std::move(events_.front()));
        events_.pop_front();
    }
    return k;
}

void HeadlessBackend::sendInput(InputEvent event) {
    std::lock_guard lock(mutex_);
    // Both parts go in under one lock, which keeps the two queues in the same order.
    events_.push_back(std::move(event));
    keys_.push_back(key::InputEvent);
    changed_.notify_all();
}

void HeadlessBackend::click(int row, int col) {
    InputEvent event;
    event.mouse.row = row;
    event.mouse.col = col;
    sendInput(event);
}

void HeadlessBackend::wheel(int row, int col, bool down) {
    InputEvent event;
    event.mouse = {down ? MouseEvent::Action::WheelDown : MouseEvent::Action::WheelUp, 0, row, col, 0};
    sendInput(event);
}

void HeadlessBackend::paste(std::string_view cp437Text) {
    InputEvent event;
    event.kind = InputEvent::Kind::Paste;
    // The casts keep CP437 bytes from 80h up, which a signed char would make negative and so less
    // than 0x20. "A", tab, "B" is pasted as "AB".
    for (char c : cp437Text)
        if (static_cast<uint8_t>(c) >= 0x20 && static_cast<uint8_t>(c) != 0x7F) event.text.push_back(c);
    sendInput(event);
}

bool HeadlessBackend::keyWaiting() {
    std::lock_guard lock(mutex_);
    return !keys_.empty();
}

void HeadlessBackend::flushInput() {
    std::lock_guard lock(mutex_);
    if (!keepTypeAhead_) {
        // Both queues are emptied together, or a later key::InputEvent would pick up a stale
        // event.
        keys_.clear();
        events_.clear();
    }
}

uint8_t HeadlessBackend::shiftState() {
    std::lock_guard lock(mutex_);
    return shift_;
}

void HeadlessBackend::tone(int hertz, int milliseconds) {
    std::lock_guard lock(mutex_);
    tones_.emplace_back(hertz, milliseconds);
}

int HeadlessBackend::terminalRows() {
    std::lock_guard lock(mutex_);
    return rows_;
}

void HeadlessBackend::sleepMs(int milliseconds) {
    std::lock_guard lock(mutex_);
    clock_ += milliseconds;
}

int64_t HeadlessBackend::nowMs() {
    std::lock_guard lock(mutex_);
    return clock_;
}

}  // namespace kit
