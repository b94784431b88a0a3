// Help for the program: the help data handed to the kit's help window, F1 for the current help
// topic wherever a key is read, the help index (Alt-F1), and the help-active flag that keeps F1
// from opening help inside help.
#pragma once
#include <cstdint>

#include "ui/help_topics.h"
#include "widgets/help_window.h"

namespace ui {

inline constexpr const char* kNoHelpMessage = "No help is avilable...........Press <Esc>";
inline constexpr const char* kNoHelpAfterShellMessage = "No help is available..........Press <Esc>";
inline constexpr const char* kHelpMemoryMessage = "Not enough memory for help....Press <Esc>";

// The eight help colours derived from the colour roles: 71h, role 11, 71h, role 3 (attribute 1
// on a monochrome display), role 2, roles 12, 13 and 14.
kit::HelpColours helpColours();

// Opens help with the program's texts (window at column 15, row 6 to row H - 4, two index
// columns) and installs F1 as the help key. False when help could not be installed; the
// caller shows kNoHelpMessage.
bool setUpHelp();
bool helpInstalled();

// Before a child program runs the F1 key is taken off, and put back afterwards. reinstallHelp
// answers false when help is not installed then (the caller shows kNoHelpAfterShellMessage).
void uninstallHelp();
bool reinstallHelp();

// Set while a help topic or the index is on screen.
bool helpActive();

// What F1 does: the current help topic's text, unless help is not installed or already active;
// topic 0 shows nothing.
void showCurrentHelp();
// Shows one topic as F1 does (nothing for topic 0).
void showHelpTopic(uint16_t topic);
// The help index (command 5, Alt-F1): the titled topics in a " Topics " pick window; Enter
// shows the chosen one. "Not enough memory for help....Press <Esc>" when it cannot be shown.
void helpIndex();

}  // namespace ui
