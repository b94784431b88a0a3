// The program's actions as a view or editor test gives them: each call is only counted.
#pragma once
#include "ui/view_screen.h"

namespace test_support {

struct IdleProgramActions : ui::ProgramActions {
    int commandShells = 0;
    int titleWindows = 0;
    int employeeListPrints = 0;

    void commandShell() override { ++commandShells; }
    void titleWindow() override { ++titleWindows; }
    void printEmployeeList() override { ++employeeListPrints; }
};

}  // namespace test_support
