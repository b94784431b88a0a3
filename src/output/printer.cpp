#include "output/printer.h"

#include "files/business_file.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace output {

namespace {
constexpr int kEscape = 27;

Destination currentDestination(PageWidth width) { return destinationOf(files::businessSettings().outputDevice, width); }
}  // namespace

void beginPrint() {
    PrintState& state = printState();
    state.stop = false;
    state.lineDone = true;
}

void printerErrorCheck(platform::Result result) {
    PrintState& state = printState();
    if (result == platform::result::Ok) {
        state.lineDone = true;
        return;
    }
    state.lineDone = false;
    ui::beep();
    ui::HelpTopicScope help(ui::topic::ErrorConditions);
    int answer = ui::ask(kPrinterErrorMessage, kit::KeySet{kEscape, 'R'}, 5, ui::role::Message);
    if (answer == kEscape) state.stop = true;
}

bool openOutputDevice(PageWidth width) {
    PrintState& state = printState();
    while (!state.stop) {
        platform::Result result = state.channel.open(currentDestination(width));
        printerErrorCheck(result);
        if (state.lineDone) return true;
    }
    return false;
}

bool closeOutputDevice() {
    PrintState& state = printState();
    if (!state.channel.isOpen()) return !state.stop;
    platform::Result result = state.channel.close();
    if (result == platform::result::Ok) return !state.stop;
    if (!state.stop) {
        ui::beep();
        ui::HelpTopicScope help(ui::topic::ErrorConditions);
        // Two columns in, so that its forty characters stay inside the window's frame.
        ui::waitForEsc(kPrintJobFailedMessage, 2, ui::role::Message);
    }
    state.stop = true;
    return false;
}

void abandonPrint() {
    printState().channel.abandon();
    printState().stop = true;
}

void printLine(std::string_view text) {
    PrintState& state = printState();
    while (!state.stop) {
        printerErrorCheck(state.channel.writeLine(text));
        if (state.lineDone) return;
    }
}

void printSetupLine() {
    PrintState& state = printState();
    const std::string& setup = files::business().printerSetup;
    while (!state.stop) {
        printerErrorCheck(state.channel.writeSetup(setup, true));
        if (state.lineDone) return;
    }
}

}  // namespace output
