/*
 * Stands in for a display and keyboard in memory, so a test can feed keys to the program and look
 * at what it draws. One side queues keys and waits on frames while the other presents and reads,
 * possibly on different threads; one mutex guards the state they share, and a condition variable
 * wakes either side. Time is a plain counter moved by timed reads, sleeps and the test itself, so
 * it does not follow real time.
 */
#include "kit/headless_backend.h"

#include <chrono>

namespace kit {

HeadlessBackend::HeadlessBackend(int rows) : frame_(rows, 80), rows_(rows) {}

void HeadlessBackend::type(KeyWord key) {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
    changed_.notify_all();
}

// The lock is taken once per key, so a reader on another thread may take the first key before the
// last is queued.
void HeadlessBackend::type(std::initializer_list<KeyWord> keys) {
    for (KeyWord k : keys) type(k);
}

void HeadlessBackend::typeText(std::string_view text) {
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

// Takes no lock itself, because its callers already hold it. Rows count from 1, and text that runs
// over two rows is not found.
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
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return gridContains(frame_, text); });
}

bool HeadlessBackend::waitUntilIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // An empty queue alone is not enough: the program may still be working on the last key.
    // waiting_ is set only while readKey blocks, so a timed read with an idle limit of 0 never
    // satisfies this.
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
        // With a timeout of 500 and an idle limit of 200 the real wait is at most 200 ms, though
        // the clock has already moved by 500.
        int limit = timeoutMs >= 0 ? std::min(timeoutMs, idleLimitMs_) : idleLimitMs_;
        bool got = changed_.wait_for(lock, std::chrono::milliseconds(limit), [&] { return !keys_.empty(); });
        waiting_ = false;
        if (!got) {
            if (timeoutMs >= 0) return std::nullopt;
            // A read without a timeout would hang once the script runs out, so it ends in this
            // exception instead.
            throw NoMoreKeys();
        }
    }
    KeyWord k = keys_.front();
    keys_.pop_front();
    return k;
}

bool HeadlessBackend::keyWaiting() {
    std::lock_guard lock(mutex_);
    return !keys_.empty();
}

void HeadlessBackend::flushInput() {
    std::lock_guard lock(mutex_);
    // With keepTypeAhead_ set, keys queued in advance survive the program's flush.
    if (!keepTypeAhead_) keys_.clear();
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
