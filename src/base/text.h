// Text helpers of the kit: number masks, padding, centring, trimming, upper case and the parts
// of file names. Texts are CP437 byte strings; nothing here allocates more than its result.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// Writes the magnitude of value into mask: "#" is a digit place filled with a blank where the
// number does not reach, "@" one filled with "0"; every other character stands for itself.
// Digits fill the places right-aligned. A number with more digits than the mask has places
// gives the mask's length in "*". The sign is not written.
std::string formatNumberMask(int64_t value, std::string_view mask);

// Adds value in decimal with at least width characters, zeros after the sign (printf's %0*d),
// to out: for writers that make numbers by the hundred thousand.
void appendZeroPadded(std::string& out, int64_t value, int width);

// Pad with fill to width; a longer text is returned unchanged.
std::string padRight(std::string_view text, std::size_t width, char fill = ' ');
std::string padLeft(std::string_view text, std::size_t width, char fill = ' ');
// Exactly width characters: padded on the right with blanks, or cut.
std::string fitRight(std::string_view text, std::size_t width);
// Centred in width with blanks, an odd blank going to the right; a longer text is unchanged.
std::string centre(std::string_view text, std::size_t width);

// Remove blanks and control characters (bytes 0 to 32).
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// ASCII a-z and the CP437 letters that have an upper-case form in CP437 (ü é ä å ç æ ö ñ).
char upperCaseChar(char ch);
std::string upperCase(std::string_view text);

// File-name parts, '/' being the separator. For "data/store.loc": directory "data/",
// file name "store.loc", base name "store", extension "loc" (no dot). A leading dot of a name
// does not start an extension, nor do "." and "..".
std::string fileDirectory(std::string_view path);
std::string fileName(std::string_view path);
std::string fileBaseName(std::string_view path);
std::string fileExtension(std::string_view path);
bool hasExtension(std::string_view path);
// The path with its extension replaced by (or given) extension; extension without the dot.
std::string forceExtension(std::string_view path, std::string_view extension);
// The path given extension only when it has none.
std::string defaultExtension(std::string_view path, std::string_view extension);

}  // namespace kit
