/*
 * Formats numbers, pads and trims texts, and takes file names apart, one byte counting as one
 * character. Numbers are built from an unsigned magnitude, digit by digit from the right. fitRight
 * and centre both finish in padRight, and trim is trimRight followed by trimLeft. The functions
 * that deal with extensions ask extensionDot, so they agree on what counts as one. No function
 * keeps state, so they can be called in any order.
 */
#include "base/text.h"

#include <algorithm>

namespace kit {

// Builds the number backwards from the end of a local buffer and appends it in one go. For -5 with
// width 4 the digit 5 comes first, two zeros follow because the sign already counts towards the
// width, then the minus: "-005".
void appendZeroPadded(std::string& out, int64_t value, int width) {
    char text[48];
    char* end = text + sizeof text;
    char* at = end;
    const bool negative = value < 0;
    // Negating after the cast wraps in unsigned arithmetic, so the lowest int64_t gives its true
    // magnitude where a signed negation would overflow.
    uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The test comes last so that zero still yields one digit.
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Padding stops at 47 characters, sign included, so a huge width cannot run past the front of
    // the buffer.
    const int room = static_cast<int>(sizeof text) - 1;
    for (int used = static_cast<int>(end - at) + (negative ? 1 : 0); used < std::min(width, room); ++used) *--at = '0';
    if (negative) *--at = '-';
    out.append(at, static_cast<std::size_t>(end - at));
}

std::string formatNumberMask(int64_t value, std::string_view mask) {
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::size_t places = static_cast<std::size_t>(std::count_if(mask.begin(), mask.end(),
                                                                [](char c) { return c == '#' || c == '@'; }));
    // Zero counts as one digit, so a non-empty mask without any place gives asterisks for every
    // value.
    if (digits.size() > places) return std::string(mask.size(), '*');

    std::string result(mask);
    std::size_t next = digits.size();  // digits still to place, taken from the right
    // Walks from right to left, using up the digits from their end. With mask "##,@@" and value 7
    // the places become 7, 0, blank, blank and the comma stays, giving "  ,07".
    for (std::size_t i = result.size(); i-- > 0;) {
        char& c = result[i];
        if (c != '#' && c != '@') continue;
        if (next > 0) {
            c = digits[--next];
        } else {
            c = c == '@' ? '0' : ' ';
        }
    }
    return result;
}

std::string padRight(std::string_view text, std::size_t width, char fill) {
    std::string result(text);
    if (result.size() < width) result.append(width - result.size(), fill);
    return result;
}

std::string padLeft(std::string_view text, std::size_t width, char fill) {
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), fill) + std::string(text);
}

std::string fitRight(std::string_view text, std::size_t width) {
    return padRight(text.substr(0, std::min(text.size(), width)), width);
}

std::string centre(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    // The division rounds down, so 4 characters in a width of 7 get one blank on the left and
    // padRight adds two on the right.
    std::size_t left = (width - text.size()) / 2;
    return padRight(std::string(left, ' ') + std::string(text), width);
}

namespace {
// The cast matters where char is signed: CP437 letters from 0x80 up would be negative there and be
// trimmed as control characters.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string trimLeft(std::string_view text) {
    auto first = std::find_if_not(text.begin(), text.end(), isBlankOrControl);
    return std::string(first, text.end());
}

std::string trimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isBlankOrControl(text[end - 1])) --end;
    return std::string(text.substr(0, end));
}

std::string trim(std::string_view text) { return trimLeft(trimRight(text)); }

char upperCaseChar(char ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
    // The case labels are values above 127, which a signed char could not match without the cast.
    switch (static_cast<unsigned char>(ch)) {
    case 0x81: return static_cast<char>(0x9A);  // u umlaut
    case 0x82: return static_cast<char>(0x90);  // e acute
    case 0x84: return static_cast<char>(0x8E);  // a umlaut
    case 0x86: return static_cast<char>(0x8F);  // a ring
    case 0x87: return static_cast<char>(0x80);  // c cedilla
    case 0x91: return static_cast<char>(0x92);  // ae
    case 0x94: return static_cast<char>(0x99);  // o umlaut
    case 0xA4: return static_cast<char>(0xA5);  // n tilde
    default: return ch;
    }
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperCaseChar(c);
    return result;
}

namespace {

// Position of the dot that starts the extension of the last path component, or npos.
std::size_t extensionDot(std::string_view path) {
    // The search is confined to the last component, so the dot in "a.b/c" is not taken for an
    // extension.
    std::size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::string_view name = path.substr(nameStart);
    if (name == "." || name == "..") return std::string_view::npos;
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
    // The position counts from the start of the whole path, so callers can cut the path with it
    // directly.
    return nameStart + dot;
}

}  // namespace

std::string fileDirectory(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string fileBaseName(std::string_view path) {
    std::string name = fileName(path);
    std::size_t dot = extensionDot(name);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string fileExtension(std::string_view path) {
    std::size_t dot = extensionDot(path);
    // A name ending in a dot gives an empty extension here, yet hasExtension is true for it and
    // defaultExtension leaves it alone.
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

bool hasExtension(std::string_view path) { return extensionDot(path) != std::string_view::npos; }

std::string forceExtension(std::string_view path, std::string_view extension) {
    std::size_t dot = extensionDot(path);
    std::string stem(dot == std::string_view::npos ? path : path.substr(0, dot));
    return stem + "." + std::string(extension);
}

std::string defaultExtension(std::string_view path, std::string_view extension) {
    return hasExtension(path) ? std::string(path) : forceExtension(path, extension);
}

}  // namespace kit
