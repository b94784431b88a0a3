// What a terminal sends besides keys: mouse reports and pasted text. They never reach the
// program as keys of their own: the back-end queues the event and gives the key reader the
// word key::InputEvent, which the reader (kit::Keyboard) hands to the input target on top of
// the stack. The target answers with the keys the event stands for (a click on a menu item:
// the keys that select it), and those are read next as if typed, so the macro recorder
// records keys and macros stay keyboard macros. No target, or a target that answers nothing,
// and the event is dropped: a click outside a dialog, or text pasted where nothing is typed.
//
// A view that wants clicks (a grid moving its cursor to the cell clicked) puts a target up
// for as long as it reads keys, and turns the event into the cursor keys that reach the cell:
//
//   kit::InputTarget clicks([&](const kit::InputEvent& e) -> std::vector<kit::KeyWord> {
//       if (!e.isClick()) return {};
//       return keysToReach(e.mouse.row, e.mouse.col);
//   });
//   for (;;) { kit::KeyWord k = kit::readKey(); ... }
//
// Targets nest (a dialog over a view, a pick list over a dialog); only the innermost one is
// asked, so whatever lies under a dialog cannot be clicked. Rows and columns are the screen
// grid's, 1-based.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/keys.h"

namespace kit {

namespace key {
// What the back-end returns for a queued input event; never a PC key, never recorded.
constexpr KeyWord InputEvent = 0xFFFF;
}  // namespace key

struct MouseEvent {
    enum class Action : uint8_t { Press, Release, Drag, WheelUp, WheelDown };
    Action action = Action::Press;
    int button = 0;     // 0 left, 1 middle, 2 right (presses, releases, drags)
    int row = 0, col = 0;
    uint8_t mods = 0;   // kit::shift bits held with it
    bool operator==(const MouseEvent&) const = default;
};

struct InputEvent {
    enum class Kind : uint8_t { Mouse, Paste };
    Kind kind = Kind::Mouse;
    MouseEvent mouse;
    std::string text;   // Paste: the pasted text in CP437, control characters already dropped

    bool isClick() const { return kind == Kind::Mouse && mouse.action == MouseEvent::Action::Press && mouse.button == 0; }
    bool isWheel() const {
        return kind == Kind::Mouse &&
               (mouse.action == MouseEvent::Action::WheelUp || mouse.action == MouseEvent::Action::WheelDown);
    }
    bool operator==(const InputEvent&) const = default;
};

// The back-end's side: an event goes in here when key::InputEvent is returned for it.
void postInputEvent(InputEvent event);
std::optional<InputEvent> takeInputEvent();
void clearInputEvents();

using InputHandler = std::function<std::vector<KeyWord>(const InputEvent&)>;

// An input target for the time it lives (innermost first).
class InputTarget {
public:
    explicit InputTarget(InputHandler handler);
    ~InputTarget();
    InputTarget(const InputTarget&) = delete;
    InputTarget& operator=(const InputTarget&) = delete;

private:
    size_t index_;
};

// The keys the innermost target makes of an event; none without a target.
std::vector<KeyWord> keysForInputEvent(const InputEvent& event);

// How many rows a turn of the wheel scrolls a list or a text.
constexpr int kWheelRows = 3;

// The keys that move a list's highlight from row `from` to row `to` (Up or Down, repeated).
std::vector<KeyWord> keysToMove(int from, int to);

// Pasted text as typed characters for a field: printable CP437 characters only, at most
// `room` of them.
std::vector<KeyWord> pastedKeys(const std::string& text, int room);

}  // namespace kit
