// Commands 15 and 16: printing the loaded location's week, or every location whose week starts
// within seven days of a date, on the output device, each printed job line journaled.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/employee_index.h"
#include "checking/error_review.h"
#include "records/location_record.h"

namespace output {

struct LocationFileEntry {
    std::string path;
    int64_t size = 0;
};

// What printing takes from verification and the employee sort, given to it by the caller.
class PrintSteps {
public:
    virtual ~PrintSteps() = default;
    virtual bool verify() = 0;  // true: printing may go on
    virtual void review() = 0;  // after a refusing verification
    // False: the sort failed.
    virtual bool sortLines(records::LocationRecord& location, checking::EmployeeIndex& employees) = 0;
    virtual std::vector<LocationFileEntry> weekLocationFiles() = 0;  // in directory order
};

// The program's steps: the verification command's check, its review on the screen given, the
// schedule sort in the business record's default order, and the other location files of the
// week as verification finds them. A test overrides what it replaces.
class VerifiedPrintSteps : public PrintSteps {
public:
    explicit VerifiedPrintSteps(checking::ReviewScreen& review) : review_(review) {}
    bool verify() override;
    void review() override;
    bool sortLines(records::LocationRecord& location, checking::EmployeeIndex& employees) override;
    std::vector<LocationFileEntry> weekLocationFiles() override;

private:
    checking::ReviewScreen& review_;
};

// The location files mode A looks at in the program: the other location files of the week
// (checking::otherLocationFiles), each with its size.
std::vector<LocationFileEntry> otherLocationFilesOfWeek();

// Runs the dialogue and the print; false when the verification refused printing.
bool printSchedule(bool verify, PrintSteps& steps);
// The command: printSchedule, and the review when the verification refused.
void printScheduleCommand(bool verify, PrintSteps& steps);

}  // namespace output
