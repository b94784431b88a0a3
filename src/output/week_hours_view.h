// "Week hours" (Change view menu): the week's hours per employee across the loaded location
// and the other locations of its week, in a window over the view; P prints it on the
// business's output device like the other lists.
#pragma once
#include <string>
#include <vector>

namespace output {

// The title and the table's lines for the loaded location's week as the window and the print
// show them (CP437).
std::vector<std::string> loadedWeekHoursLines();

void weekHoursCommand();

}  // namespace output
