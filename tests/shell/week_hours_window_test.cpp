// "Week hours" in the whole program on the demo data set: the window over the view with the
// week of both demo locations, and P printing it on the business's output device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/demo_data.h"
#include "shell/program_harness.h"
#include "terminal/keys.h"

namespace {

using namespace shell_test;
namespace key = kit::key;

TEST(WeekHoursWindow, ShowsBothLocationsAndPrintsOnTheOutputDevice) {
    TempDirectory dir;
    ASSERT_EQ(shell::makeDemoData(dir.path().string()), "");
    const std::filesystem::path printed = dir / "printed.txt";
    setenv("TERVA_PRN", printed.c_str(), 1);
    struct Unset {
        ~Unset() { unsetenv("TERVA_PRN"); }
    } unset;
    ProgramRun run;
    shell::ProgramArgs args;
    args.location = "STORE";
    run.start(args);
    ASSERT_TRUE(run.waitFor("Alt-F1 for help index")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('c'), "Week hours")) << run.dump();
    ASSERT_TRUE(typeUntil(run, kit::charKey('w'), "Hours of the week of 12/28/26 at 2 locations")) << run.dump();
    // Available 15 hours a day but on Sunday (closed) and Friday (New Year's Day, a holiday).
    EXPECT_TRUE(run.screen().frameContains("108 Max C. No 12:00  12:00  12:00  12:00      -  12:00      -   60:00   75:00"))
        << run.dump();
    EXPECT_TRUE(run.screen().frameContains("P: print")) << run.dump();
    EXPECT_EQ(run.row(25).find_first_not_of(' '), std::string::npos) << run.dump();

    // F1 explains the window (the menu's help, which describes it); Esc goes back to it.
    ASSERT_TRUE(typeUntil(run, key::F(1), "Change view menu", 1)) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(key::Esc);
    ASSERT_TRUE(run.idle());
    EXPECT_FALSE(run.screen().frameContains("Change view menu")) << run.dump();
    EXPECT_TRUE(run.screen().frameContains("P: print")) << run.dump();

    ASSERT_TRUE(typeUntil(run, kit::charKey('p'), "Printing has completed")) << run.dump();
    ASSERT_TRUE(typeUntil(run, key::Esc, "Alt-F1 for help index")) << run.dump();
    EXPECT_FALSE(run.screen().frameContains("Hours of the week")) << run.dump();
    quitWithoutSaving(run);
    EXPECT_EQ(run.finish().exitCode, 0);

    std::ifstream in(printed);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Hours of the week of 12/28/26 at 2 locations"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Week totals of the 12 available: fewest 40:00, most 60:00, mean 42:05"), std::string::npos)
        << text.str();
}

}  // namespace
