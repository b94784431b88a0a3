// The menu's commands: what each command code runs, with the views and the program's actions
// given to the subsystems that need them.
#pragma once
#include "ui/dialogs.h"
#include "widgets/menu.h"

namespace shell {

// Fills the command table (shell/main_loop.h); Change business data draws the menu again in
// the new colours.
void registerCommands(kit::Menu& menu);

// The dialog positions the business record keeps, as the screen set-up takes them.
ui::WindowPositions windowPositions();

}  // namespace shell
