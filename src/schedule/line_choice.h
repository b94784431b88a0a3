// "Who can work this line": the grid's window listing every employee for the cursor's line,
// those who can work it first, each with the first reason why not. The list itself comes from
// a layer above (it runs the verification's tests); the grid takes it as an interface when the
// schedule view is made, and shows, picks and fills in here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace schedule {

struct LineChoice {
    int16_t code = 0;
    std::string text;  // one row of the window (CP437): code, name, hours booked, reason
    bool able = false;
};

struct LineChoices {
    std::vector<LineChoice> rows;
    std::string problem;  // a message box text when the list could not be made; empty otherwise
};

class LineChooser {
public:
    virtual ~LineChooser() = default;
    // The list for line 1..60 of the loaded location as it is in memory; day 1..7 for that day
    // only, 0 for every day the line has times on.
    virtual LineChoices choicesFor(int line, int day) = 0;
};

// The window over the view for the cursor's line (the day of a time field, else every day).
// Enter puts the chosen employee on the line as typing the code would; Esc leaves it as it was.
// Answers the code put on the line, or -1 when none was.
int chooseForLine(LineChooser& chooser, int line, int day);

}  // namespace schedule
