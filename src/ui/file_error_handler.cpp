/*
 * Turns a failed file operation into a question to the user and the answer into another try, a
 * return to the main menu or the end of the program. Each entry point passes its result and the
 * program address of its caller to handle(), which lets success through and gives a failure to
 * decide(); that sorts it into a group, has askUser() show the window, and acts on the key. Texts,
 * accepted keys and actions all hang on the group, so textsOf() and decide() must be changed
 * together. The operation address and the hook that resets attributes live in runState(), so
 * nested operations share them.
 */
#include "ui/file_error_handler.h"

#include <link.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "files/location_file.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "ui/colour_roles.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/run_state.h"
#include "ui/state.h"
#include "widgets/prompts.h"
#include "widgets/window.h"

namespace ui {

namespace {

constexpr int kLockedExitCode = 32;
constexpr int kLockedWaitMs = 1000;
constexpr int kEnter = 13, kEsc = 27;

uint32_t& operationAddress() { return runState().fileOperationAddress; }

// An empty hook means that no reset can be offered: the <R> line is then left blank and decide()
// does not act on the key.
ResetAttributeHook& installedResetHook() { return runState().resetAttributeHook; }

// groupOf() finds all of these from the code alone except Denied, which decide() chooses with the
// help of the platform's last denial.
enum class Group : uint8_t { ChangeDisk, ReadOnly, Denied, Retry, Locked, Fatal };

constexpr int kTextWidth = 43;  // from column 13 to the frame

// A path cut from the left to fit its line, so that the file's own name stays.
std::string fitPath(const std::string& path) {
    if (static_cast<int>(path.size()) <= kTextWidth) return path;
    // The three dots count towards the width: a path of 50 characters becomes the dots and its
    // last 40, 43 in all.
    return "..." + path.substr(path.size() - (kTextWidth - 3));
}

// Access denied for a reason that resetting the ReadOnly attribute cannot cure.
bool deniedOtherwise(platform::Result r) {
    const platform::Denial kind = platform::lastDenial().kind;
    // Code 105 is required as well, so that a denial left over from an earlier operation does not
    // change how another kind of error is shown.
    return caseCode(r) == 105 && kind != platform::Denial::None && kind != platform::Denial::ReadOnlyFile;
}

const char* denialText(platform::Denial kind) {
    switch (kind) {
        case platform::Denial::FilePermission: return "Permission denied on file";
        case platform::Denial::DirectoryPermission: return "No permission to write in directory";
        case platform::Denial::SymbolicLink: return "Symbolic link refused as data file";
        case platform::Denial::Directory: return "Name is a directory, not a file";
        case platform::Denial::NotRegularFile: return "Not a regular file (pipe or device)";
        case platform::Denial::None:
        case platform::Denial::ReadOnlyFile: break;
    }
    // A fallback: askUser() asks for this text only in the Denied group, which deniedOtherwise()
    // keeps free of None and ReadOnlyFile.
    return "Data file is ReadOnly";
}

const char* denialSolution(platform::Denial kind) {
    return kind == platform::Denial::FilePermission || kind == platform::Denial::DirectoryPermission
               ? "Have the permission granted, or abort"
               : "Remove or rename it, then retry";
}

// Takes the numbers caseCode() makes, not raw results. A code not listed here is Fatal, which
// offers no retry, so a new recoverable code must be added both here and in errorText().
Group groupOf(uint8_t code) {
    switch (code) {
        case 2: case 7: case 12: case 13: return Group::ChangeDisk;
        case 105: return Group::ReadOnly;
        case 4: case 6: case 8: case 10: case 11: case 200: case 201: return Group::Retry;
        case 255: return Group::Locked;
        default: return Group::Fatal;
    }
}

const char* errorText(uint8_t code) {
    switch (code) {
        case 2: return "Drive not ready error";
        case 4: return "CRC error on default drive";
        case 6: return "Seek error on default drive";
        case 7: return "Unknown disk format on default drive";
        case 8: return "Sector not found";
        case 10: return "Disk write error on default drive";
        case 11: return "Disk read error on default drive";
        case 12: return "General failure error on default drive";
        case 13: return "Disk in default drive is write-protected";
        case 105: return "Data file is ReadOnly";
        case 200: return "Disk read error on default drive";
        case 201: return "Disk write error, disk is full";
        case 255: return "Network has locked file";
        default: return "Unknown operating system error occurred";
    }
}

// The texts of a group's window: solution lines from row 6, key lines from row 9. An empty key
// line is a row left blank (a choice that is not available now); the last key line is the
// prompt the key is read at.
struct GroupTexts {
    std::vector<const char*> solution;
    std::vector<const char*> keys;
    kit::KeySet accepted;
};

// A choice that is not available only loses its line; its key stays in the accepted set. decide()
// therefore has to check abortAvailable and the hook again before it acts on A or R.
GroupTexts textsOf(Group group, bool abortAvailable, bool resetHook) {
    const char* none = "";
    switch (group) {
        case Group::ChangeDisk:
            return {{"Change disks in default drive to attempt an", "Error correction"},
                    {"<Enter> when ready", abortAvailable ? "<A> to abort to the main menu" : none,
                     "<Esc> to exit program"},
                    {kEnter, 'A', kEsc}};
        case Group::ReadOnly:
            return {{"Clear ReadOnly attribute on file", "See manual for more information"},
                    {resetHook ? "<R> to reset attributes" : none, "<Esc> to exit program"},
                    {'R', kEsc}};
        case Group::Denied:
            // No solution lines here, because askUser() writes the path and the advice for this
            // group itself, on rows 6 and 7.
            return {{},
                    {"<R> to retry", abortAvailable ? "<A> to abort to main menu" : none, "<Esc> to exit program"},
                    {'R', 'A', kEsc}};
        case Group::Retry:
            return {{"Error is probably not recoverable"},
                    {"<R> to retry", abortAvailable ? "<A> to abort to main menu" : none, "<Esc> to exit program"},
                    {'R', 'A', kEsc}};
        case Group::Locked:
            return {{"Wait a few seconds and then retry"},
                    {"<R> to retry", abortAvailable ? "<A> to abort to main menu" : none, "<Esc> to exit program"},
                    {'R', 'A', kEsc}};
        case Group::Fatal:
            break;
    }
    return {{"Error cannot be corrected"},
            {abortAvailable ? "<A> to abort to main menu" : none, "<Esc> to exit program"},
            {'A', kEsc}};
}

// Shows the "Critical file error" window and answers the key the user chose.
int askUser(uint8_t code, Group group) {
    HelpTopicScope topic(topic::CriticalFileError);
    kit::Window window;
    if (!window.make(dialogSpec(10, 8, 67, 20, "Critical file error")) || !kit::displayWindow(window)) {
        errorBox("Fatal error occurred....Press <Esc>", kit::KeySet{kEsc});
        endProgram(0);
    }
    window.write("Error   :  ", 2, 3, colour(role::Text));
    window.write("Location:  ", 4, 3, colour(role::Text));
    window.write("Solution:  ", 6, 3, colour(role::Text));
    window.write("Press   :  ", 9, 3, colour(role::Text));
    window.write(formatAddress(operationAddress()), 4, 13, colour(role::Prompt));
    const GroupTexts texts = textsOf(group, session().abortAvailable, static_cast<bool>(installedResetHook()));
    // Shared by the Denied branch and the solution loop below, so whichever writes starts at row
    // 6.
    int row = 6;
    if (group == Group::Denied) {
        // What is denied and where: the reason, the file or directory, what can be done.
        const platform::DenialDetail& denial = platform::lastDenial();
        window.write(denialText(denial.kind), 2, 13, colour(role::Message));
        window.write(fitPath(denial.path), row++, 13, colour(role::Prompt));
        window.write(denialSolution(denial.kind), row++, 13, colour(role::Prompt));
    } else {
        window.write(errorText(code), 2, 13, colour(role::Message));
        // Which file another station holds, so the user knows whom to ask; which file found
        // the disk full, so the user knows where to make room.
        if (group == Group::Locked && platform::lockedTest() && !platform::lockedFilePath().empty())
            window.write(fitPath(platform::lockedFilePath()), 3, 13, colour(role::Prompt));
        else if (code == caseCode(platform::result::DiskFull) && !platform::diskFullPath().empty())
            window.write(fitPath(platform::diskFullPath()), 3, 13, colour(role::Prompt));
    }
    for (const char* line : texts.solution) window.write(line, row++, 13, colour(role::Prompt));
    row = 9;
    // Stops one line short, since the last line is the prompt of the read below. With three lines,
    // two go to rows 9 and 10 and the prompt to row 11. textsOf() must give at least one key line
    // for keys.back() to be valid.
    for (size_t i = 0; i + 1 < texts.keys.size(); ++i) window.write(texts.keys[i], row++, 13, colour(role::Message));
    // Keys typed before the window appeared must not answer a question the user has not yet read.
    flushKeyboard();
    // readCharacter() takes screen positions while window.write() counts inside the window, so the
    // offsets are added here; insideLeft() + 12 is inside column 13, in line with the texts above.
    const int key = kit::readCharacter(texts.keys.back(), window.insideTop() + row - 1, window.insideLeft() + 12,
                                       colour(role::Message), texts.accepted);
    kit::windows().eraseDownTo(window);
    return key;
}

// Acts on the user's choice: answers false for a retry, or does not return.
bool decide(platform::Result r) {
    // Kept because r may be replaced on the next line; where the program ends with the result as
    // its exit code, it is the one that came in.
    const platform::Result arrived = r;
    // A lock found by the test outranks whatever error was reported, so the user is told to wait
    // instead of being shown a consequence of the lock.
    if (r != platform::kLocked && platform::lockedTest()) r = platform::kLocked;
    const uint8_t code = caseCode(r);
    const Group group = deniedOtherwise(r) ? Group::Denied : groupOf(code);
    const int key = askUser(code, group);
    const bool abortAvailable = session().abortAvailable;

    // Several cases end in endProgram() without a break, and nothing follows abortToMainMenu() to
    // leave the case. Both must therefore not return here, or control would run on into the next
    // action.
    switch (group) {
        case Group::ChangeDisk:
            if (key == kEnter) return false;
            if (key == 'A' && abortAvailable) abortToMainMenu();
            endProgram(arrived);
        case Group::ReadOnly:
            if (key == 'R' && installedResetHook()) {
                // A copy: the hook may install another one while it runs.
                ResetAttributeHook hook = installedResetHook();
                hook();
                return false;
            }
            endProgram(arrived);
        case Group::Denied:
        case Group::Retry:
            // Esc is dealt with first and A next; any other accepted key means another try.
            if (key == kEsc) endProgram(arrived);
            if (key == 'A' && abortAvailable) abortToMainMenu();
            return false;
        case Group::Locked:
            // A lock has an exit code of its own, 32, instead of the result that arrived.
            if (key == kEsc) endProgram(kLockedExitCode);
            if (key == 'A' && abortAvailable) abortToMainMenu();
            // Gives the holder of the file a second to let go before the operation runs again.
            kit::backend().sleepMs(kLockedWaitMs);
            return false;
        case Group::Fatal:
            if (key == 'A' && abortAvailable) abortToMainMenu();
            endProgram(arrived);
    }
    return false;
}

// Answers true when the operation succeeded and false when it is to be tried again. A choice that
// ends the program or goes to the main menu does not come back, so the clearing of the address
// below is then skipped.
bool handle(platform::Result r, uint32_t caller) {
    if (r == 0) return true;
    // Must be read before the address is recorded. If one is already there, an enclosing operation
    // set it: that place stays on show and is not cleared here.
    const bool recordedHere = operationAddress() == 0;
    recordFileOperationAddress(caller);
    const bool done = decide(r);
    // The operation is tried again: the address belongs to it only while it fails, so that a
    // later failure elsewhere in the same command shows its own place.
    if (recordedHere) operationAddress() = 0;
    return done;
}

// Finds the loaded object holding an address and its load bias.
struct AddressLookup {
    uintptr_t address;
    uintptr_t bias = 0;
    bool found = false;
};

// Callback of dl_iterate_phdr(): 0 goes on to the next loaded object, any other value ends the
// walk.
int findObject(dl_phdr_info* info, size_t, void* data) {
    auto* lookup = static_cast<AddressLookup*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Only PT_LOAD segments are mapped into memory, so only they can hold the address.
        if (ph.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        // The end is exclusive, so an address just past one segment is not counted as part of it.
        if (lookup->address >= start && lookup->address < start + ph.p_memsz) {
            lookup->bias = info->dlpi_addr;
            lookup->found = true;
            return 1;
        }
    }
    return 0;
}

}  // namespace

uint8_t caseCode(platform::Result r) {
    const uint8_t high = static_cast<uint8_t>(r >> 8);
    // A high byte, when there is one, is the code itself: 0x0D00 gives 13. Otherwise 100 is added
    // to the low byte, so 5 gives 105. A result of 0 would give 100, but handle() returns before
    // it gets this far.
    if (high != 0) return high;
    return static_cast<uint8_t>((r & 0xFF) + 100);
}

bool fileErrorHandler(platform::Result r) {
    // The return address is that of the instruction after the call; one less lies inside the call,
    // so a lookup finds the calling line and not the next one. This holds only while the function
    // is not inlined into its caller.
    return handle(r, programOffset(static_cast<const char*>(__builtin_return_address(0)) - 1));
}

bool FileErrorWindow::retry(const platform::FileFailure& failure) {
    // Without a site the address is 0, which records nothing and leaves any address already
    // recorded on show.
    const uint32_t site = failure.site ? programOffset(static_cast<const char*>(failure.site) - 1) : 0;
    // The sense is reversed: handle() answers true for done, this function answers true for try
    // again.
    if (!failure.attributesResettable) return !handle(failure.result, site);
    const std::string paths[] = {failure.path};
    // The lambda copies the path, so it does not depend on failure. The scope must last through
    // handle() below, as the hook is looked up while the window is open.
    ResetAttributeHookScope resetHook([paths] { resetAttributes(paths); });
    return !handle(failure.result, site);
}

void retry(const FileOperation& op) {
    // Taken once before the loop, so that every attempt reports the place that called retry().
    const uint32_t caller = programOffset(static_cast<const char*>(__builtin_return_address(0)) - 1);
    // op runs again from its beginning after each retry, so it must bear being repeated after a
    // partial failure.
    while (!handle(op(), caller)) {
    }
}

uint32_t fileOperationAddress() { return operationAddress(); }
void clearFileOperationAddress() { operationAddress() = 0; }

void recordFileOperationAddress(uint32_t address) {
    // The first address wins, so a failure inside another operation does not hide where the
    // trouble began. setFileOperationAddress() below overwrites it regardless.
    if (operationAddress() == 0) operationAddress() = address;
}

void setFileOperationAddress(uint32_t address) { operationAddress() = address; }

uint32_t programOffset(const void* codeAddress) {
    AddressLookup lookup{reinterpret_cast<uintptr_t>(codeAddress)};
    // Subtracting the load bias makes the number the same in each run: 0x555555556234 in an object
    // loaded at 0x555555554000 gives 0x2234. If no object holds the address the bias stays 0, and
    // the low 32 bits of the address itself are returned.
    dl_iterate_phdr(findObject, &lookup);
    // The link-time address of the instruction: what addr2line expects for this object.
    return static_cast<uint32_t>(lookup.address - lookup.bias);
}

std::string formatAddress(uint32_t address) {
    // Exactly four digits, a colon, four digits and the closing null: 0x00012345 becomes
    // "0001:2345".
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFF));
    return text;
}

void resetMainDataFileAttributes() { resetAttributes(files::mainDataFilePaths()); }

ResetAttributeHookScope::ResetAttributeHookScope(ResetAttributeHook hook) : saved_(std::move(installedResetHook())) {
    installedResetHook() = std::move(hook);
}

// Puts back the hook that was there before, empty or not, so scopes must end in the reverse of the
// order in which they began.
ResetAttributeHookScope::~ResetAttributeHookScope() { installedResetHook() = std::move(saved_); }

void resetAttributes(std::span<const std::string> paths) {
    for (const std::string& path : paths) {
        // A list may name files that do not exist; they are passed over without an error window.
        if (!platform::fileExists(path)) continue;
        if (platform::setAttributes(path, platform::attr::Archive) != 0) fileErrorHandler(platform::kLocked);
    }
}

}  // namespace ui
