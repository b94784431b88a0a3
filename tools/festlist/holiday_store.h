// TERVA.HOL on disk for the holiday program. Reading shares the file with everyone; a change
// holds it with every other open denied (so a second copy of this program waits, and the
// planning program's readers are kept out), reads it again, applies the change to what it
// read, and puts a finished copy in its place in one step: a crash leaves the old file or the
// new one, never a half-written one. Every file operation goes through the retry loop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "holiday_book.h"

namespace festlist {

inline constexpr const char* kHolidayFileName = "TERVA.HOL";

struct HolidayFileState {
    std::vector<HolidayKey> keys;  // in file order
    bool missing = false;          // no TERVA.HOL yet: no holidays
    std::string problem;           // the file is damaged (see checkHolidayFile); it is not changed
};

// Reads the file (read only, others unrestricted). A file another copy holds while it writes is
// waited for briefly and then offered to the "Network has locked file" window.
HolidayFileState readHolidayFile(const std::string& path);

enum class ChangeOutcome { Written, Unchanged, Damaged, ReadOnlyDirectory, ReadOnlyFile };
struct ChangeResult {
    ChangeOutcome outcome = ChangeOutcome::Unchanged;
    HolidayFileState state;  // the file as it is afterwards
};

// Applies change to the keys as the file holds them now and writes the result, unless the
// result is the same, the file is damaged, or the directory or the file is read-only (no write
// permission at all; honoured also for root, as the planning program honours ReadOnly files).
using KeyChange = std::function<std::vector<HolidayKey>(std::vector<HolidayKey>)>;
ChangeResult changeHolidayFile(const std::string& path, const KeyChange& change);

}  // namespace festlist
