// The macro key editor: a framed box listing a macro's keys by name, in which the user moves
// through the keys, inserts, overtypes and deletes them.
//
// Keys: Left, Right, Up, Down, Home and End move; Ins switches insert and overtype; Del deletes
// the key at the cursor, Backspace the one before it; Enter accepts; Esc gives the macro back
// unchanged; every other key is put into the macro. While the literal mode is on, every key
// is put into the macro, hot keys (F1) too: it is on while Scroll Lock is (where the shift
// state reports it) and while switched on with Ctrl-P, which switches it off again. Macros do
// not play back inside the editor, so a key that has a macro can be put in as it is.
#pragma once
#include <cstdint>
#include <vector>

#include "terminal/keys.h"

namespace kit {

inline constexpr KeyWord kMacroEditorLiteralKey = key::Ctrl('P');

// Corners of the box, frame included.
struct BoxCorners {
    int left = 2, top = 7, right = 77, bottom = 15;
};

struct MacroEditResult {
    std::vector<KeyWord> keys;
    bool changed = false;  // keys differ from the macro given
};

// " Macro: " and the key's name head the box; textAttr is the inside, frameAttr the frame.
// At most kMaxMacroKeys keys. The cells under the box are put back when it closes.
MacroEditResult editMacroKeys(KeyWord key, const std::vector<KeyWord>& macro, const BoxCorners& box,
                              uint8_t textAttr, uint8_t frameAttr);

}  // namespace kit
