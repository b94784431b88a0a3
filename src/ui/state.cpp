/*
 * Reaches the session and help topic through the current run's state, so both calls need a live
 * RunStateScope.
 */
#include "ui/state.h"

#include "terminal/screen.h"
#include "ui/run_state.h"

namespace ui {

int Session::screenRows() const { return kit::screen().rows(); }

Session& session() { return runState().session; }

void requestExit() { session().exitRequest = true; }

uint16_t currentHelpTopic() { return runState().helpTopic; }
void setCurrentHelpTopic(uint16_t topic) { runState().helpTopic = topic; }

}  // namespace ui
