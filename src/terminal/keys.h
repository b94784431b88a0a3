// PC keyboard key words: scan code in the high byte, character in the low byte (0 for an
// extended key). Macro files store these words, so the values are the PC keyboard's own.
#pragma once
#include <cstdint>

namespace kit {

using KeyWord = uint16_t;

constexpr KeyWord keyWord(uint8_t scan, uint8_t ch) { return static_cast<KeyWord>((scan << 8) | ch); }
constexpr uint8_t scanCode(KeyWord key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t charCode(KeyWord key) { return static_cast<uint8_t>(key & 0xFF); }
constexpr bool isExtended(KeyWord key) { return charCode(key) == 0 || (charCode(key) == 0xE0 && scanCode(key) != 0); }

// The one-byte key value the program compares: the character, or 128 + scan code.
constexpr int keyValue(KeyWord key) { return isExtended(key) ? 128 + (scanCode(key) & 0x7F) : charCode(key); }

namespace key {
constexpr KeyWord Esc = 0x011B, Enter = 0x1C0D, CtrlEnter = 0x1C0A, Tab = 0x0F09, ShiftTab = 0x0F00;
constexpr KeyWord Backspace = 0x0E08, CtrlBackspace = 0x0E7F, Space = 0x3920;
constexpr KeyWord Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00, Right = 0x4D00;
constexpr KeyWord End = 0x4F00, Down = 0x5000, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
constexpr KeyWord CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600;
constexpr KeyWord CtrlHome = 0x7700, CtrlPgUp = 0x8400;
constexpr KeyWord CtrlUp = 0x8D00, CtrlDown = 0x9100;

// F1..F10 and their Shift, Ctrl and Alt forms; n is 1..10.
constexpr KeyWord F(int n) { return keyWord(static_cast<uint8_t>(0x3B + n - 1), 0); }
constexpr KeyWord ShiftF(int n) { return keyWord(static_cast<uint8_t>(0x54 + n - 1), 0); }
constexpr KeyWord CtrlF(int n) { return keyWord(static_cast<uint8_t>(0x5E + n - 1), 0); }
constexpr KeyWord AltF(int n) { return keyWord(static_cast<uint8_t>(0x68 + n - 1), 0); }
constexpr KeyWord F11 = 0x8500, F12 = 0x8600;

// Scan code of a letter key ('A'..'Z', either case), 0 for anything else.
constexpr uint8_t letterScan(char letter) {
    constexpr uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                   0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    return (letter >= 'A' && letter <= 'Z') ? scans[letter - 'A'] : 0;
}
constexpr KeyWord Alt(char letter) { return keyWord(letterScan(letter), 0); }
constexpr KeyWord Ctrl(char letter) {
    char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return keyWord(letterScan(up), static_cast<uint8_t>(up - 'A' + 1));
}
// Alt-1..Alt-9, Alt-0 (digit 0..9).
constexpr KeyWord AltDigit(int digit) { return keyWord(static_cast<uint8_t>(digit == 0 ? 0x81 : 0x78 + digit - 1), 0); }
}  // namespace key

// The key word an ordinary character key gives (letters, digits, punctuation of a US layout;
// other bytes get scan code 0, as keys typed with Alt+numpad do).
KeyWord charKey(uint8_t ch);

// Shift-state bits, as the PC BIOS reports them.
namespace shift {
constexpr uint8_t RightShift = 0x01, LeftShift = 0x02, Ctrl = 0x04, Alt = 0x08;
constexpr uint8_t ScrollLock = 0x10, NumLock = 0x20, CapsLock = 0x40, Insert = 0x80;
}  // namespace shift

}  // namespace kit
