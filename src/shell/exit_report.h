// The texts the exit handler writes once the screen is restored, and the crash file.
//
// Everything here works on fixed buffers without allocating, so that the fatal-signal path can
// use the same code as an ordinary ending and both write the same words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace shell {

// Exit codes of the program's own endings.
namespace exit_code {
constexpr int Normal = 0;
constexpr int MacroSupport = 1;
constexpr int PackShortEmployeeFile = 29;
constexpr int LockedFileGivenUp = 32;
constexpr int OutOfMemory = 164;
constexpr int EmployeeFileVersion = 166;
constexpr int UncaughtException = 217;
constexpr int StartedFromOwnShell = 254;
constexpr int NoBusinessFile = 255;
constexpr int BusinessFileVersion = 467;
// A fatal signal ends with 128 + its number, as a shell would report it.
constexpr int forSignal(int signalNumber) { return 128 + signalNumber; }
}  // namespace exit_code

inline constexpr const char* kOwnShellMessage = "Already running a copy of Tervalonplan.......Type EXIT to return to it";
inline constexpr const char* kNoBusinessFileMessage = "Cannot find business file....Abnormal abort";
inline constexpr const char* kCrashFileName = "TERVA.CRS";

// Where the report is built: large enough for the longest report, a long path included.
struct ReportBuffer {
    char text[1536];
    size_t length = 0;
    void append(const char* s);
    void appendDecimal(long value);
    void appendAddress(uint32_t address);  // "HHHH:LLLL", upper-case hexadecimal
    std::string str() const { return std::string(text, length); }
};

// Codes that write only their own message (or nothing) rather than a crash report.
bool writesCrashReport(int code);

// The report's first two lines, or the message of 254/255; nothing for 0.
void buildReportHead(ReportBuffer& out, int code, uint32_t address);
// What became of the crash file.
enum class CrashSave : uint8_t {
    Saved,                 // TERVA.CRS in the current directory
    SavedInDataDirectory,  // the current directory took none: TERVA.CRS in the data directory
    NothingToSave,         // no location was loaded: an earlier TERVA.CRS stays as it was
    Failed,
};

// The lines about TERVA.CRS, after the attempt to save it.
void buildReportTail(ReportBuffer& out, CrashSave outcome);

// The directory (ending in '/') that takes the crash file when the current one cannot: the
// data directory, set at start-up. Kept in a fixed buffer for the signal handler.
void setCrashFallbackDirectory(const std::string& directory);

// Saves the record as the only record of TERVA.CRS in the current directory, else in the
// fallback directory. An empty record is no location: nothing is written. The record goes to
// a new file first, which then replaces TERVA.CRS by name, so an earlier crash file is only
// ever replaced whole by real content, and a symbolic link named TERVA.CRS is replaced, never
// followed. Uses open/write/rename/close only, so a signal handler may call it.
CrashSave writeCrashFile(std::span<const uint8_t> locationRecord);

}  // namespace shell
