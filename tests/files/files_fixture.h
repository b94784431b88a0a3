// A fixture for the data files on the headless back-end: a temporary directory that is the
// current, start-up and data directory, a 25-row screen with the dialog windows made, every
// program-wide object of the files and ui layers at its start-up values, an ender that throws
// instead of ending the test program, and a hot key that takes a snapshot of the screen while
// a dialog waits for its key.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "files/run_state.h"
#include "files/store_fixture.h"
#include "platform/run_state.h"
#include "terminal/display_options.h"
#include "timeutil/dates.h"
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
#include "support/file_bytes.h"
#include "support/kit_setup.h"

namespace filestest {

// What the code under test throws to end the program (its code is the exit code).
using ProgramEnded = ui::ProgramEnd;

// Typed where a test wants to look at the screen; never returned to the code under test.
constexpr kit::KeyWord kSnapshot = kit::key::F11;

using storetest::asVector;
using storetest::makeReadOnly;
using test_support::readBytes;
using test_support::writeBytes;

class FilesFixture : public ::testing::Test {
protected:
    platform::RunStateScope platformState;
    test_support::FreshKit freshKit;
    ui::RunStateScope uiState;
    files::RunStateScope filesState;
    kit::HeadlessBackend backend{25};
    std::filesystem::path dir;
    std::filesystem::path previousDir;
    std::vector<kit::Screen> snapshots;
    ui::FileErrorWindow fileErrors;  // the program's answer to a failed file operation

    void SetUp() override {
        char pattern[] = "/tmp/terva-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(dir);

        unsetenv("NO_COLOR");  // the colour tests expect colours
        test_support::setUpKit(backend);
        backend.setIdleLimitMs(2000);
        timeutil::setNowSource([] { return timeutil::LocalDateTime{{2026, 12, 22}, 10, 0, 0}; });
        files::directories() = {dir.string() + "/", dir.string() + "/"};
        ui::session().abortAvailable = true;
        kit::keyboard().setHotKey(kSnapshot, [this] { snapshots.push_back(kit::screen()); });
        files::business().datePicture = "mm/dd/yy";
        files::business().versionTag = {'2', '0', '0'};
        ui::setUpScreen(ui::WindowPositions{});
    }

    void TearDown() override {
        timeutil::setNowSource(nullptr);
        test_support::tearDownKit();
        std::filesystem::current_path(previousDir);
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    static void eraseAllWindows() { test_support::eraseAllWindows(); }

    void type(std::initializer_list<kit::KeyWord> keys) { backend.type(keys); }
    void typeText(std::string_view text) { backend.typeText(text); }

    std::filesystem::path file(const std::string& name) const { return dir / name; }

    // Whether any row of a screen holds text.
    static bool contains(const kit::Screen& screen, const std::string& text) {
        for (int row = 1; row <= screen.rows(); ++row)
            if (screen.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }
    bool anySnapshotContains(const std::string& text) const {
        for (const kit::Screen& s : snapshots)
            if (contains(s, text)) return true;
        return false;
    }
};

}  // namespace filestest
