// A fixture for the ui services on the headless back-end: a 25-row screen with the dialog
// windows made, the kit's and the ui's state made fresh for the test, an ender that throws
// instead of ending the test program, and a hot key that takes a snapshot of the screen while
// a dialog waits for its key.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "terminal/display_options.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/window.h"
#include "ui/colour_roles.h"
#include "ui/entry_fields.h"
#include "ui/file_error_handler.h"
#include "ui/program_end.h"
#include "ui/run_state.h"
#include "ui/screen_setup.h"
#include "ui/state.h"
#include "ui/window_move.h"
#include "support/kit_setup.h"

namespace uitest {

// What the code under test throws to end the program (its code is the exit code).
using ProgramEnded = ui::ProgramEnd;

// Typed where a test wants to look at the screen; never returned to the code under test.
constexpr kit::KeyWord kSnapshot = kit::key::F11;

class UiFixture : public ::testing::Test {
protected:
    test_support::FreshKit freshKit;
    ui::RunStateScope uiState;
    kit::HeadlessBackend backend{25};
    std::vector<kit::Screen> snapshots;
    std::vector<uint16_t> snapshotTopics;
    std::function<void()> onSnapshot;  // runs after a snapshot is taken

    void SetUp() override {
        test_support::setUpKit(backend);
        kit::keyboard().setHotKey(kSnapshot, [this] {
            snapshots.push_back(kit::screen());
            snapshotTopics.push_back(ui::currentHelpTopic());
            if (onSnapshot) onSnapshot();
        });
        ui::setUpScreen(ui::WindowPositions{});
    }

    void TearDown() override {
        test_support::tearDownKit();
    }

    static void eraseAllWindows() { test_support::eraseAllWindows(); }

    void type(std::initializer_list<kit::KeyWord> keys) { backend.type(keys); }

    // Whether any row of a screen holds text.
    static bool contains(const kit::Screen& screen, const std::string& text) {
        for (int row = 1; row <= screen.rows(); ++row)
            if (screen.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }

    const kit::Screen& lastSnapshot() const { return snapshots.back(); }
};

}  // namespace uitest
