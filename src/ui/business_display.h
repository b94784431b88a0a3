// What a business record sets on the screen: the colours, window effects, sound and screen
// mode go into the kit and the ui colours, and the settings derived from it into settings. And
// the position of a moved dialog, which a save of the record keeps.
#pragma once
#include "records/business_record.h"
#include "records/business_settings.h"

namespace ui {

// At start-up the screen is resized when its rows change; while the program runs
// (keepScreenRows) the windows are made for the rows there are, so a new screen mode counts
// from the next start.
void applyBusinessSettings(const records::BusinessRecord& record, records::BusinessSettings& settings,
                           bool keepScreenRows = false);

// Puts the current position of a moved dialog (records::kListWindow, kFormWindow,
// kMessageWindow or kPreferenceWindow) into record; any other number, or dialogs not made yet,
// leave it as it is.
void placeMovedWindow(records::BusinessRecord& record, int movedWindow);

}  // namespace ui
