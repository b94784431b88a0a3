#include "terminal/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace kit {

std::optional<std::vector<std::string>> readTerminfoStrings(const std::string& termName,
                                                            const std::vector<std::string>& capabilities) {
    if (termName.empty()) return std::nullopt;
    // setupterm wants an output descriptor; /dev/null keeps it away from any real terminal.
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    TERMINAL* previous = cur_term;
    // setupterm also sets the screen size globals from the entry; curses must keep its own.
    const int previousLines = LINES, previousCols = COLS;
    int error = 0;
    int rc = setupterm(termName.c_str(), fd, &error);
    std::optional<std::vector<std::string>> result;
    if (rc == OK) {
        std::vector<std::string> values;
        values.reserve(capabilities.size());
        for (const std::string& name : capabilities) {
            const char* value = tigetstr(name.c_str());
            bool present = value != nullptr && value != reinterpret_cast<const char*>(-1);
            values.emplace_back(present ? value : "");
        }
        result = std::move(values);
        TERMINAL* mine = set_curterm(previous);
        if (mine && mine != previous) del_curterm(mine);
    } else {
        // A failed setupterm may still have replaced the current terminal.
        if (cur_term != previous) set_curterm(previous);
    }
    LINES = previousLines;
    COLS = previousCols;
    close(fd);
    return result;
}

}  // namespace kit

namespace kit {

namespace {
std::string* expansionTarget = nullptr;
int appendToTarget(int ch) {
    if (expansionTarget) expansionTarget->push_back(static_cast<char>(ch));
    return ch;
}
}  // namespace

std::string currentTerminalString(const char* capability) {
    if (!cur_term) return {};
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    expansionTarget = &out;
    tputs(value, 1, appendToTarget);
    expansionTarget = nullptr;
    return out;
}

}  // namespace kit
