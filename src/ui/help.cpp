/*
 * Opens the kit's help window for the program and decides when it may appear. setUpHelp comes
 * first: it hands over the texts and binds F1, which then leads through showCurrentHelp to
 * showHelpTopic. Two flags in the run state guard that path: installed lets help open, and active
 * blocks a second opening. uninstallHelp and reinstallHelp switch only the key and the installed
 * flag, so the texts are not loaded again.
 */
#include "ui/help.h"

#include <new>

#include "terminal/display_options.h"
#include "terminal/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "ui/run_state.h"
#include "ui/state.h"

namespace ui {

namespace {

HelpRunState& state() { return runState().help; }

// Sets the help-active flag for a scope.
class ActiveScope {
public:
    // The destructor clears the flag rather than restoring it, so a scope may be opened only once
    // active was found false.
    ActiveScope() { state().active = true; }
    ~ActiveScope() { state().active = false; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;
};

void showMemoryError(kit::HelpOutcome outcome) {
    if (outcome == kit::HelpOutcome::NoMemory) errorBox(kHelpMemoryMessage);
}

void installHotKey() { kit::keyboard().setHotKey(kit::key::F(1), showCurrentHelp); }

}  // namespace

kit::HelpColours helpColours() {
    const uint8_t grey = kit::mapColour(0x71);
    kit::HelpColours c;
    c.text = grey;
    c.frame = colour(role::Help2);
    c.title = grey;
    c.reference = kit::displayOptions().monochrome ? 0x01 : colour(role::Highlight);
    c.selectedReference = colour(role::Prompt);
    c.indexItems = colour(role::Help6);
    c.indexFrame = colour(role::Help7);
    c.indexBar = colour(role::Help8);
    return c;
}

bool setUpHelp() {
    // Reset before the open, so that a failure leaves installed false.
    state() = HelpRunState{};
    kit::HelpPlace place;  // column 15, row 6 to row H - 4, 50 columns, two index columns
    if (kit::help().open(programHelpData(), place, helpColours()) != kit::kHelpOpened) return false;
    installHotKey();
    state().installed = true;
    return true;
}

bool helpInstalled() { return state().installed; }

void uninstallHelp() {
    kit::keyboard().clearHotKey(kit::key::F(1));
    state().installed = false;
}

bool reinstallHelp() {
    if (!kit::help().isOpen()) return false;
    installHotKey();
    state().installed = true;
    return true;
}

bool helpActive() { return state().active; }

void showHelpTopic(uint16_t topic) {
    if (!state().installed || state().active || topic == topic::None) return;
    ActiveScope active;
    // The colours may have changed since start-up (business data edited).
    kit::help().setColours(helpColours());
    kit::HelpOutcome outcome;
    try {
        outcome = kit::help().showTopic(topic);
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes the outcome the kit can also return, so one message covers
        // both. It shows while active is still set, so F1 opens nothing over it.
        outcome = kit::HelpOutcome::NoMemory;
    }
    showMemoryError(outcome);
}

void showCurrentHelp() { showHelpTopic(currentHelpTopic()); }

void helpIndex() {
    if (state().active) return;
    // The index answers with a message here, where showHelpTopic returns silently.
    if (!state().installed) {
        errorBox(kNoHelpAfterShellMessage);
        return;
    }
    ActiveScope active;
    kit::help().setColours(helpColours());
    kit::HelpOutcome outcome;
    try {
        outcome = kit::help().showIndex();
    } catch (const std::bad_alloc&) {
        outcome = kit::HelpOutcome::NoMemory;
    }
    showMemoryError(outcome);
}

}  // namespace ui
