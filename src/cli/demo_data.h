// A demo data directory for trying the program out: a business file, a dozen employees with
// availability and days off, two locations with jobs and a filled schedule, and a few holidays.
#pragma once
#include <string>

namespace shell {

// Writes the demo files into directory (created when missing). A directory that already holds
// data or location files is refused, and nothing in it is changed. Answers an empty text on
// success, else what went wrong.
std::string makeDemoData(const std::string& directory);

}  // namespace shell
