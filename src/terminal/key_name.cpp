// Printable key names, as the macro list and the macro key editor show them.
#include <string_view>
#include <string>

#include "terminal/macros.h"

namespace kit {

namespace {

// Name of an extended key by its scan code; empty for a code no PC keyboard sends.
std::string extendedName(uint8_t scan) {
    // Letter rows as the Alt forms deliver them.
    static constexpr std::string_view altRow1 = "QWERTYUIOP";  // 0x10..0x19
    static constexpr std::string_view altRow2 = "ASDFGHJKL";   // 0x1E..0x26
    static constexpr std::string_view altRow3 = "ZXCVBNM";     // 0x2C..0x32
    // Each row string is in keyboard order, so the distance from the row's first scan code is the
    // index: 1Eh gives AltA and 26h, index 8, gives AltL. A bound must match its string's length,
    // or the index runs past the end.
    if (scan >= 0x10 && scan <= 0x19) return std::string("Alt") + altRow1[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return std::string("Alt") + altRow2[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return std::string("Alt") + altRow3[scan - 0x2C];
    // F1 to F10 lie in four separate runs of ten codes, one for each modifier form: 3Bh is F1 and
    // 44h is F10. F11 and F12 have codes outside these runs and are named in the switch.
    if (scan >= 0x3B && scan <= 0x44) return "F" + std::to_string(scan - 0x3B + 1);
    if (scan >= 0x54 && scan <= 0x5D) return "ShF" + std::to_string(scan - 0x54 + 1);
    if (scan >= 0x5E && scan <= 0x67) return "^F" + std::to_string(scan - 0x5E + 1);
    if (scan >= 0x68 && scan <= 0x71) return "AltF" + std::to_string(scan - 0x68 + 1);
    // 78h is Alt1 and 80h is Alt9. Alt0 follows at 81h but would come out as Alt10 here, so the
    // switch names it.
    if (scan >= 0x78 && scan <= 0x80) return "Alt" + std::to_string(scan - 0x78 + 1);
    switch (scan) {
        case 0x01: return "AltEsc";
        // Its character is 0, which makes it an extended key, so keyName never reaches the control
        // characters with it.
        case 0x03: return "^@";
        case 0x0E: return "AltBkSp";
        case 0x0F: return "ShTab";
        case 0x1A: return "Alt[";
        case 0x1B: return "Alt]";
        case 0x1C: return "AltEnter";
        case 0x27: return "Alt;";
        case 0x28: return "Alt'";
        case 0x29: return "Alt`";
        case 0x2B: return "Alt\\";
        case 0x33: return "Alt,";
        case 0x34: return "Alt.";
        case 0x35: return "Alt/";
        case 0x37: return "AltPad*";
        case 0x47: return "Home";
        case 0x48: return "Up";
        case 0x49: return "PgUp";
        case 0x4A: return "AltPad-";
        case 0x4B: return "Left";
        case 0x4C: return "Pad5";
        case 0x4D: return "Right";
        case 0x4E: return "AltPad+";
        case 0x4F: return "End";
        case 0x50: return "Down";
        case 0x51: return "PgDn";
        case 0x52: return "Ins";
        case 0x53: return "Del";
        case 0x72: return "^PrtSc";
        case 0x73: return "^Left";
        case 0x74: return "^Right";
        case 0x75: return "^End";
        case 0x76: return "^PgDn";
        case 0x77: return "^Home";
        case 0x81: return "Alt0";
        case 0x82: return "Alt-";
        case 0x83: return "Alt=";
        case 0x84: return "^PgUp";
        case 0x85: return "F11";
        case 0x86: return "F12";
        case 0x87: return "ShF11";
        case 0x88: return "ShF12";
        case 0x89: return "^F11";
        case 0x8A: return "^F12";
        case 0x8B: return "AltF11";
        case 0x8C: return "AltF12";
        case 0x8D: return "^Up";
        case 0x8E: return "^Pad-";
        case 0x8F: return "^Pad5";
        case 0x90: return "^Pad+";
        case 0x91: return "^Down";
        case 0x92: return "^Ins";
        case 0x93: return "^Del";
        case 0x94: return "^Tab";
        case 0x95: return "^Pad/";
        case 0x96: return "^Pad*";
        case 0x97: return "AltHome";
        case 0x98: return "AltUp";
        case 0x99: return "AltPgUp";
        case 0x9B: return "AltLeft";
        case 0x9D: return "AltRight";
        case 0x9F: return "AltEnd";
        case 0xA0: return "AltDown";
        case 0xA1: return "AltPgDn";
        case 0xA2: return "AltIns";
        case 0xA3: return "AltDel";
        case 0xA4: return "AltPad/";
        case 0xA5: return "AltTab";
        case 0xA6: return "AltPadEnter";
        default: return {};
    }
}

}  // namespace

// The result is either one raw character or a word in angle brackets. A typed < comes back as that
// single character, so the two forms cannot be confused.
std::string keyName(KeyWord key) {
    // Character E0h with a non-zero scan code counts as extended too: 48E0h gives <Up>, whereas
    // 00E0h is the plain character E0h.
    if (isExtended(key)) {
        std::string name = extendedName(scanCode(key));
        // The number is decimal: 9A00h has no name and becomes <Key154>.
        if (name.empty()) name = "Key" + std::to_string(scanCode(key));
        return "<" + name + ">";
    }
    uint8_t ch = charCode(key);
    // Only the character decides here, so Ctrl-H (2308h) also reads <BkSp>. These cases must come
    // before the general control form below, which would turn 8 into <^H>; 127 is outside its
    // range and would be returned raw.
    switch (ch) {
        case 8: return "<BkSp>";
        case 9: return "<Tab>";
        case 13: return "<Enter>";
        case 27: return "<Esc>";
        case 127: return "<^BkSp>";
        default: break;
    }
    // Ctrl-Enter arrives as character 10 on the Enter key; elsewhere 10 is Ctrl-J.
    if (ch == 10 && scanCode(key) == 0x1C) return "<^Enter>";
    // ch is 1 to 31 here, since 0 was taken as extended: 1 gives <^A> and 31 gives <^_>.
    if (ch < 32) return std::string("<^") + static_cast<char>('@' + ch) + ">";
    // 255 is a blank in CP437 and could not be told from a space.
    if (ch == 255) return "<#255>";
    // The byte stays in CP437, so a character above 127 is not valid UTF-8 by itself.
    return std::string(1, static_cast<char>(ch));
}

}  // namespace kit
