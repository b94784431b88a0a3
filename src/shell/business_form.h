// Command 18, "Change business data": every setting of the business record a user sets, in one
// form in the information window, checked on F10, written with saveBusinessRecord and applied
// at once. Window positions are set by moving the windows, preference descriptions in the job
// view; neither is on this form.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/business_record.h"

namespace shell {

// The form's texts of a record's settings, field by field, in the form's order: name, opening
// and closing time, closed days, sound, shadows, exploding windows, screen mode, wide print,
// printer set-up, date picture, swap drive, default sort, output device, exact preference
// match, time display mode, then the 16 colours as two hexadecimal digits.
std::vector<std::string> businessFormTexts(const records::BusinessRecord& record);

struct BusinessFormCheck {
    std::optional<records::BusinessRecord> record;  // the settings, when every field reads
    int badField = 0;                      // else the first field that does not (1-based)
    std::string message;                   // and what is wrong with it
};
// Reads the texts into a copy of base (its positions, descriptions and reserved bytes kept).
BusinessFormCheck readBusinessForm(const records::BusinessRecord& base, const std::vector<std::string>& texts);

// Runs the form; true when the business data was changed, saved and applied: the caller then
// recolours what is on the screen (menu, view frame).
bool changeBusinessData();

}  // namespace shell
