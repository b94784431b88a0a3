// Program-wide state of the user-interface services: the session (the macro file, exit request,
// abort-available flag, current view, redraw marks) and the current help topic. The shell fills
// the session at start-up; every layer above the kit reads it from here. Where the data files
// are is the store's (files/data_directories.h).
#pragma once
#include <cstdint>
#include <string>

namespace ui {

enum class View : uint8_t { Schedule, Employee, Job };

struct Session {
    std::string macroFilePath;     // the data directory's TERVA.MAC, until another file is read or written
    bool exitRequest = false;      // set by requestExit; the main loop goes on to "Program exit"
    bool abortAvailable = false;   // set once the main loop has its recovery point
    View currentView = View::Schedule;
    bool redrawPending = false;    // the schedule grid must be redrawn before it is shown again
    bool scheduleFrameFullRedraw = false;  // the saved schedule area is stale: redraw, do not restore

    // H, the number of screen rows: the kit's screen is the one truth for it.
    int screenRows() const;
};

Session& session();

// Alt-X or the exit dialogue: the main loop goes on to "Program exit" once the current command
// returns.
void requestExit();

// The topic the help hot key shows; 0 is none.
uint16_t currentHelpTopic();
void setCurrentHelpTopic(uint16_t topic);

// Sets a help topic for the lifetime of a dialog and puts the previous one back.
class HelpTopicScope {
public:
    explicit HelpTopicScope(uint16_t topic) : saved_(currentHelpTopic()) { setCurrentHelpTopic(topic); }
    ~HelpTopicScope() { setCurrentHelpTopic(saved_); }
    HelpTopicScope(const HelpTopicScope&) = delete;
    HelpTopicScope& operator=(const HelpTopicScope&) = delete;

private:
    uint16_t saved_;
};

}  // namespace ui
