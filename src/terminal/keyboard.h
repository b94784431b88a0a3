// The key reader every key of the program passes through: macro playback and recording,
// the hot keys (F1 help), and the kit's last-key value.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "terminal/keys.h"

namespace kit {

class Keyboard {
public:
    // Draws the screen, then waits for the next key: the next key of a playing macro, or a key
    // from the back-end. A mouse report or a paste is handed to the innermost input target
    // (terminal/input_events.h), and the keys it stands for are read as if typed. A key that has a macro starts its playback instead (never while one
    // plays); a hot key runs its handler and is not returned. Every key read, a hot key too,
    // is recorded while recording is on.
    KeyWord readKey();
    // A key read with a time limit; nothing when none arrived within timeoutMs.
    std::optional<KeyWord> readKeyWithin(int timeoutMs);
    bool keyWaiting();
    void flush();  // discards typed-ahead keys; does nothing while a macro plays back
    // Discards the rest of the keys a click stood for (a list came up on the way there), so
    // that they choose nothing in it; typed keys and macros are kept.
    void dropEventKeys() { fromEvents_.clear(); }
    uint8_t shiftState();

    KeyWord lastKey() const { return lastKey_; }
    void setLastKey(KeyWord key) { lastKey_ = key; }

    using HotKeyHandler = std::function<void()>;
    void setHotKey(KeyWord key, HotKeyHandler handler);
    void clearHotKey(KeyWord key);
    bool hotKeyActive() const { return inHotKey_; }
    // While suspended, hot keys are read as ordinary keys (for an editor of keys that must be
    // able to take them too).
    void suspendHotKeys(bool suspended) { hotKeysSuspended_ = suspended; }
    bool hotKeysSuspended() const { return hotKeysSuspended_; }

    // Runs each time the reader is about to wait for a key from the back-end, before the
    // screen is drawn: for marks that must stay on top of whatever was drawn meanwhile.
    using WaitHook = std::function<void()>;
    void setWaitHook(WaitHook hook) { waitHook_ = std::move(hook); }
    // While set, a wait without a time limit asks the back-end every intervalMs and runs the
    // hook between (a key-help line that follows the shift state while a field waits).
    void setIdleHook(WaitHook hook, int intervalMs) {
        idleHook_ = std::move(hook);
        idleIntervalMs_ = intervalMs;
    }

    void reset();

private:
    std::optional<KeyWord> next(int timeoutMs);
    KeyWord lastKey_ = 0;
    std::deque<KeyWord> fromEvents_;  // the keys an input event stood for, read next
    std::map<KeyWord, HotKeyHandler> hotKeys_;
    bool inHotKey_ = false;
    bool hotKeysSuspended_ = false;
    WaitHook waitHook_;
    WaitHook idleHook_;
    int idleIntervalMs_ = 40;
};

Keyboard& keyboard();

// Shorthands for the common calls.
inline KeyWord readKey() { return keyboard().readKey(); }
void refresh();  // sends the real screen to the back-end now

}  // namespace kit
