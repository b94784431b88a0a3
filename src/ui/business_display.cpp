/*
 * Carries the display choices of a business record to the kit and the ui colours, and a dialog's
 * position back into the record. applyBusinessSettings derives the settings first, because the
 * monochrome flag and the screen rows used further down are read from them. placeMovedWindow
 * changes only the record it is given; saving it is left to the caller.
 */
#include "ui/business_display.h"

#include <optional>
#include <string>

#include "platform/directory.h"
#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/help.h"

namespace ui {

void applyBusinessSettings(const records::BusinessRecord& record, records::BusinessSettings& settings,
                           bool keepScreenRows) {
    // Without a backend there is no terminal to ask, so the rows of the current screen take its
    // place.
    const int terminalRows = kit::hasBackend() ? kit::backend().terminalRows() : kit::screen().rows();
    const std::optional<std::string> noColour = platform::getEnv("NO_COLOR");
    records::deriveBusinessSettings(record, terminalRows, noColour && !noColour->empty(), keepScreenRows, settings);

    kit::DisplayOptions& options = kit::displayOptions();
    options.explodingWindows = record.explodingWindows != 0;
    options.shadows = record.windowShadows != 0;
    options.sound = record.sound != 0;
    options.monochrome = settings.monochrome;

    Colours& colours = ui::colours();
    // A record of another version (an empty or short file reads as one) holds no colours to
    // go by: the start-up colours stay, so that the message about it can be read.
    if (records::hasCurrentVersion(record))
        for (int role = 1; role <= static_cast<int>(records::kColourRoleCount); ++role)
            colours.setRole(role, kit::mapColour(record.colour(role)));
    colours.sound = record.sound != 0;
    // Background of the menu help colour with the foreground of the prompt colour: 0x30 and 0x1E
    // give 0x3E. It must follow the role loop, or it would be built from the previous colours.
    colours.keyColour = static_cast<uint8_t>((colour(role::MenuHelp) & 0xF0) | (colour(role::Prompt) & 0x0F));

    kit::help().setColours(helpColours());

    if (!keepScreenRows && kit::screen().rows() != settings.screenRows) kit::screen().resize(settings.screenRows, kit::screen().cols());
}

void placeMovedWindow(records::BusinessRecord& record, int movedWindow) {
    records::WindowPosition* position = records::windowPosition(record, movedWindow);
    if (!position || !dialogsMade()) return;
    const Dialog dialog = movedWindow == records::kListWindow      ? Dialog::List
                          : movedWindow == records::kFormWindow    ? Dialog::Form
                          : movedWindow == records::kMessageWindow ? Dialog::Message
                                                                   : Dialog::Preference;
    // The low byte is the row and the high byte the column, as positionWord packs them: 0x1405 is
    // row 5, column 20.
    const uint16_t word = positionWord(dialog);
    position->topRow = static_cast<uint8_t>(word & 0xFF);
    position->leftColumn = static_cast<uint8_t>(word >> 8);
}

}  // namespace ui
