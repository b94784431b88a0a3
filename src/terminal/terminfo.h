// String capabilities of terminfo entries. Kept apart because the terminfo header defines
// a macro for every capability name, which must not leak into the rest of the kit.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The strings of the named capabilities of a terminfo entry (empty for an absent one), in
// the order asked; nothing when the entry is unknown. The current terminal set-up of the
// process, if any, is left as it was.
std::optional<std::vector<std::string>> readTerminfoStrings(const std::string& termName,
                                                            const std::vector<std::string>& capabilities);

}  // namespace kit

namespace kit {

// A string capability of the terminal that curses has set up now, with its padding worked
// out, ready to write; empty when it has none.
std::string currentTerminalString(const char* capability);

}  // namespace kit
