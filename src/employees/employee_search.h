// Finding employees: the search over the key file, the "Employees found by search" window with
// its picker, and the "Search for employee" dialogue that leads to them.
//
// The pieces stack up so that every caller takes the level it needs:
//   keyMatches / findMatches   which keys a search finds (plain functions over key records,
//                              no screen, no file);
//   search                     runs them over TERVA.KEY and lists each match in the window
//                              (showFoundRow), keeping the matches' key positions in the
//                              found list;
//   pickFound                  lets the user choose one of the rows listed;
//   searchForEmployee          the whole dialogue: asks the criteria, searches, picks and reads
//                              the chosen key. What is then done with it (editing, deleting,
//                              taking it into a schedule line) is the caller's.
//   pickEmployeeByName         what a schedule cell does with a typed name: search on the
//                              pattern alone, pick, read the key and the employee.
//
// Sharing modes: the key file is read with 32 (read only, deny write) while searching and
// reading the chosen key, TERVA.EMP with 32 for each listed row; the picked employee of
// pickEmployeeByName is read with 64 (read only, deny none). Every file operation goes through
// the retry handling.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/employee_record.h"

namespace employees {

// Why the dialogue is run. Edit and Delete list deleted employees as well ("Deleted....."),
// ChooseOnly never does.
enum class SearchPurpose : uint8_t { ChooseOnly = 0, Edit = 9, Delete = 10 };

struct SearchCriteria {
    std::string namePattern;   // upper case, at most 30 characters; empty: not given
    int16_t code = 0;          // 0: not given
    int16_t preference = -1;   // -1: not given
    bool includeDeleted = false;
};

// The criteria are not combined: the last one given decides (the pattern, then the code, then
// the preference). The pattern matches anywhere in the upper-cased key name. A key marked
// deleted never matches unless includeDeleted is set; since a deleted key holds -code - 2, a
// search by code never finds one anyway.
bool keyMatches(const records::KeyRecord& key, const SearchCriteria& criteria);

// H - 10 matches at most (15 on a 25-row screen): what the found window has rows for.
int matchLimit(int screenRows);

// The matches among keys (in their order), as indexes into keys; at most limit of them.
// tooMany is set when a further key would have matched.
struct Matches {
    std::vector<int32_t> positions;
    bool tooMany = false;
};
Matches findMatches(std::span<const records::KeyRecord> keys, const SearchCriteria& criteria, std::size_t limit);

// The key positions of the last search's matches, in key-file order; match i (from 1) is
// entry i - 1. Lives from a search until its result has been used.
std::vector<int32_t>& foundList();

// Scans TERVA.KEY from the first key, writing each match as a row of the found window and
// appending its position to the found list (emptied first). Past the match limit it shows
// "    Too many matches......Press <Esc>" and stops, keeping the matches it has. Answers the
// number of matches; with none the window has not been opened.
int search(const SearchCriteria& criteria);

// Row matchNumber (from 1) of the "Employees found by search" window: the employee at
// recordNumber of TERVA.EMP with its name, address, phone, and code, preference and days off
// (or "Deleted....." for a deleted key). Opens the window with its heading first when it is
// not on the screen.
void showFoundRow(int32_t recordNumber, int matchNumber, bool deleted);

// Lets the user choose one of the count rows listed: Up, Down, Home, End move the bar, Enter
// chooses, Esc gives up. Answers the row's number 1 to count, or kPickEscaped. The found window
// is closed afterwards.
constexpr int kPickEscaped = 255;
int pickFound(int count);

// The chosen key of the dialogue and where it stands in TERVA.KEY.
struct ChosenKey {
    records::KeyRecord key;
    int32_t position = 0;
};

// The "Search for employee" dialogue: the name, code and preference asked in the form window,
// the search (deleted employees included for Edit and Delete), the pick, and the chosen key read
// from the key file. Nothing when the user left with Esc, gave no criterion, nothing matched
// ("  Employee not found....Press <Esc>") or left the pick with Esc. The form window is closed
// and the found list emptied before it returns.
std::optional<ChosenKey> searchForEmployee(SearchPurpose purpose);

// A schedule cell's name pattern (upper-cased here), deleted employees excluded: no match shows
// "  Employee not found....Press <Esc>". The picked match's key and employee record are read
// into employee. Answers whether one was picked.
enum class NamePick : uint8_t { Picked, NotFound, Escaped };
NamePick pickEmployeeByName(std::string_view pattern, records::EmployeeRecord& employee);

}  // namespace employees
