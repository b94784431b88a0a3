/*
 * Lays out a location's week as lines of text. schedulePage walks the schedule lines in order,
 * skips those without a job, and turns each of the others into a block that keeps its journal
 * record beside its text; allLines then joins heading, blocks and closing in print order. The grid
 * only lines up if the rules, the first column and the time cells agree on their widths, so a
 * change to one needs the others checked. Nothing is kept between calls.
 */
#include "rules/schedule_page.h"

#include "base/text.h"
#include "timeutil/dates.h"
#include "timeutil/times.h"

namespace output {

namespace {
constexpr char kVertical = static_cast<char>(179);
constexpr char kHorizontal = static_cast<char>(196);
// Equals the job's indent of 4 plus its description of 25; all three change together.
constexpr int kFirstColumnWidth = 29;

// A normal column holds a time of 6 characters and a blank; a wide one holds start, " - " and end,
// 6 + 3 + 6 = 15.
int dayColumnWidth(bool wide) { return wide ? 15 : 7; }

std::string dateText(timeutil::DateNumber date, const std::string& picture) {
    return kit::fitRight(timeutil::dateToString(date, picture), 8);
}
}  // namespace

PageSettings pageSettingsOf(const records::BusinessRecord& business, std::string datePicture) {
    PageSettings settings;
    settings.wide = business.widePrint != 0;
    settings.businessName = business.businessName;
    settings.datePicture = std::move(datePicture);
    settings.timeDisplayMode = business.timeDisplayMode;
    return settings;
}

// A junction stands before each day column, so the first one also closes the name column. The
// length is 1 + 29 + 7 * (1 + 7) + 1 = 87 characters, or 143 when wide.
std::string ruleLine(Rule rule, bool wide) {
    static constexpr unsigned char kLeft[] = {218, 195, 192};
    static constexpr unsigned char kBetween[] = {194, 197, 193};
    static constexpr unsigned char kRight[] = {191, 180, 217};
    // The enum's value indexes the three tables, so they must keep the order Top, Between, Bottom.
    const auto kind = static_cast<std::size_t>(rule);
    std::string line(1, static_cast<char>(kLeft[kind]));
    line.append(kFirstColumnWidth, kHorizontal);
    for (int day = 1; day <= records::kDaysPerWeek; ++day) {
        line += static_cast<char>(kBetween[kind]);
        line.append(static_cast<std::size_t>(dayColumnWidth(wide)), kHorizontal);
    }
    line += static_cast<char>(kRight[kind]);
    return line;
}

std::vector<std::string> SchedulePage::allLines() const {
    std::vector<std::string> lines = heading;
    for (const JobBlock& job : jobs) lines.insert(lines.end(), job.lines.begin(), job.lines.end());
    lines.insert(lines.end(), closing.begin(), closing.end());
    return lines;
}

SchedulePage schedulePage(const records::LocationRecord& location, const PageSettings& settings,
                          const EmployeeNameLookup& nameOf) {
    const bool wide = settings.wide;
    const int w = wide ? 1 : 0;
    SchedulePage page;
    const timeutil::DateNumber start = location.weekStartDate;
    // Wide day columns are 8 characters wider each, and 7 * 8 = 56 is what the business name's
    // room gains. The start date counts as day one, so the last day is 6 later.
    page.heading.push_back("From: " + dateText(start, settings.datePicture) +
                           kit::centre(settings.businessName, static_cast<std::size_t>(56 * w + 59)) + "To: " +
                           dateText(timeutil::addDays(start, 6), settings.datePicture));
    page.heading.emplace_back();
    page.heading.push_back(kit::centre(location.locationName, static_cast<std::size_t>(52 * w + 90)));
    page.heading.emplace_back();
    page.heading.emplace_back(wide ? kWideHeadings : kNormalHeadings);

    auto shown = [&](const std::string& time) { return timeutil::displayTime(time, settings.timeDisplayMode); };
    const std::string vertical(1, kVertical);
    for (int number = 1; number <= records::kScheduleLineCount; ++number) {
        const records::ScheduleLine& line = location.line(number);
        if (line.jobNumber == records::kNoJob) continue;
        SchedulePage::JobBlock block;
        // Taken with the same line number as the text, so that record and printed block belong
        // together.
        block.journal = records::journalRecordOf(location, number);
        // An empty nameOf is allowed and reads like a code that nobody has.
        std::optional<std::string> found = nameOf ? nameOf(line.employeeCode) : std::nullopt;
        const std::string name = kit::padRight(found ? *found : std::string(kNoEmployeeDesignated), kFirstColumnWidth);
        const std::string job = "    " + kit::padRight(location.jobOf(line).description, 25);
        block.lines[0] = ruleLine(number == 1 ? Rule::Top : Rule::Between, wide);
        // Normal pages put the job above the employee and each day's start above its end. Wide
        // pages put the employee first and both times on the upper line, which leaves the lower
        // line's day columns blank.
        std::string first = vertical + (wide ? name : job) + vertical;
        std::string second = vertical + (wide ? job : name) + vertical;
        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            if (wide) {
                first += shown(line.start(day)) + " - " + shown(line.end(day)) + vertical;
                second += std::string(15, ' ') + vertical;
            } else {
                first += shown(line.start(day)) + " " + vertical;
                second += shown(line.end(day)) + " " + vertical;
            }
        }
        block.lines[1] = std::move(first);
        block.lines[2] = std::move(second);
        page.jobs.push_back(std::move(block));
    }
    // Added even when no line has a job; the page is then only headings and closing.
    page.closing = {ruleLine(Rule::Bottom, wide), "", "\f"};
    return page;
}

}  // namespace output
