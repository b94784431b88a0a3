// The employees layer's state for one run in one object: the employee view's state (current
// position, the page shown, layout, tags) and the last search's matches. Its owner makes it
// with a RunStateScope (base/state_scope.h).
#pragma once
#include <cstdint>
#include <vector>

#include "base/state_scope.h"
#include "files/employee_file.h"

namespace employees {

// A tagged employee: its key position, the screen row it was tagged on and what the row showed.
struct Tag {
    int32_t position = 0;
    int row = 0;
    files::ShownKey key;
};

struct EmployeeViewState {
    int32_t currentPosition = -1;  // key position of the highlighted employee; -1 none yet
    int32_t lastShown = -1;        // key position of the last row of the page drawn; -1 empty
    int currentRow = 7;            // screen row of the highlight bar
    int layout = 1;                // 1 to 3
    bool tagMode = false;          // at least one employee tagged
    std::vector<Tag> tags;         // in the order they were tagged
    std::vector<files::ShownKey> shown;  // the keys of the page drawn, from its first position
};

struct RunState {
    EmployeeViewState view;
    std::vector<int32_t> foundList;           // the last search's matches (employee_search.h)
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace employees
