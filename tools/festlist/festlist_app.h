// The holiday maintenance program's screens: the list of holidays with its keys, adding a day
// by typing it or from the common holidays, deleting one, and its own help. It runs on the
// kit's installed back-end (the terminal, or the headless one of the tests).
#pragma once
#include <string>

namespace festlist {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitCannotRun = 1;   // no business file, no terminal
constexpr int kExitUsage = 2;
constexpr int kExitFileError = 3;   // the user ended the program at a file error

// The data directory: TERVA (a '/' added), else the current directory.
std::string dataDirectory();

// Runs the program until the user quits; answers the exit status. The business file must be
// in the data directory (its colours, date picture and window positions are used).
int runFestlist();

std::string usageText(const std::string& programName);
std::string versionText();

}  // namespace festlist
