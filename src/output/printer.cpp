#include "output/printer.h"

#include <functional>
#include <optional>

#include "files/business_file.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace output {

namespace {
constexpr int kEscape = 27;

Destination currentDestination(PageWidth width) { return destinationOf(files::businessSettings().outputDevice, width); }

// The channel asks this every kCommandPollMs while a command keeps the print waiting.
CommandWait commandWait() {
    CommandWait wait;
    wait.keepWaiting = [waitedMs = 0]() mutable {
        waitedMs += kCommandPollMs;
        if (waitedMs < kShowCommandWaitMs) return true;
        const ui::PromptPlace place = ui::promptPlace(3);
        ui::writeAt(kPrintCommandBusyStatus, place.row, place.col, ui::colour(ui::role::Prompt));
        // A playing macro's keys are meant for the prompts after the print.
        if (kit::macros().playing()) return true;
        const std::optional<kit::KeyWord> key = kit::keyboard().readKeyWithin(0);
        if (!key || (*key & 0xFF) != kEscape) return true;
        ui::HelpTopicScope help(ui::topic::ErrorConditions);
        const bool stop = ui::askYesNo(kStopPrintCommandQuestion, 'N', 3, ui::role::Prompt);
        if (!stop) ui::writeAt(kPrintCommandBusyStatus, place.row, place.col, ui::colour(ui::role::Prompt));
        return !stop;
    };
    return wait;
}

// A command the channel stopped took part of a print at most: the job was not accepted.
void reportJobNotAccepted() {
    ui::beep();
    ui::HelpTopicScope help(ui::topic::ErrorConditions);
    // Two columns in, so that its forty characters stay inside the window's frame.
    ui::waitForEsc(kPrintJobFailedMessage, 2, ui::role::Message);
}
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
    // R leaves the stop flag clear and the line-done flag false, which is what makes the calling
    // loop try again.
    if (answer == kEscape) state.stop = true;
}

bool openOutputDevice(PageWidth width) {
    PrintState& state = printState();
    while (!state.stop) {
        platform::Result result = state.channel.open(currentDestination(width), commandWait());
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
    if (!state.stop) reportJobNotAccepted();
    state.stop = true;
    return false;
}

namespace {
// Writes through the printer error check; a command stopped on the way ends the print.
void printThroughErrorCheck(const std::function<platform::Result()>& write) {
    PrintState& state = printState();
    while (!state.stop) {
        const platform::Result result = write();
        if (result != platform::result::Ok && state.channel.commandStopped()) {
            reportJobNotAccepted();
            state.stop = true;
            return;
        }
        printerErrorCheck(result);
        if (state.lineDone) return;
    }
}
}  // namespace

void abandonPrint() {
    printState().channel.abandon();
    printState().stop = true;
}

void printLine(std::string_view text) {
    printThroughErrorCheck([&] { return printState().channel.writeLine(text); });
}

void printSetupLine() {
    const std::string& setup = files::business().printerSetup;
    printThroughErrorCheck([&] { return printState().channel.writeSetup(setup, true); });
}

}  // namespace output
