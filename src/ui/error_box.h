// The error box every user error is shown in, and the stop on exhausted memory.
#pragma once
#include <string_view>

#include "widgets/prompts.h"

namespace ui {

// Shows message in colour 9 in a window titled "Error detected" (the message window, or a
// smaller temporary one while the message window is on screen), after a beep and a keyboard
// flush, and reads keys until one of accepted arrives (key values: letters upper-case,
// extended keys as 128 + scan code). Answers that value; the key is also left in the kit's
// last key. Help topic 23 meanwhile, unless it is 22 or 23 already. When even the temporary
// window cannot be made nothing is shown and the answer is 0.
int errorBox(std::string_view message, const kit::KeySet& accepted = kit::KeySet{27});
// The same with a second line under the message that says more of its cause (none when
// empty); the box is one row taller for it.
int errorBox(std::string_view message, std::string_view secondLine, const kit::KeySet& accepted = kit::KeySet{27});
// The same box for Esc, always in a window of its own as wide as the message (up to the screen's
// width), for a message longer than the message window that must be read whole.
int wideErrorBox(std::string_view message);

// "Out of memory error.........Press <Esc>" in the message window, then the end of the
// program with exit code 164. Records its caller as the file-operation address.
[[noreturn, gnu::noinline]] void outOfMemoryStop();

}  // namespace ui
