#include "ui/error_box.h"

#include <algorithm>

#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace ui {

namespace {
constexpr int kOutOfMemoryCode = 164;
constexpr int kEsc = 27;
}  // namespace

namespace {

// widenToMessage: a window of its own as wide as the message, which is to be read whole.
int showErrorBox(std::string_view message, std::string_view secondLine, const kit::KeySet& accepted,
                 bool widenToMessage) {
    const kit::KeySet keys = accepted;
    const uint16_t topic = currentHelpTopic();
    HelpTopicScope scope(topic == topic::VerificationErrors || topic == topic::ErrorConditions ? topic
                                                                                            : topic::ErrorConditions);
    // Inside a dialog the message window is taken: a smaller window of its own is used.
    kit::Window temporary;
    kit::Window* window = nullptr;
    if (dialogsMade() && !dialogOnScreen(Dialog::Message) && secondLine.empty() && !widenToMessage) {
        window = &dialogWindow(Dialog::Message);
    } else if (!secondLine.empty()) {
        // Where the message window stands, a row taller (raised a row when that would reach
        // the key-help line).
        kit::WindowSpec place = dialogSpec(15, 13, 60, 15);
        if (dialogsMade() && !dialogOnScreen(Dialog::Message)) {
            const kit::Window& message = dialogWindow(Dialog::Message);
            place = dialogSpec(message.left(), message.top(), message.right(), message.bottom());
        }
        place.bottom += 1;
        if (place.bottom > kit::screen().rows() - 1) {
            place.top -= 1;
            place.bottom -= 1;
        }
        if (!temporary.make(place)) return 0;
        window = &temporary;
    } else if (widenToMessage) {
        // The message starts two columns in; one column is left before the right frame.
        const int cols = kit::screen().cols();
        const int width = std::min(cols, std::max(46, static_cast<int>(message.size()) + 5));
        const int left = std::max(1, std::min(15, cols - width + 1));
        if (!temporary.make(dialogSpec(left, 13, left + width - 1, 15))) return 0;
        window = &temporary;
    } else {
        if (!temporary.make(dialogSpec(15, 13, 60, 15))) return 0;
        window = &temporary;
    }
    window->setHeader("Error detected");
    if (!kit::displayWindow(*window)) outOfMemoryStop();
    beep();
    flushKeyboard();
    const PromptPlace place = promptPlace(2);
    // A message longer than the window is cut at its frame rather than written over it.
    const std::size_t room = static_cast<std::size_t>(std::max(0, window->insideRight() - place.col + 1));
    if (!secondLine.empty())
        kit::screen().fastWrite(secondLine.substr(0, room), place.row + 1, place.col, colour(role::Prompt));
    const int answer = kit::readCharacter(message.substr(0, room), place.row, place.col, colour(role::Message), keys);
    kit::eraseTopWindow();
    return answer;
}

}  // namespace

int errorBox(std::string_view message, const kit::KeySet& accepted) { return showErrorBox(message, {}, accepted, false); }

int errorBox(std::string_view message, std::string_view secondLine, const kit::KeySet& accepted) {
    return showErrorBox(message, secondLine, accepted, false);
}

int wideErrorBox(std::string_view message) { return showErrorBox(message, {}, kit::KeySet{27}, true); }

void outOfMemoryStop() {
    setCurrentHelpTopic(topic::ErrorConditions);
    // The return address points after the call; one byte less lies inside the calling instruction.
    setFileOperationAddress(programOffset(static_cast<const char*>(__builtin_return_address(0)) - 1));
    if (!dialogsMade()) endProgram(kOutOfMemoryCode);
    kit::Window& message = dialogWindow(Dialog::Message);
    message.setHeader("General error");
    // A message window already on the stack is reused. errorBox is not used here, since its own
    // display failure leads back to this function.
    if (!message.onStack() && !kit::displayWindow(message)) endProgram(kOutOfMemoryCode);
    flushKeyboard();
    const PromptPlace place = promptPlace(2);
    kit::readCharacter("Out of memory error.........Press <Esc>", place.row, place.col, colour(role::Message), kit::KeySet{kEsc});
    kit::eraseTopWindow();
    endProgram(kOutOfMemoryCode);
}

}  // namespace ui
