// The screen at start-up: the off-screen pages of the views, the "View screen" frame and the
// five dialog windows.
#pragma once
#include "ui/dialogs.h"

namespace ui {

// Off-screen pages (kit virtual screens), as wide as the screen and H - 2 rows high.
constexpr int kJobViewPage = 1;
constexpr int kEmployeeViewPage1 = 2;  // pages 2, 3, 4: the employee view's three layouts
constexpr int kOffScreenPages = 4;

// Clears the screen in the background of colour 1, makes the four pages, draws the view frame
// and makes the dialog windows from the position words. Any failure: the out-of-memory stop.
void setUpScreen(const WindowPositions& positions);

// The frame from column 1, row 4 to the last column, row H - 1, in colour 10, titled
// "View screen" in colour 5 (titleRole: another role for the title, e.g. 6 while a view is
// edited).
void drawViewFrame(int titleRole = 5);

}  // namespace ui
