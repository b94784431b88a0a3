// A headless screen for the window, menu and pick-list tests: a patterned 25-row grid (so a
// restore that puts back the wrong cell shows), a clean window stack and default options.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/kit_setup.h"
#include "terminal/backend.h"
#include "terminal/display_options.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/window.h"

class WindowFixture : public ::testing::Test {
protected:
    test_support::FreshKit freshKit;
    kit::HeadlessBackend headless;

    void SetUp() override {
        test_support::setUpKit(headless);
        fillPattern();
    }

    void TearDown() override {
        test_support::tearDownKit();
        EXPECT_TRUE(checks.empty()) << "a screen check was never reached";
    }

    static void fillPattern() {
        kit::Screen& s = kit::screen();
        for (int r = 1; r <= s.rows(); ++r)
            for (int c = 1; c <= s.cols(); ++c)
                s.put(r, c, kit::Cell{static_cast<uint8_t>('A' + (r * 7 + c) % 26), static_cast<uint8_t>((r * 16 + c) % 256)});
    }

    static std::vector<kit::Cell> snapshot() { return kit::screen().cells(); }

    // Checks run in turn each time the program reads the key kCheck, which is a hot key: type
    // kCheck where the screen is to be looked at in the middle of a run.
    static constexpr kit::KeyWord kCheck = kit::key::F12;
    std::deque<std::function<void()>> checks;
    void onCheck(std::function<void()> check) {
        checks.push_back(std::move(check));
        kit::keyboard().setHotKey(kCheck, [this] {
            ASSERT_FALSE(checks.empty());
            auto next = std::move(checks.front());
            checks.pop_front();
            next();
        });
    }

    void type(const std::vector<kit::KeyWord>& keys) {
        for (kit::KeyWord k : keys) headless.type(k);
    }
};
