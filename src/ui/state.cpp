#include "ui/state.h"

#include "kit/screen.h"
#include "ui/colour_roles.h"
#include "ui/entry_fields.h"
#include "ui/file_error_handler.h"
#include "ui/program_end.h"
#include "ui/window_move.h"

namespace ui {

int Session::screenRows() const { return kit::screen().rows(); }

Session& session() {
    static Session instance;
    return instance;
}

namespace {
uint16_t helpTopic = 0;
}

uint16_t currentHelpTopic() { return helpTopic; }
void setCurrentHelpTopic(uint16_t topic) { helpTopic = topic; }

void resetState() {
    session() = Session();
    helpTopic = 0;
    resetColours();
    clearFileOperationAddress();
    setAbortHook(nullptr);
    setResetAttributeHook(nullptr);
    setPositionSaver(nullptr);
    kit::EntryOptions& options = entryOptions();
    options.navigationMode = false;
    options.windowMovingAllowed = true;
    options.repositionRequest = false;
    options.insertMode = true;
}

}  // namespace ui
