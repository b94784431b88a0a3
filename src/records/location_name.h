// The names of location files: completing what a user or the command line gives into the path
// of a NAME.LOC, the backup NAME.BAK beside it, and the name of the next or previous week.
//
// A name with a directory is one that contains '/' (a typed '\' is read as '/'); its extension
// is forced to LOC and the directory is used as given. Any other name gets the extension LOC and
// the start-up directory in front. An existing file is found whatever its letter case; a new
// one gets the upper-case name (STORE.LOC).
#pragma once
#include <string>
#include <string_view>

namespace records {

std::string completeLocationName(std::string_view name, const std::string& startupDirectory);

// NAME.BAK in the directory of the location file (an existing one whatever its case).
std::string backupPathOf(const std::string& locationPath);

// The week digit: the last character of the name without directory and extension when it is
// 0 to 9; -1 for a first week (no digit).
int weekNumberOf(std::string_view locationPath);

enum class WeekSwitchRefusal : uint8_t {
    None,
    NameTooLong,   // "Filename too long...........Press <Esc>"
    NoMoreWeeks,   // "Cannot add any more weeks.....Press <Esc>"
    FirstWeek,     // "This is the first week........Press <Esc>"
};

struct WeekSwitchTarget {
    WeekSwitchRefusal refusal = WeekSwitchRefusal::None;
    std::string name;  // the bare name of the other week (no directory, no extension)
};

// The week after (nextWeek) or before the loaded location's. Names of 8 characters or more
// cannot switch; NAME is the first week, NAME0 the second ... NAME9 the eleventh.
WeekSwitchTarget weekSwitchTarget(std::string_view locationPath, bool nextWeek);

// The message of a refusal; empty for None.
std::string_view refusalMessage(WeekSwitchRefusal refusal);

}  // namespace records
