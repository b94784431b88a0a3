// The program side of keyboard macros: recording on Ctrl-Enter with its indicator, naming and
// assigning a recorded macro, the nine commands of the Macros menu (macro_command), the macro
// file read at start-up, and the "Save new macros? (Y/N)" question before the program ends or
// steps aside for a child program.
#pragma once
#include <string>

namespace ui {

// The command codes of the Macros menu's items, in menu order.
namespace macro_command {
constexpr int StartRecording = 90, StopRecording = 91, List = 92, Edit = 93, EditName = 94, RemoveOne = 95;
constexpr int RemoveAll = 96, ReadFile = 97, WriteFile = 98;
constexpr int First = StartRecording, Last = WriteFile;
}  // namespace macro_command

// Whether the macro table differs from the last macro file read or written.
bool macrosChanged();
void setMacrosChanged(bool changed);

// The macro file the Read and Write commands offer: the last one read or written successfully,
// at first the data directory's TERVA.MAC, as the start-up sets session().macroFilePath.
std::string macroFileName();

// Makes Ctrl-Enter inside entry fields the recording toggle, keeps the recording indicator on
// top of what is drawn while recording (through the key reader's wait hook), and resets the
// program's macro state (not recording, nothing changed).
void installMacroSupport();
bool macroSupportInstalled();

// Ctrl-Enter: stops recording when it is on, else starts it. Does nothing while a recording is
// being named.
void toggleMacroRecording();
// Empties the recording, turns recording on and shows "Recording..." at row 1, column 1.
void startMacroRecording();
// Asks for the recording's name and key and defines the macro.
void stopMacroRecording();
void listMacros();     
void editMacro();      
void editMacroName();  
void removeOneMacro(); 
void removeAllMacros();
void readMacroFileCommand(); 
void writeMacroFileCommand();
// Runs the Macros menu command of a code from macro_command::First to Last; false for any
// other code.
bool runMacroCommand(int code);

// Reads the macro file, replacing the table, and enables playback; the start-up read and the
// read after a child program. Reports nothing (a missing file is the usual case): answers the
// kit's result, 0 when read.
int loadMacroFile();

// When macros changed: "Save new macros? (Y/N)" in the message window titled "Warning"
// (default Y); Y runs "Write macro file", which offers the macro file name.
void askToSaveMacros();

// Before a child program runs (after askToSaveMacros): recording stops (the indicator is taken
// away), playback is off, the table is emptied and the changed flag cleared. After it: the
// macro file is read again and playback is on.
void suspendMacros();
void resumeMacros();

}  // namespace ui
