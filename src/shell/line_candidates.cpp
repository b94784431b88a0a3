/*
 * Builds the list of who can work a schedule line: it gathers the business record, the location in
 * memory and the week's data into a planning week, and turns each candidate the planning rules
 * return into a row.
 */
#include "shell/line_candidates.h"

#include "checking/loaded_week.h"
#include "files/business_file.h"
#include "files/location_file.h"
#include "planning/candidate_rules.h"

namespace shell {

namespace {

class LineCandidates : public schedule::LineChooser {
public:
    schedule::LineChoices choicesFor(int line, int day) override {
        // Made anew for each call, so no list rests on an earlier reading.
        checking::LoadedWeek read;
        const planning::PlanningWeek week{files::business(), files::location().record, read.loadedFileName(),
                                          read.others().ofTheWeek, read.lookup(), read.holiday()};
        schedule::LineChoices choices;
        for (const planning::Candidate& c : planning::lineCandidates(week, line, day, read.employees()))
            choices.rows.push_back({c.code, planning::candidateRow(c), c.able});
        return choices;
    }
};

}  // namespace

std::shared_ptr<schedule::LineChooser> makeLineCandidates() { return std::make_shared<LineCandidates>(); }

}  // namespace shell
