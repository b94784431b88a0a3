#include "ui/state.h"

#include "kit/screen.h"
#include "ui/colours.h"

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
}

}  // namespace ui
