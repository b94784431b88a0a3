// "Optimise schedule" on the Options menu: asks to go ahead, runs the optimiser over the loaded
// location with the other locations of its week kept as they are, shows its progress (Esc
// stops with the best schedule so far), then its report; Y puts the new lines in the schedule
// and saves the location, N leaves the week as it was. True when the lines were replaced: the
// caller shows the new schedule.
#pragma once

namespace output {

bool optimiseScheduleCommand();

}  // namespace output
