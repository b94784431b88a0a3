// The key loop the views share: Esc, Tab and F10 leave the view, Alt-X leaves it with the exit
// request, Ctrl-Enter switches macro recording, F9 runs the command shell and Alt-F10 shows the
// title window. A view gives only how it waits and its own keys, among them the shared keys it
// gives a meaning of its own (the schedule grid's Tab goes to the next cell).
#pragma once
#include "terminal/keys.h"
#include "ui/view_screen.h"

namespace ui {

class ViewKeys {
public:
    virtual ~ViewKeys() = default;
    // Waits for the next key (with the view's key-help line, clicks and help topic).
    virtual kit::KeyWord waitKey() = 0;
    // One of the view's own keys; false when the view is to be left.
    virtual bool ownKey(kit::KeyWord key) = 0;
    // A shared key that is one of the view's own keys here.
    virtual bool ownsSharedKey(kit::KeyWord /*key*/) const { return false; }
    // The view is left by a shared key (Esc, Tab, F10, Alt-X).
    virtual void leaving(kit::KeyWord /*key*/) {}
    // After the command shell returned: what the view shows again.
    virtual void afterCommandShell() {}
};

// Runs the view's keys until it is left.
void runViewKeys(ViewKeys& view, ProgramActions& actions);

}  // namespace ui
