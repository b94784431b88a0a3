/*
 * Supplies the program's keys from three sources in a fixed order: a playing macro, keys left over
 * from a mouse report or paste, then the back-end. Both read calls go through one loop, which
 * starts macros, runs hot keys and records, and returns only when a key is left for the caller or
 * a wait ends without one. A hot key's handler may read keys through the same loop, since a flag
 * keeps hot keys from nesting.
 */
#include "terminal/keyboard.h"

#include "terminal/backend.h"
#include "terminal/input_events.h"
#include "terminal/macros.h"
#include "terminal/run_state.h"
#include "terminal/screen.h"

namespace kit {

void refresh() {
    if (hasBackend()) backend().present(screen());
}

std::optional<KeyWord> Keyboard::next(int timeoutMs) {
    for (;;) {
        std::optional<KeyWord> key = macros().nextPlaybackKey();
        bool played = key.has_value();
        if (!played) {
            if (!fromEvents_.empty()) {
                key = fromEvents_.front();
                fromEvents_.pop_front();
            } else {
                if (waitHook_) waitHook_();
                refresh();
                // Only an untimed wait is cut into intervals: this inner loop ends with a key and
                // nothing else, so a timed read would overrun its limit in it.
                if (idleHook_ && timeoutMs < 0) {
                    while (!(key = backend().readKey(idleIntervalMs_))) {
                        idleHook_();
                        refresh();
                    }
                } else {
                    key = backend().readKey(timeoutMs);
                }
                if (!key) return std::nullopt;
                if (*key == key::InputEvent) {
                    if (std::optional<InputEvent> event = takeInputEvent()) {
                        std::vector<KeyWord> keys = keysForInputEvent(*event);
                        fromEvents_.insert(fromEvents_.end(), keys.begin(), keys.end());
                    }
                    continue;
                }
            }
            // The key that starts a macro is not returned; the next pass asks the macro for its
            // first key.
            if (macros().startPlaybackFor(*key)) continue;
        }
        auto hot = hotKeys_.find(*key);
        if (hot != hotKeys_.end() && !inHotKey_ && !hotKeysSuspended_) {
            // Recorded like any key read, so that playing the recording back opens what the
            // hot key opened before the keys typed into it.
            macros().record(*key);
            inHotKey_ = true;
            // A copy: the handler may set or clear hot keys, its own included.
            const HotKeyHandler handler = hot->second;
            // The flag must be cleared on both ways out, or a handler that throws would leave the
            // hot keys reading as ordinary keys until reset().
            try {
                handler();
            } catch (...) {
                inHotKey_ = false;
                throw;
            }
            inHotKey_ = false;
            continue;
        }
        macros().record(*key);
        lastKey_ = *key;
        return key;
    }
}

KeyWord Keyboard::readKey() { return *next(-1); }

std::optional<KeyWord> Keyboard::readKeyWithin(int timeoutMs) { return next(timeoutMs); }

bool Keyboard::keyWaiting() { return macros().playing() || !fromEvents_.empty() || backend().keyWaiting(); }

// Input can wait in three places, and all are emptied: keys already made from an event, the
// back-end's own input, and events not yet taken.
void Keyboard::flush() {
    if (macros().playing()) return;
    fromEvents_.clear();
    backend().flushInput();
    clearInputEvents();
}

uint8_t Keyboard::shiftState() { return backend().shiftState(); }

void Keyboard::setHotKey(KeyWord key, HotKeyHandler handler) { hotKeys_[key] = std::move(handler); }

void Keyboard::clearHotKey(KeyWord key) { hotKeys_.erase(key); }

void Keyboard::reset() {
    lastKey_ = 0;
    hotKeys_.clear();
    inHotKey_ = false;
    hotKeysSuspended_ = false;
    waitHook_ = nullptr;
    fromEvents_.clear();
    clearInputEvents();
    idleHook_ = nullptr;
}

Keyboard& keyboard() { return terminalState().keyboard; }

}  // namespace kit
