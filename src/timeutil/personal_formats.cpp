/*
 * Each formatter first brings the typed text to a fixed width, so that the substr calls cutting
 * out its groups stay inside the string.
 */
#include "timeutil/personal_formats.h"

#include <algorithm>

#include "base/text.h"

namespace timeutil {

namespace {
// Exactly width characters: cut, or padded on the right with fill.
std::string fitted(std::string_view text, std::size_t width, char fill) {
    return kit::padRight(text.substr(0, std::min(text.size(), width)), width, fill);
}
}  // namespace

std::string formatBirthDate(std::string_view typed) {
    std::string s = fitted(typed, 6, ' ');
    if (s == "      ") return std::string(8, ' ');
    return s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 2);
}

std::string formatSocialSecurity(std::string_view typed) {
    if (typed.size() < 9) return {};
    std::string s = fitted(typed, 14, '0');
    return s.substr(0, 3) + "-" + s.substr(3, 2) + "-" + s.substr(5, 4);
}

std::string formatPhone(std::string_view typed) {
    if (typed.empty()) return {};
    // Padding comes before cutting: "555" is filled up with zeros and shown as "(555) 000-0000".
    // Characters after the tenth are not shown.
    std::string s = fitted(typed, 14, '0');
    return "(" + s.substr(0, 3) + ") " + s.substr(3, 3) + "-" + s.substr(6, 4);
}

}  // namespace timeutil
