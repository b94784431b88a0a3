// The title window: the program's name, version and release date, shown when the main loop
// starts and on Alt-F10 in the menu.
#pragma once

namespace shell {

// How long the title stays when no key is pressed.
constexpr int kTitleTimeoutMs = 2000;
constexpr int kTitlePollMs = 20;

// Shows the window until a key is pressed or the time-out passes on the back-end's clock, then
// closes it. The key is not read here: the main loop empties the keyboard before the menu.
void showTitleWindow();

}  // namespace shell
