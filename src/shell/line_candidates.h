// The schedule view's "Who can work this line" list for the loaded location as it is in
// memory: the employee file, the holidays and the other locations of its week read as the
// verification reads them, then the planning rules.
#pragma once
#include <memory>

#include "schedule/line_choice.h"

namespace shell {

std::shared_ptr<schedule::LineChooser> makeLineCandidates();

}  // namespace shell
