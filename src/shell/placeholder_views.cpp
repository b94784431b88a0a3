/*
 * Shows the loaded location as plain text tables and runs a key loop for each view. Both views
 * fetch the location through a callback at each draw, so they keep no pointer to it and show only
 * headings when there is none. The schedule goes straight on the screen inside the view area, the
 * jobs on a virtual page that the base class finds by number. Each loop stands between viewEnter
 * and viewLeave, with a help topic set while run lasts.
 */
#include "shell/placeholder_views.h"

#include <string>

#include "kit/keyboard.h"
#include "kit/screen.h"
#include "kit/text.h"
#include "kit/virtual_screen.h"
#include "ui/key_help.h"
#include "timeutil/times.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/macro_commands.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace shell {

namespace {
namespace key = kit::key;

// Without a location the name is empty. width must not be negative, since the cast to size_t would
// turn it into a huge number.
std::string locationNameLine(const records::LocationRecord* location, int width) {
    std::string name = location ? location->locationName : std::string();
    return kit::centre(name, static_cast<size_t>(width));
}

// Leaves the view on Esc, F10 or Alt-X; answers whether the key ended it.
bool endsView(kit::KeyWord k) {
    // The flag is in the shared session, so it outlasts the view; Esc and F10 leave it as it was.
    if (k == key::Alt('X')) ui::session().exitRequest = true;
    return k == key::Esc || k == key::F(10) || k == key::Alt('X');
}

class SchedulePlaceholder : public ui::ViewScreen {
public:
    explicit SchedulePlaceholder(PlaceholderData data) : data_(std::move(data)) {}

    void draw() override {
        kit::Screen& screen = kit::screen();
        ui::ViewArea area = ui::viewArea();
        screen.fill(area.top, area.left, area.bottom, area.right, kit::Cell{' ', ui::colour(ui::role::Text)});
        const records::LocationRecord* location = data_.location();
        int width = area.right - area.left + 1;
        screen.fastWrite(locationNameLine(location, width), area.top, area.left, ui::colour(ui::role::Prompt));
        // The rows below use the same column plan: 21 for the job and 8 for each of seven days, 77
        // in all, so Tue starts 29 columns in. Change both places together.
        std::string heading = kit::padRight("Job", 21);
        for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) heading += kit::padRight(day, 8);
        screen.fastWrite(kit::fitRight(heading, static_cast<size_t>(width)), area.top + 1, area.left, ui::colour(ui::role::MenuItem));
        if (!location) return;
        // timeDisplayMode may be left unset, and mode 0 is used then. location is called without
        // such a test, so it must be set.
        uint8_t mode = data_.timeDisplayMode ? data_.timeDisplayMode() : 0;
        int row = area.top + 2;
        // row moves on only when a line is written, so lines without a job leave no gap. Drawing
        // stops at the bottom of the area: with top 3 and bottom 24, rows 5 to 24 take at most 20
        // lines.
        for (int number = 1; number <= records::kScheduleLineCount && row <= area.bottom; ++number) {
            const records::ScheduleLine& line = location->line(number);
            if (line.jobNumber == records::kNoJob) continue;
            std::string text = kit::padRight(kit::fitRight(location->jobOf(line).description, 20), 21);
            for (int day = 1; day <= records::kDaysPerWeek; ++day)
                text += kit::padRight(kit::fitRight(timeutil::displayTime(line.start(day), mode), 6), 8);
            screen.fastWrite(kit::fitRight(text, static_cast<size_t>(width)), row++, area.left, ui::colour(ui::role::TimeCell));
        }
    }

    void run() override {
        ui::HelpTopicScope topic(ui::topic::ScheduleView);
        ui::viewEnter(0);
        for (;;) {
            kit::KeyWord k = ui::waitKeyWithHelp([](int variant) { ui::paintKeyHelp(ui::scheduleKeyHelp(), variant); });
            if (k == key::CtrlEnter) {
                ui::toggleMacroRecording();
                continue;
            }
            if (k == key::F(9)) {
                ui::runDosShell();
                continue;
            }
            if (endsView(k)) break;
            // The callback gets true for Alt-N, the next week, and false for Alt-P, and the view
            // ends right after it. With no callback set, both keys do nothing and the loop goes
            // on.
            if ((k == key::Alt('N') || k == key::Alt('P')) && data_.requestWeekSwitch) {
                data_.requestWeekSwitch(k == key::Alt('N'));
                break;
            }
        }
        ui::viewLeave();
    }

