// The PC character set: every grid cell holds a CP437 byte, and the terminal speaks Unicode.
// These tables translate both ways; control bytes 0x00-0x1F and 0x7F show as the PC's glyphs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The code point a CP437 byte shows as (0x00 as a space, 0x01 a smiling face, 0xFB a check mark).
char32_t cp437ToUnicode(uint8_t byte);
// The CP437 byte of a code point, nothing when the PC has no such character. ASCII maps to
// itself; a few look-alikes (Greek beta, micro sign, ohm sign) map to the PC's glyph.
std::optional<uint8_t> unicodeToCp437(char32_t codePoint);

// For terminals that cannot show Unicode (a locale whose character set is not UTF-8): the
// letter of the terminal's line-drawing set (terminfo acsc, as in "q" for a horizontal line)
// that shows a CP437 glyph, double lines as single ones; 0 where the set has no such glyph.
char lineDrawingLetter(uint8_t byte);
// The ASCII character nearest to a CP437 glyph (a letter without its accent, '+' for a corner,
// '#' for a block); ASCII itself maps to itself.
char nearestAscii(uint8_t byte);

// Appends the UTF-8 form of a code point (invalid code points as U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);
// CP437 text as UTF-8, for files and the spooler.
std::string cp437ToUtf8(std::string_view cp437);
// UTF-8 text as CP437; characters the PC lacks and malformed bytes become replacement.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?');

// One step of UTF-8 decoding. Reads the character that starts at text[0]: its code point and
// the bytes it used. Incomplete (the text ends inside a character) is reported apart from
// malformed, so a reader of a byte stream can wait for the rest.
struct Utf8Step {
    enum class Kind { Ok, Incomplete, Malformed } kind = Kind::Malformed;
    char32_t codePoint = 0;
    size_t length = 1;  // bytes consumed (for Malformed: the one bad byte)
};
Utf8Step decodeUtf8(std::string_view text);

}  // namespace kit
