// The main loop: the menu, the hot keys, the dispatcher and the recovery point an abort returns to.
#pragma once
#include <functional>
#include <map>

#include "terminal/keys.h"
#include "widgets/menu.h"

namespace shell {

// The commands the dispatcher knows, by command code. Each subsystem registers its commands at
// start-up; a code with a bar item or a submenu only (1, 2, 4, 0) does nothing.
class CommandTable {
public:
    using Command = std::function<void()>;
    void add(int code, Command command) { commands_[code] = std::move(command); }
    bool has(int code) const { return commands_.count(code) != 0; }
    // Runs the command of code; false when there is none.
    bool run(int code) const;
    void clear() { commands_.clear(); }

private:
    std::map<int, Command> commands_;
};

CommandTable& commands();

// The command a key that ended the menu stands for; code when the key is no hot key.
int commandForKey(kit::KeyWord key, int code);

// Performs one command and returns when its windows are closed. Quit answers -1 when the
// user confirmed the ending.
int dispatch(int code);

// Runs until "Program exit" is confirmed.
void runMainLoop(kit::Menu& menu);

}  // namespace shell
