// What the job screens call that lives in a layer above them: the title window. The shell
// installs it; an empty hook does nothing. (F9 is ui::runDosShell.)
#pragma once
#include <functional>

namespace schedule {

struct ScreenHooks {
    std::function<void()> titleWindow;  // Alt-F10 in the job view and the preference window
};
ScreenHooks& screenHooks();

}  // namespace schedule
