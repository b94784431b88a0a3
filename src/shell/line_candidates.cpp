#include "shell/line_candidates.h"

#include <unordered_set>
#include <vector>

#include "checking/employee_index.h"
#include "checking/verification.h"
#include "checking/week_verification.h"
#include "files/business_file.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "planning/candidate_rules.h"
#include "ui/state.h"

namespace shell {

namespace {

class LineCandidates : public schedule::LineChooser {
public:
    schedule::LineChoices choicesFor(int line, int day) override {
        const files::LoadedLocation& loaded = files::location();
        checking::EmployeeIndex index;
        index.load();
        struct HolidaysLoaded {
            HolidaysLoaded() { files::loadHolidays(); }
            ~HolidaysLoaded() { files::freeHolidays(); }
        } holidays;
        checking::WeekVerificationInputs inputs{files::business(),
                                                loaded.record,
                                                loaded.path,
                                                checking::loadedFileName(),
                                                ui::session().dataDirectory,
                                                [&](int16_t code) { return index.byCode(code); },
                                                [](int d, uint16_t week) { return files::isHoliday(d, week); },
                                                checking::readOtherLocation};
        checking::OtherLocations others;
        if (loaded.record.weekStartDate != 0) others = checking::otherLocationsOfWeek(inputs, loaded.record.weekStartDate);

        // Every employee once, in the key file's order.
        std::vector<records::EmployeeRecord> employees;
        std::unordered_set<int16_t> listed;
        for (const records::KeyRecord& key : index.keys()) {
            if (key.deleted || !listed.insert(key.code).second) continue;
            if (const records::EmployeeRecord* employee = index.byCode(key.code)) employees.push_back(*employee);
        }
        const planning::PlanningWeek week{inputs.business, loaded.record, inputs.loadedFileName, others.ofTheWeek,
                                          inputs.lookup, inputs.holiday};
        schedule::LineChoices choices;
        for (const planning::Candidate& c : planning::lineCandidates(week, line, day, employees))
            choices.rows.push_back({c.code, planning::candidateRow(c), c.able});
        return choices;
    }
};

}  // namespace

std::shared_ptr<schedule::LineChooser> makeLineCandidates() { return std::make_shared<LineCandidates>(); }

}  // namespace shell
