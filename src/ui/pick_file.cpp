#include "ui/pick_file.h"

#include "kit/window.h"
#include "ui/colours.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"

namespace ui {

namespace {

constexpr std::string_view kMaskPrompt = "      File mask: ";
constexpr int kMaskLength = 254;
constexpr int kMaskShown = 23;

kit::FilePickResult runPicker(const std::string& mask, uint8_t attribute, const PickFileItems& items) {
    kit::FilePickerSpec spec;
    spec.mask = mask;
    spec.attributes = attribute;
    spec.left = 20;
    spec.top = 11;
    spec.right = 0;
    spec.bottom = kit::screen().rows() - 4;
    spec.columns = 2;
    spec.colours.body = colour(1);
    spec.colours.frame = colour(10);
    spec.colours.header = colour(5);
    spec.colours.highlight = colour(3);
    spec.colours.info = colour(2);
    spec.colours.marked = colour(6);
    if (items.given()) {
        spec.formatEntry = items.formatEntry;
        spec.entryWidth = items.entryWidth;
        spec.onDirectoryChange = items.onDirectoryChange;
    }
    return kit::pickFileFromDirectory(spec);
}

}  // namespace

PickFileResult pickFile(std::string_view mask, uint8_t attribute, const PickFileItems& items) {
    const bool openWindow =
        !items.given() && !(dialogsMade() && kit::topWindow() == &dialogWindow(Dialog::Message));
    if (openWindow) openDialog(Dialog::Message, "Directory");

    std::string currentMask(mask);
    PickFileResult result;
    for (;;) {
        if (!items.given()) {
            FieldAnswer answer = askEntry({kMaskPrompt, kMaskLength, kMaskShown, 1, 1, 2}, currentMask);
            if (answer.escaped) {
                result.answer = kPickFileEscaped;
                break;
            }
            currentMask = answer.text;
        }
        const kit::FilePickResult picked = runPicker(currentMask, attribute, items);
        if (picked.result == kit::pickfile::NoMatchingFiles) {
            waitForEsc("No matching files found......Press <Esc>");
            // Without a mask prompt there is nothing to ask again: the caller gets the answer.
            if (!items.given()) continue;
        } else if (picked.result == kit::pickfile::PathNotFound && !items.given()) {
            continue;
        }
        result.answer = picked.result;
        result.path = picked.path;
        break;
    }
    if (openWindow) closeDialog();
    return result;
}

}  // namespace ui
