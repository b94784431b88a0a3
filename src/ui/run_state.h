// The ui layer's program-wide state in one object, so that a new run (and every test) starts
// from the start-up values with one assignment: ui::resetState() is runState() = RunState{}.
//
// A file of this layer that needs state lasting across calls adds a member here (its type
// declared in its own header, or here when no other file needs it) and reaches it through
// runState(); it keeps no static of its own. The accessors the layer already offers
// (session(), colours(), entryOptions(), viewScreenState(), ...) are views into this object.
//
// Left out on purpose: the dialog windows (kit windows on the kit's window stack, made again by
// setUpScreen at every start-up).
#pragma once
#include <cstdint>
#include <functional>

#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/file_error_handler.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "ui/view_screen.h"
#include "widgets/line_editor.h"

namespace ui {

// The entry switches as a run starts, wired to the window move and the macro recording.
kit::EntryOptions startupEntryOptions();

struct HelpRunState {
    bool installed = false;  // the kit has the help data and F1 is the help key
    bool active = false;     // the help window is up
};

// The program's macro state besides the kit's table.
struct MacroRunState {
    bool changed = false;           // macros were defined, edited or removed since the last save
    kit::SavedRect underIndicator;  // the cells under the recording indicator
    bool indicatorShown = false;
    bool naming = false;            // a recording is being named
    bool installed = false;         // installMacroSupport ran: Ctrl-Enter in a field toggles recording
};

struct RunState {
    Session session;
    uint16_t helpTopic = 0;
    Colours colours;
    uint32_t fileOperationAddress = 0;  // the first failing file operation's place, for the exit report
    ResetAttributeHook resetAttributeHook;
    AbortHook abortHook;
    kit::EntryOptions entryOptions = startupEntryOptions();
    HelpRunState help;
    MacroRunState macros;
    ViewScreenState views;
};

RunState& runState();

}  // namespace ui
