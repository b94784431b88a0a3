/*
 * Sends each key through a fixed order of tests: the view's claimed keys, the leaving keys, the
 * program-wide actions, then the view's remaining keys.
 */
#include "ui/view_keys.h"

#include "ui/macro_commands.h"
#include "ui/state.h"

namespace ui {

void runViewKeys(ViewKeys& view, ProgramActions& actions) {
    namespace key = kit::key;
    for (;;) {
        const kit::KeyWord k = view.waitKey();
        // Must come first: a claimed Tab or Esc never reaches the shared handling. When ownKey
        // refuses it, the loop ends without calling leaving.
        if (view.ownsSharedKey(k)) {
            if (!view.ownKey(k)) return;
            continue;
        }
        if (k == key::Esc || k == key::Tab || k == key::F(10) || k == key::Alt('X')) {
            if (k == key::Alt('X')) requestExit();
            view.leaving(k);
            return;
        }
        if (k == key::CtrlEnter) {
            toggleMacroRecording();
        } else if (k == key::F(9)) {
            actions.commandShell();
            view.afterCommandShell();
        } else if (k == key::AltF(10)) {
            actions.titleWindow();
        } else if (!view.ownKey(k)) {
            return;
        }
    }
}

}  // namespace ui
