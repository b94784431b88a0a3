// The colour roles 1 to 16 of the business record, by which every screen names its colours.
// Plain numbers, so that rules that say how a page looks need no screen.
#pragma once

namespace records {

// The colour roles by number, named after what they colour.
namespace role {
constexpr int Text = 1;           // window text, entry fields, un-highlighted rows, the view area
constexpr int Prompt = 2;         // prompts, status texts, the location name line, job descriptions
constexpr int Highlight = 3;      // the highlight bar of the current row in lists
constexpr int MenuFrame = 4;
constexpr int MenuItem = 5;       // also the day names over the grid and the view area's titles
constexpr int MenuSelected = 6;   // also the highlighted "View screen" title, the recording mark
constexpr int MenuLetter = 7;     // also the macro editor's text
constexpr int MenuHelp = 8;       // also the key-help explanations and "Press any key" lines
constexpr int Message = 9;        // message boxes, the error and critical-error windows
constexpr int Frame = 10;         // pop-up window frames
constexpr int Help2 = 11;         // the help window's second colour
constexpr int Help6 = 12;         // its sixth
constexpr int Help7 = 13;         // its seventh
constexpr int Help8 = 14;         // its eighth
constexpr int GridLine = 15;      // grid lines of the schedule view
constexpr int TimeCell = 16;      // time cells of the schedule view
constexpr int Count = 16;
}  // namespace role

}  // namespace records
