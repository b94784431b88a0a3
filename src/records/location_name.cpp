/*
 * Builds the paths of location files and their backups, and derives the name of a neighbouring
 * week from the digit that ends a file's name. Switching weeks yields either a bare name or a
 * refusal, whose message is looked up separately.
 */
#include "records/location_name.h"

#include <algorithm>

#include "base/text.h"
#include "platform/directory.h"

namespace records {

namespace {

constexpr std::size_t kLongestSwitchableName = 7;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::string completeLocationName(std::string_view name, const std::string& startupDirectory) {
    std::string typed(name);
    // Must come before the search for '/', or a name typed with '\' would be looked up in the
    // start-up directory.
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const std::string withExtension = kit::forceExtension(typed, "LOC");
    if (typed.find('/') != std::string::npos) {
        const std::string directory = kit::fileDirectory(withExtension);
        // Only the file name is put in upper case; the directory keeps its letters.
        return platform::findFileAnyCase(directory, kit::upperCase(kit::fileName(withExtension)));
    }
    return platform::findFileAnyCase(startupDirectory, kit::upperCase(withExtension));
}

std::string backupPathOf(const std::string& locationPath) {
    return platform::findFileAnyCase(kit::fileDirectory(locationPath), kit::fileBaseName(locationPath) + ".BAK");
}

int weekNumberOf(std::string_view locationPath) {
    const std::string name = kit::fileBaseName(locationPath);
    if (name.empty() || !isDigit(name.back())) return -1;
    return name.back() - '0';
}

WeekSwitchTarget weekSwitchTarget(std::string_view locationPath, bool nextWeek) {
    const std::string name = kit::fileBaseName(locationPath);
    const int current = weekNumberOf(locationPath);
    const int wanted = nextWeek ? current + 1 : current - 1;
    WeekSwitchTarget target;
    // Seven characters leave room for one digit within eight. The test comes first and covers both
    // directions, even where the name would not grow.
    if (name.size() > kLongestSwitchableName) {
        target.refusal = WeekSwitchRefusal::NameTooLong;
    } else if (wanted == 10) {
        target.refusal = WeekSwitchRefusal::NoMoreWeeks;
    } else if (wanted == -2) {
        target.refusal = WeekSwitchRefusal::FirstWeek;
    } else if (wanted == -1) {
        // Reached only when going back from digit 0: STORE0 becomes STORE.
        target.name = name.substr(0, name.size() - 1);
    } else if (current == -1) {
        // No digit yet, and going back was refused above, so wanted is 0 here: STORE becomes
        // STORE0.
        target.name = name + static_cast<char>('0' + wanted);
    } else {
        // The digit is replaced: STORE3 becomes STORE4 or STORE2.
        target.name = name.substr(0, name.size() - 1) + static_cast<char>('0' + wanted);
    }
    return target;
}

std::string_view refusalMessage(WeekSwitchRefusal refusal) {
    switch (refusal) {
        case WeekSwitchRefusal::NameTooLong: return "Filename too long...........Press <Esc>";
        case WeekSwitchRefusal::NoMoreWeeks: return "Cannot add any more weeks.....Press <Esc>";
        case WeekSwitchRefusal::FirstWeek: return "This is the first week........Press <Esc>";
        case WeekSwitchRefusal::None: break;
    }
    return {};
}

}  // namespace records
