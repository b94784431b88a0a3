// The print state every print shares - the stop flag, the line-done flag and the opened output
// device - with the line writer and its printer error check.
#pragma once
#include <string_view>

#include "output/device.h"
#include "platform/record_file.h"

namespace output {

inline constexpr std::string_view kPrinterErrorMessage = "Printer error... Press <Esc> or <R>";
inline constexpr std::string_view kPrintCompletedMessage = "Printing has completed..... Press <Esc>";
// A command or spooler that took the lines but then failed (lp refusing the job).
inline constexpr std::string_view kPrintJobFailedMessage = "Print job was not accepted...Press <Esc>";
// Shown while a print command keeps the print waiting (it takes no more lines, or does not
// end), and the question Esc asks then.
inline constexpr std::string_view kPrintCommandBusyStatus = "  Print command busy....<Esc> stops it";
inline constexpr std::string_view kStopPrintCommandQuestion = "Stop the print command? (Y/N)";
// How long a command may keep a print waiting before the wait is shown.
inline constexpr int kShowCommandWaitMs = 1000;

struct PrintState {
    bool stop = false;      // the user gave up, or nothing (more) is to be printed
    bool lineDone = true;   // the last line went out without error
    OutputChannel channel;
};
PrintState& printState();

// Clears the stop flag and sets the line-done flag.
void beginPrint();

// Opens the business record's output device afresh. A destination that cannot be opened is a
// printer error: R tries again, Esc sets the stop flag (answers false then). While a print
// command keeps the print waiting, the wait is shown after a moment and Esc offers to stop the
// command; a stopped command, or one that does not end in time (kCommandEndTimeoutMs) once its
// input is closed, is a job that was not accepted.
bool openOutputDevice(PageWidth width);
// Closes it; a command that failed (a refused job) shows kPrintJobFailedMessage and sets the
// stop flag. Answers whether everything went out.
bool closeOutputDevice();

// The abort hook of a print: the output device given up (a spooler job is cancelled).
void abandonPrint();

// While the stop flag is clear: writes the text and a line end, through the printer error
// check, until it goes through or the user gives up.
void printLine(std::string_view text);
// The business record's printer set-up text as a line (raw, where the device takes it).
void printSetupLine();

// 0 sets the line-done flag; otherwise it is cleared and "Printer error... Press <Esc> or <R>"
// waits for R or Esc (which sets the stop flag).
void printerErrorCheck(platform::Result result);

}  // namespace output
