// Colour-to-monochrome mapping and the kit's display options (window effects, sound,
// monochrome), which the program sets from its business settings at start-up.
#pragma once
#include <cstdint>

namespace kit {

// The attribute a monochrome display shows for a colour attribute: normal (07h), bright
// (0Fh), underlined (01h, bright 09h), reverse (70h), bright reverse (78h) or invisible (00h),
// keeping the blink bit. Foreground and background of the same colour stay invisible; dark
// letters on a lighter background become reverse; a coloured letter on a lighter background
// and any letter on a background other than black and blue become bright reverse, so that
// hot letters, bars and error colours keep their distinction. Its results map to themselves.
uint8_t monochromeAttribute(uint8_t colourAttr);

struct DisplayOptions {
    bool explodingWindows = false;  // windows grow from their centre when shown
    bool shadows = false;           // windows cast a shadow two columns right and one row down
    bool sound = false;             // the kit may sound (exploding windows' rising tone)
    bool monochrome = false;        // attributes pass through monochromeAttribute
    int explodeDelayMs = 8;         // pause between two steps of an exploding window
};

DisplayOptions& displayOptions();

// The attribute to use for a colour attribute under the current options: itself, or its
// monochrome form when the display is monochrome.
uint8_t mapColour(uint8_t attr);

// The attribute a shadow gives the cells it darkens.
uint8_t shadowAttribute(uint8_t attr);

}  // namespace kit
