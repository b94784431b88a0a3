/*
 * Keeps the steps as a stack in a deque: push and take work at the back, trimming at the front.
 */
#include "files/location_undo.h"

namespace files {

void UndoHistory::push(UndoStep step) {
    steps_.push_back(std::move(step));
    while (steps_.size() > kSteps) steps_.pop_front();
}

std::optional<UndoStep> UndoHistory::take() {
    if (steps_.empty()) return std::nullopt;
    UndoStep step = std::move(steps_.back());
    steps_.pop_back();
    return step;
}

}  // namespace files
