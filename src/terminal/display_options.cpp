#include "terminal/display_options.h"
#include "terminal/run_state.h"

namespace kit {

namespace {
// How light each of the 16 PC colours looks, darkest first: black, blue, red, magenta, green,
// cyan, brown, light grey, then the bright ones in the same order.
constexpr int kLightness[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
}  // namespace

uint8_t monochromeAttribute(uint8_t colourAttr) {
    const uint8_t blink = colourAttr & 0x80;
    const int fg = colourAttr & 0x0F;
    const int bg = (colourAttr >> 4) & 0x07;
    if (fg == bg) return blink;  // the same colour on itself is meant to be invisible
    // Blue on black is what the monochrome display underlines (01h, bright 09h).
    if (bg == 0 && (fg & 0x07) == 0x01) return static_cast<uint8_t>(fg | blink);
    // Black and blue are the backgrounds of plain text; any other one marks something (an
    // error, a hot letter, a bar), and so does a coloured letter on a light background: those
    // become bright reverse, apart from the plain reverse of dark letters on a light ground,
    // so that a hot letter or an error keeps standing out from the text around it.
    const bool darkLetter = fg == 0 || fg == 8;
    if (kLightness[bg] > kLightness[fg]) return static_cast<uint8_t>((darkLetter ? 0x70 : 0x78) | blink);
    if (bg >= 2) return static_cast<uint8_t>(0x78 | blink);
    return static_cast<uint8_t>(((fg & 0x08) ? 0x0F : 0x07) | blink);
}

DisplayOptions& displayOptions() { return terminalState().display; }

uint8_t mapColour(uint8_t attr) { return displayOptions().monochrome ? monochromeAttribute(attr) : attr; }

uint8_t shadowAttribute(uint8_t /*attr*/) {
    // Dark grey on black keeps the shadowed characters readable but dim; a monochrome screen
    // has no dim shade, so there the shadow is plain normal text.
    return displayOptions().monochrome ? 0x07 : 0x08;
}

}  // namespace kit
