// The views a location operation is given in the tests: each step a test may watch or
// answer (left empty: the step does nothing, and the picker chooses nothing).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "schedule/location_load.h"

namespace scheduletest {

struct TestLocationViews : schedule::LocationViews {
    std::function<void()> onDrawSchedule;
    std::function<void()> onResetScheduleCursor;
    std::function<void()> onResetJobView;
    std::function<void()> onDrawEmployeeFirstPage;
    std::function<std::optional<std::string>(const std::string& name)> onPickLocation;

    void drawSchedule() override { run(onDrawSchedule); }
    void resetScheduleCursor() override { run(onResetScheduleCursor); }
    void resetJobView() override { run(onResetJobView); }
    void drawEmployeeFirstPage() override { run(onDrawEmployeeFirstPage); }
    std::optional<std::string> pickLocation(const std::string& name) override {
        return onPickLocation ? onPickLocation(name) : std::nullopt;
    }

private:
    static void run(const std::function<void()>& step) {
        if (step) step();
    }
};

}  // namespace scheduletest
