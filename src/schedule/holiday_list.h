// The holiday list as the screens load it: the store's load, with the program's message when
// TERVA.HOL could not be read (the list then stays empty and the work goes on without it).
#pragma once

namespace schedule {

// Loads the list unless it holds holidays; a locked file waits in the file error window.
void loadHolidays();

// The holiday list for one check, pass or new schedule: loaded at its start, freed however it
// ends.
class HolidaysLoaded {
public:
    HolidaysLoaded() { loadHolidays(); }
    ~HolidaysLoaded();
    HolidaysLoaded(const HolidaysLoaded&) = delete;
    HolidaysLoaded& operator=(const HolidaysLoaded&) = delete;
};

}  // namespace schedule