    int page() const override { return 0; }

private:
    PlaceholderData data_;
};

// The key loop for a view on a virtual page; a derived class supplies draw, which run calls before
// viewEnter. help_ is a reference, so the table must live at least as long as the view.
class PagePlaceholder : public ui::ViewScreen {
public:
    PagePlaceholder(PlaceholderData data, int page, const ui::KeyHelpTable& help, uint16_t helpTopic)
        : data_(std::move(data)), page_(page), help_(help), helpTopic_(helpTopic) {}

    void run() override {
        ui::HelpTopicScope topic(helpTopic_);
        draw();
        ui::viewEnter(page_);
        for (;;) {
            kit::KeyWord k = ui::waitKeyWithHelp([this](int variant) { ui::paintKeyHelp(help_, variant); });
            if (k == key::CtrlEnter) {
                ui::toggleMacroRecording();
                continue;
            }
            if (k == key::F(9)) {
                ui::runDosShell();
                continue;
            }
            if (endsView(k)) break;
            // Reached only by keys that nothing above has taken; the continue lines keep the
            // handled ones from beeping.
            ui::beep();
        }
        ui::viewLeave();
    }

    int page() const override { return page_; }

protected:
    kit::Screen* pageScreen() { return kit::virtualScreens().get(page_); }
    PlaceholderData data_;

private:
    int page_;
    const ui::KeyHelpTable& help_;
    uint16_t helpTopic_;
};

class JobPlaceholder : public PagePlaceholder {
public:
    explicit JobPlaceholder(PlaceholderData data) : PagePlaceholder(std::move(data), ui::kJobPage, ui::jobKeyHelp(), ui::topic::JobView) {}

    void draw() override {
        kit::Screen* page = pageScreen();
        if (!page) return;
        page->clear(ui::colour(ui::role::Text));
        const records::LocationRecord* location = data_.location();
        int width = page->cols() - 2;
        page->fastWrite(kit::padRight(location ? location->locationName : std::string(), static_cast<size_t>(width)), 1, 1,
                        ui::colour(ui::role::Prompt));
        page->fastWrite(kit::fitRight(" No  Job description        Level  Start   End", static_cast<size_t>(width)), 2, 1,
                        ui::colour(ui::role::MenuItem));
        if (!location) return;
        uint8_t mode = data_.timeDisplayMode ? data_.timeDisplayMode() : 0;
        // Name and heading take rows 1 and 2, so job n stands on row n + 2. A page of 25 rows
        // gives 22 here, which puts the last job on row 24.
        int rows = page->rows() - 3;
        for (int job = 1; job <= records::kJobCount && job <= rows; ++job) {
            const records::JobEntry& entry = location->jobs[static_cast<size_t>(job)];
            // The widths 3, 2, 21, 4, 3, 8 and 6 make 47 columns, laid out to stand under the
            // heading; a change to one needs the heading text changed as well.
            std::string text = kit::padLeft(std::to_string(job), 3) + "  " + kit::padRight(kit::fitRight(entry.description, 20), 21) +
                               kit::padLeft(std::to_string(entry.preferenceLevel), 4) + "   " +
                               kit::padRight(kit::fitRight(timeutil::displayTime(entry.startTime, mode), 6), 8) +
                               kit::fitRight(timeutil::displayTime(entry.endTime, mode), 6);
            page->fastWrite(kit::fitRight(text, static_cast<size_t>(width)), job + 2, 1, ui::colour(ui::role::Text));
        }
    }
};

}  // namespace

std::unique_ptr<ui::ViewScreen> makeScheduleViewPlaceholder(PlaceholderData data) {
    return std::make_unique<SchedulePlaceholder>(std::move(data));
}
std::unique_ptr<ui::ViewScreen> makeJobViewPlaceholder(PlaceholderData data) {
    return std::make_unique<JobPlaceholder>(std::move(data));
}

}  // namespace shell
