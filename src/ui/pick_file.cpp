/*
 * Turns a file mask into one picked path by running the kit's picker, in a loop that returns to
 * the mask prompt while a retry can help. pickFile handles the prompt, the window and the retries,
 * while runPicker does a single pick with fresh settings. A caller with its own item routine skips
 * prompt and window and gets the first result, failures included.
 */
#include "ui/pick_file.h"

#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "widgets/window.h"

namespace ui {

namespace {

constexpr std::string_view kMaskPrompt = "      File mask: ";
constexpr int kMaskLength = 254;
constexpr int kMaskShown = 23;

kit::FilePickResult runPicker(const std::string& mask, uint8_t attribute, const PickFileItems& items) {
    kit::FilePickerSpec setup;
    setup.mask = mask;
    setup.attributes = attribute;
    setup.left = 20;
    // On a 25-row screen the picker runs from row 11 to row 21.
    setup.top = 11;
    setup.right = 0;
    setup.bottom = kit::screen().rows() - 4;
    setup.columns = 2;
    setup.colours.body = colour(role::Text);
    setup.colours.frame = colour(role::Frame);
    setup.colours.header = colour(role::MenuItem);
    setup.colours.highlight = colour(role::Highlight);
    setup.colours.info = colour(role::Prompt);
    setup.colours.marked = colour(role::MenuSelected);
    if (items.given()) {
        setup.formatEntry = items.formatEntry;
        setup.entryWidth = items.entryWidth;
        setup.onDirectoryChange = items.onDirectoryChange;
    }
    return kit::pickFileFromDirectory(setup);
}

}  // namespace

PickFileResult pickFile(std::string_view mask, uint8_t attribute, const PickFileItems& items) {
    // Remembers whether the window is opened here, so that the end closes only that one and leaves
    // a caller's message window up.
    const bool openWindow =
        !items.given() && !(dialogsMade() && kit::topWindow() == &dialogWindow(Dialog::Message));
    if (openWindow) openDialog(Dialog::Message, "Directory");

    std::string currentMask(mask);
    PickFileResult result;
    for (;;) {
        if (!items.given()) {
            FieldAnswer answer = askEntry({kMaskPrompt, kMaskLength, kMaskShown, 1, 1, 2}, currentMask);
            if (answer.escaped) {
                // Leaves by break, not return, so that the window is still closed; the path stays
                // empty.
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
            // With items this failure is returned instead, since the unchanged mask would be tried
            // again without end.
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
