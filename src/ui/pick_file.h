// Picking a file: the "File mask" prompt and the kit's file picker in a pick window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "widgets/file_picker.h"

namespace ui {

// Answers of pickFile besides the file picker's own (kit::pickfile).
constexpr int kPickFileEscaped = 99;  // Esc at the mask prompt

// A caller that shows its own entries (the location picker) gives an item routine: then the
// mask is not asked and no window is opened.
struct PickFileItems {
    std::function<std::string(const kit::FileEntry& entry, int index)> formatEntry;
    int entryWidth = 0;  // 0: the longest entry
    std::function<void(const std::string& directory)> onDirectoryChange;
    bool given() const { return static_cast<bool>(formatEntry); }
};

struct PickFileResult {
    int answer = 0;     // 0 chosen (path empty when Esc left the picker), 2 no matching files,
                        // 99 Esc at the mask prompt, else the file picker's failure
    std::string path;
};

// Without items: opens the message window "Directory" (unless it is already the top window),
// asks "      File mask: " starting with mask, shows "No matching files found......Press <Esc>"
// and asks again when nothing matches, and asks again without a message when the path is not
// found. With items: runs the picker once on mask.
PickFileResult pickFile(std::string_view mask, uint8_t attribute, const PickFileItems& items = {});

}  // namespace ui
