// The ui layer's state for one run in one object. Its owner makes it with a RunStateScope
// (base/state_scope.h), after the widgets' state, so that the dialog windows leave the window
// stack before it ends.
//
// A file of this layer that needs state lasting across calls adds a member here (its type
// declared in its own header, or here when no other file needs it) and reaches it through
// runState(); it keeps no static of its own. The accessors the layer already offers
// (session(), colours(), entryOptions(), viewScreenState(), ...) are views into this object.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "base/state_scope.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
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

// The dialogs' windows, made by setUpScreen at every start-up.
struct DialogWindows {
    static constexpr int kDialogs = 5;
    std::array<kit::Window, kDialogs> windows;
    bool made = false;
    PositionStore* positionStore = nullptr;
    // The key-help line of the view below, kept while dialogs are up: a view's keys do nothing
    // in a dialog, so the line is blank until the last dialog closes.
    kit::SavedRect keyHelpBeneath;
};

struct RunState {
    DialogWindows dialogs;
    Session session;
    uint16_t helpTopic = 0;
    Colours colours;
    uint32_t fileOperationAddress = 0;  // the first failing file operation's place, for the exit report
    ResetAttributeHook resetAttributeHook = resetMainDataFileAttributes;
    AbortHook abortHook;
    kit::EntryOptions entryOptions = startupEntryOptions();
    HelpRunState help;
    MacroRunState macros;
    ViewScreenState views;
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace ui
