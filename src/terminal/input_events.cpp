/*
 * Queues input events and turns an event into keys by asking the innermost live handler. The event
 * queue and the stack of handlers both live in terminalState().input; keysToMove and pastedKeys
 * touch neither.
 */
#include "terminal/input_events.h"

#include <deque>

#include "terminal/run_state.h"

namespace kit {

namespace {

InputQueue& state() { return terminalState().input; }

}  // namespace

void postInputEvent(InputEvent event) { state().queued.push_back(std::move(event)); }

std::optional<InputEvent> takeInputEvent() {
    auto& queued = state().queued;
    if (queued.empty()) return std::nullopt;
    InputEvent event = std::move(queued.front());
    queued.pop_front();
    return event;
}

void clearInputEvents() { state().queued.clear(); }

InputTarget::InputTarget(InputHandler handler) : index_(state().targets.size()) {
    state().targets.push_back(std::move(handler));
}

InputTarget::~InputTarget() {
    auto& targets = state().targets;
    // Clearing the slot instead of erasing it keeps the other targets' indexes valid. If target 1
    // of 0, 1 and 2 goes first, its slot stays empty until 2 goes, and then both are popped.
    if (index_ < targets.size()) targets[index_] = nullptr;
    while (!targets.empty() && !targets.back()) targets.pop_back();
}

std::vector<KeyWord> keysForInputEvent(const InputEvent& event) {
    auto& targets = state().targets;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!*it) continue;
        const InputHandler handler = *it;  // a copy: the handler may put up or take down targets
        // The first live handler's answer is final, even when empty.
        return handler(event);
    }
    return {};
}

std::vector<KeyWord> keysToMove(int from, int to) {
    std::vector<KeyWord> keys;
    for (int i = from; i < to; ++i) keys.push_back(key::Down);
    for (int i = from; i > to; --i) keys.push_back(key::Up);
    return keys;
}

std::vector<KeyWord> pastedKeys(const std::string& text, int room) {
    std::vector<KeyWord> keys;
    for (char c : text) {
        // Skipped control characters use up no room; a room of 0 or less gives no keys.
        if (static_cast<int>(keys.size()) >= room) break;
        auto ch = static_cast<uint8_t>(c);
        if (ch < 0x20 || ch == 0x7F) continue;
        keys.push_back(charKey(ch));
    }
    return keys;
}

}  // namespace kit
