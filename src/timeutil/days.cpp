/*
 * Translates between day numbers, letters and names by position in a fixed list, so testing a day
 * set comes down to searching it for the day's letter.
 */
#include "timeutil/days.h"

namespace timeutil {

char dayLetter(int day) {
    return day >= 1 && day <= 7 ? kDayLetters[static_cast<std::size_t>(day - 1)] : ' ';
}

std::string_view dayName(int day) {
    static constexpr std::string_view kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return day >= 1 && day <= 7 ? kNames[day - 1] : std::string_view();
}

int dayOfLetter(char letter) {
    // The search leaves out position 8, so a blank gives 0 as unknown letters do; 'R' is found at
    // index 3 and gives 4.
    std::size_t position = kDayLetters.substr(0, 7).find(letter);
    return position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
}

bool dayInSet(int day, std::string_view daySet) {
    return day >= 1 && day <= 7 && daySet.find(dayLetter(day)) != std::string_view::npos;
}

bool isValidDaySet(std::string_view daySet) {
    for (char c : daySet) {
        if (kDayLetters.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace timeutil
