// How the personal data of an employee is shown: the date of birth, the social security number
// and the phone number are stored as typed and formatted only for display.
#pragma once
#include <string>
#include <string_view>

namespace timeutil {

// Six characters as typed, shown as "01/02/90"; six blanks (or nothing) give eight blanks.
std::string formatBirthDate(std::string_view typed);
// "123-45-6789"; empty when fewer than 9 characters were typed.
std::string formatSocialSecurity(std::string_view typed);
// "(123) 456-7890", missing digits shown as "0"; empty for an empty text.
std::string formatPhone(std::string_view typed);

}  // namespace timeutil
