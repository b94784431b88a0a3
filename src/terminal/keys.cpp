/*
 * Maps a character byte back to a full key word, taking letters and control codes by range through
 * key::letterScan and the rest from a table in which both characters of a key share one scan code.
 */
#include "terminal/keys.h"

namespace kit {

KeyWord charKey(uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return keyWord(key::letterScan(static_cast<char>(ch)), ch);
    if (ch >= 'A' && ch <= 'Z') return keyWord(key::letterScan(static_cast<char>(ch)), ch);
    // Control codes count from the letter A: 3 becomes 'C' with scan code 2Eh, so 2E03h. Codes 8,
    // 9, 10 and 13 go to the keys that send them directly, so Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M do
    // not come out of here.
    if (ch >= 1 && ch <= 26) {
        switch (ch) {
            case 8: return key::Backspace;
            case 9: return key::Tab;
            case 10: return key::CtrlEnter;
            case 13: return key::Enter;
            default: return keyWord(key::letterScan(static_cast<char>('A' + ch - 1)), ch);
        }
    }
    switch (ch) {
        case 27: return key::Esc;
        case 127: return key::CtrlBackspace;
        case ' ': return key::Space;
        // The character keeps the shifted and plain forms apart: '1' gives 0231h and '!' gives
        // 0221h.
        case '1': case '!': return keyWord(0x02, ch);
        case '2': case '@': return keyWord(0x03, ch);
        case '3': case '#': return keyWord(0x04, ch);
        case '4': case '$': return keyWord(0x05, ch);
        case '5': case '%': return keyWord(0x06, ch);
        case '6': case '^': return keyWord(0x07, ch);
        case '7': case '&': return keyWord(0x08, ch);
        case '8': case '*': return keyWord(0x09, ch);
        case '9': case '(': return keyWord(0x0A, ch);
        case '0': case ')': return keyWord(0x0B, ch);
        case '-': case '_': return keyWord(0x0C, ch);
        case '=': case '+': return keyWord(0x0D, ch);
        case '[': case '{': return keyWord(0x1A, ch);
        case ']': case '}': return keyWord(0x1B, ch);
        case ';': case ':': return keyWord(0x27, ch);
        case '\'': case '"': return keyWord(0x28, ch);
        case '`': case '~': return keyWord(0x29, ch);
        case '\\': case '|': return keyWord(0x2B, ch);
        case ',': case '<': return keyWord(0x33, ch);
        case '.': case '>': return keyWord(0x34, ch);
        case '/': case '?': return keyWord(0x35, ch);
        // Byte 0 gives the word 0, which isExtended takes for an extended key; E0h stays a
        // character because its scan code is 0.
        default: return keyWord(0, ch);
    }
}

}  // namespace kit
