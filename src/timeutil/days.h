// Weekdays as the program names them: day numbers 1 (Monday) to 7 (Sunday), their letters, and
// day sets - short texts of day letters such as an employee's days off ("SU") or the business's
// closed days. Letters are upper case and compared exactly; a blank in a set stands for no day.
#pragma once
#include <string_view>

namespace timeutil {

// Position n (1-based) holds the letter of day number n; position 8 is a blank.
constexpr std::string_view kDayLetters = "MTWRFSU ";

// The letter of day 1 to 7; a blank for any other number.
char dayLetter(int day);
// The English name of day 1 to 7 ("Monday"); "" for any other number.
std::string_view dayName(int day);
// The day number of a letter, 1 to 7; 0 for the blank and every other character.
int dayOfLetter(char letter);
// Whether day 1 to 7 is in the set.
bool dayInSet(int day, std::string_view daySet);
// Whether every character of the text is a day letter or a blank (an empty text is valid).
bool isValidDaySet(std::string_view daySet);

}  // namespace timeutil
