/*
 * Converts text between code page 437, Unicode and UTF-8, and finds substitutes for glyphs that a
 * terminal can't show directly. One 256-entry table drives both directions: it is indexed by byte
 * going out, and a sorted reverse table built from it on first use is searched coming back. The
 * whole-string functions chain the single-character steps: UTF-8 is decoded one character at a
 * time and looked up, or each byte is looked up and appended as UTF-8.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kit {

namespace {

// Indexed by the byte itself, so the position of each entry is its meaning and none may be added
// or removed. Byte 0x00 shows as a space, which makes it the one byte that doesn't come back from
// a round trip: it returns as 0x20.
constexpr std::array<char32_t, 256> kCp437 = {
    // 0x00-0x1F: the glyphs the PC shows for control bytes.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E: ASCII; 0x7F the house.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80-0xFF.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that are not in the table but look like one of its glyphs.
constexpr std::pair<char32_t, uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1},  // Greek small beta as sharp s
    {0x03BC, 0xE6},  // Greek small mu as micro sign
    {0x2126, 0xEA},  // ohm sign as capital omega
    {0x03D5, 0xED},  // phi symbol
    {0x2208, 0xEE},  // element of as epsilon
    {0x2205, 0xED},  // empty set as phi
    {0x2713, 0xFB},  // check mark as square root
    {0x2714, 0xFB},
};

using ReverseTable = std::vector<std::pair<char32_t, uint8_t>>;

// Pairs sorted by code point, as the binary search in unicodeToCp437 requires. The function-local
// static is built once, on the first call, and only read after that.
const ReverseTable& reverseTable() {
    static const ReverseTable table = [] {
        ReverseTable t;
        // Only the non-ASCII glyphs: ASCII is the identity and handled before the lookup.
        for (int b = 0; b < 256; ++b)
            if (b < 0x20 || b >= 0x7F) t.emplace_back(kCp437[b], static_cast<uint8_t>(b));
        // Has to follow the table's own glyphs, since the stable sort keeps this order among equal
        // code points and the search takes the first match.
        for (auto pair : kLookAlikes) t.push_back(pair);
        // Stable, so the table's own byte wins over a look-alike of the same code point.
        std::stable_sort(t.begin(), t.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return t;
    }();
    return table;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) { return kCp437[byte]; }

std::optional<uint8_t> unicodeToCp437(char32_t codePoint) {
    // Control codes pass through unchanged as well, so U+0001 becomes byte 0x01, which
    // cp437ToUnicode would turn into U+263A. The glyph U+263A reaches the same byte through the
    // table.
    if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
    const ReverseTable& t = reverseTable();
    auto it = std::lower_bound(t.begin(), t.end(), codePoint, [](const auto& e, char32_t c) { return e.first < c; });
    // lower_bound gives the first entry not below the code point, which may be a different, larger
    // one, so equality still has to be tested.
    if (it == t.end() || it->first != codePoint) return std::nullopt;
    return it->second;
}

// Gives the letter that selects a similar glyph in the VT100 alternate character set, or 0 when
// there is none. Double and mixed lines fall back to single ones.
char lineDrawingLetter(uint8_t byte) {
    // 0xB0..0xDF: shades, single, double and mixed lines, blocks.
    static constexpr std::string_view kBoxes = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
    if (byte >= 0xB0 && byte <= 0xDF) return kBoxes[byte - 0xB0];
    switch (byte) {
        case 0x04: return '`';              // diamond
        case 0x07: case 0xF9: case 0xFA: case 0xFE: return '~';  // bullets
        case 0x10: case 0x1A: return '+';   // right arrows
        case 0x11: case 0x1B: return ',';   // left arrows
        case 0x18: case 0x1E: return '-';   // up arrows
        case 0x19: case 0x1F: return '.';   // down arrows
        case 0x9C: return '}';              // pound sign
        case 0xE3: return '{';              // pi
        case 0xF1: return 'g';              // plus-minus
        case 0xF2: return 'z';              // greater or equal
        case 0xF3: return 'y';              // less or equal
        case 0xF8: return 'f';              // degree
        default: return 0;
    }
}

// Unlike lineDrawingLetter this has an answer for every byte, so callers need no fallback. The two
// strings must keep 32 and 128 characters, since they are indexed without a further check.
char nearestAscii(uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
    static constexpr std::string_view kLow = " ooooooooooooooo><|!PS-|^v><L-^v";  // 0x00..0x1F
    static constexpr std::string_view kHigh =
        "CueaaaaceeeiiiAA"   // 0x80
        "EeEooouuyOUcLYPf"   // 0x90
        "aiounNao?--24!<>"   // 0xA0
        "###|++++++|+++++"   // 0xB0
        "++++-++++++++=++"   // 0xC0
        "+++++++++++#####"   // 0xD0
        "aBGpSsutFOOd8fen"   // 0xE0
        "=+><()/~o..vn2# ";  // 0xF0
    if (byte < 0x20) return kLow[byte];
    if (byte == 0x7F) return '^';
    // Only 0x80 and above get here. 0xE1, the sharp s, is at index 97 and gives 'B'.
    return kHigh[byte - 0x80];
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values beyond U+10FFFF have no valid UTF-8 form, so U+FFFD is written in
    // their place and the output stays well formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2302 becomes E2 8C 82.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    // A lower bound only: glyphs outside ASCII take two or three bytes, and the string grows as
    // needed.
    out.reserve(cp437.size());
    for (char ch : cp437) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(ch)));
    return out;
}

// Decodes the first character of the text. Incomplete, with length 0, means the bytes so far could
// be the start of a character and more are needed. Returns that leave the kind unset, like the
// length of an ASCII character, rely on the defaults in Utf8Step.
Utf8Step decodeUtf8(std::string_view text) {
    Utf8Step step;
    if (text.empty()) {
        step.kind = Utf8Step::Kind::Incomplete;
        step.length = 0;
        return step;
    }
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    size_t need;
    char32_t c;
    if (lead < 0x80) {
        step.kind = Utf8Step::Kind::Ok;
        step.codePoint = lead;
        return step;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        c = lead & 0x07;
    } else {
        return step;  // a continuation byte, an overlong lead or beyond U+10FFFF
    }
    for (size_t i = 1; i < need; ++i) {
        // Tested byte by byte, before the continuation check: E2 alone is incomplete, but E2 28 is
        // already malformed at its second byte.
        if (i >= text.size()) {
            step.kind = Utf8Step::Kind::Incomplete;
            step.length = 0;
            return step;
        }
        if ((byte(i) & 0xC0) != 0x80) return step;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // These faults show only once all the bytes are combined: E0 80 80 yields 0, which is too
    // small for three bytes, and F4 90 80 80 yields 0x110000, beyond the last code point.
    bool overlong = (need == 3 && c < 0x800) || (need == 4 && c < 0x10000);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF) return step;
    step.kind = Utf8Step::Kind::Ok;
    step.codePoint = c;
    step.length = need;
    return step;
}

// Each decoding step adds exactly one byte, either the character's own or the replacement, so the
// result is never longer than the input.
std::string utf8ToCp437(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        Utf8Step step = decodeUtf8(utf8);
        if (step.kind != Utf8Step::Kind::Ok) {
            out.push_back(replacement);
            // An incomplete tail is malformed here: the whole text is given.
            utf8.remove_prefix(step.kind == Utf8Step::Kind::Incomplete ? utf8.size() : step.length);
            continue;
        }
        std::optional<uint8_t> b = unicodeToCp437(step.codePoint);
        // Well-formed characters without a CP437 byte get the same replacement as malformed input,
        // so the two can't be told apart in the result.
        out.push_back(b ? static_cast<char>(*b) : replacement);
        utf8.remove_prefix(step.length);
    }
    return out;
}

}  // namespace kit
