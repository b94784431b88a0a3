#include "ui/state.h"

#include "terminal/screen.h"
#include "ui/run_state.h"

namespace ui {

int Session::screenRows() const { return kit::screen().rows(); }

RunState& runState() {
    static RunState instance;
    return instance;
}

Session& session() { return runState().session; }

void requestExit() { session().exitRequest = true; }

uint16_t currentHelpTopic() { return runState().helpTopic; }
void setCurrentHelpTopic(uint16_t topic) { runState().helpTopic = topic; }

void resetState() { runState() = RunState{}; }

}  // namespace ui
