// The whole program started on the demo data set's STORE location, at the main menu: the
// set-up the command tests of the schedule view share.
#pragma once
#include <gtest/gtest.h>

#include "cli/demo_data.h"
#include "shell/program_harness.h"
#include "terminal/keys.h"

namespace shell_test {

class DemoProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
        demoMade();
        shell::ProgramArgs args;
        args.location = "STORE";
        run.start(args);
        ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    }
    // Between making the demo and starting the program: what the test keeps of the files.
    virtual void demoMade() {}

    // A key once the program waits for one with nothing typed ahead.
    void press(kit::KeyWord k) {
        ASSERT_TRUE(run.idle());
        run.type(k);
    }
    // The Options menu opened; after a command of its own the bar stands on Options, and Down
    // opens it.
    void openOptions() {
        const bool onOptions = run.screen().frameContains("Verify/print/automate/import/delete and more.");
        ASSERT_TRUE(typeUntil(run, onOptions ? kit::key::Down : kit::charKey('O'), "Verify schedule")) << run.dump();
    }

    TempDirectory dir;
    ProgramRun run;
};

}  // namespace shell_test
