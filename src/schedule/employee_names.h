// The full names a page of the grid shows, found as findEmployeeByCode finds them (the first
// key holding the code that is not deleted, then its employee record), but for all the page's
// codes in one pass over TERVA.KEY: a page costs two opens, not two per line.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace schedule {

// The full name of each code that a live key holds; codes no key holds are left out. A key
// whose record number lies past TERVA.EMP gives the name the key holds. Both files are read
// with sharing mode 32 through the retry handling.
std::map<int16_t, std::string> fullNamesOf(std::span<const int16_t> codes);

}  // namespace schedule
