// The steps Undo in the schedule view takes back: the loaded location as it was before a
// command or a cell change, and for a copy of the week the week files it wrote with what they
// held before. The history lives with the loaded location and ends with it: a save or a load
// empties it.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "records/location_record.h"

namespace files {

// A week file a step wrote: what it held before (nothing: the step made it) and what the step
// put there, so that Undo puts back only a file nobody changed since.
struct WrittenWeekFile {
    std::string path;
    std::optional<records::LocationBytes> before;
    records::LocationBytes written{};
};

struct UndoStep {
    std::string what;                     // "Clear schedule", "Cell change" ...
    records::LocationRecord before;       // the loaded location before the step
    std::vector<WrittenWeekFile> files;   // the week files the step wrote
};

class UndoHistory {
public:
    // The last few steps are kept; the oldest goes first.
    static constexpr std::size_t kSteps = 20;

    void push(UndoStep step);
    // The newest step, taken off the history; nothing when it is empty.
    std::optional<UndoStep> take();
    void clear() { steps_.clear(); }
    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }

private:
    std::deque<UndoStep> steps_;
};

}  // namespace files
