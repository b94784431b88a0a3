/*
 * Holds the key-help texts of three views and paints one line of them at the bottom of the screen.
 * A caller takes a table, turns the shift state into a variant with keyHelpVariantFor and passes
 * both to paintKeyHelp. The tables are built on first use and stay for the rest of the run, so the
 * references remain valid.
 */
#include "ui/key_help.h"

#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/state.h"

namespace ui {

const KeyHelpTable& scheduleKeyHelp() {
    // The lines must stand in the order Alt, Ctrl, plain, because the variant is the index.
    // Columns are set by hand: "Alt-C" at 1 fills 1 to 5, so "-Clear" starts at 6. A longer key
    // name means moving its explanation too.
    static const KeyHelpTable table{{
        {{{"Alt-C", 1}, {"Alt-J", 13}, {"Alt-N", 24}, {"Alt-P", 35}, {"Alt-W", 46}, {"Alt-U", 56}, {"Alt-F10", 67}},
         {{"-Clear", 6}, {"-Jobs", 18}, {"-Next", 29}, {"-Prev", 40}, {"-Who", 51}, {"-Undo", 61}, {"-Find", 74}}},
        {{{"Ctrl-PageDn", 1}, {"Ctrl-PageUp", 27}, {"Ctrl-Enter", 55}},
         {{"-Schedule end", 12}, {"-Schedule start", 38}, {"-Macro record", 65}}},
        {{{"Shift-Tab", 1}, {"Tab", 23}, {"Enter", 39}, {"Esc", 53}, {"F10", 63}, {"F1", 73}},
         {{"-Prev field", 10}, {"-Next field", 26}, {"-Accept", 44}, {"-Menu", 56}, {"-Menu", 66}, {"-Help", 75}}},
    }};
    return table;
}

const KeyHelpTable& employeeKeyHelp() {
    static const KeyHelpTable table{{
        {{{"Alt-R", 1}, {"Alt-S", 16}, {"Alt-P", 28}, {"Alt-U", 41}, {"Alt-D", 54}, {"Alt-X", 67}},
         {{"-Restore", 6}, {"-Sort", 21}, {"-Print ", 33}, {"-Untag", 46}, {"-Times", 59}, {"-Exit", 72}}},
        {{{"Ctrl-Enter", 1}, {"F1", 37}}, {{"-Start macro recording", 11}, {"-Help", 39}}},
        {{{"Enter", 1}, {"Del", 13}, {"Ins", 25}, {"\x1B", 37}, {"\x1A", 38}, {"Spacebar", 48}, {"Esc", 62}, {"F1", 72}},
         {{"-Edit", 6}, {"-Delete", 16}, {"-Insert", 28}, {"-Toggle", 39}, {"-Tag", 56}, {"-Menu", 65}, {"-Help", 74}}},
    }};
    return table;
}

const KeyHelpTable& jobKeyHelp() {
    static const KeyHelpTable table{{
        {{{"Alt-P", 1}, {"Alt-X", 27}, {"F1", 50}}, {{"-Preference window", 6}, {"-Exit program", 32}, {"-Help", 52}}},
        {{{"Ctrl-Enter", 1}, {"F1", 37}}, {{"-Start macro recording", 11}, {"-Help", 39}}},
        {{{"Enter", 1}, {"Del", 13}, {"\x18", 25}, {"\x19", 26}, {"Home", 37}, {"End", 49}, {"Esc", 59}, {"F1", 69}},
         {{"-Edit", 6}, {"-Delete", 16}, {"-Up/Down", 27}, {"-First", 41}, {"-Last", 52}, {"-Menu", 62}, {"-Help", 71}}},
    }};
    return table;
}

void paintKeyHelp(const KeyHelpTable& table, int variant) {
    // Also turns away kNoVariantYet (4), which would index past the three lines.
    if (variant < 0 || variant > 2) return;
    kit::Screen& screen = kit::screen();
    const KeyHelpLine& line = table.variants[variant];
    // Starting from a full row of blanks wipes the line painted before, whichever variant it was.
    std::string names(static_cast<size_t>(screen.cols()), ' ');
    for (const PlacedText& key : line.keys) {
        for (size_t i = 0; i < key.text.size(); ++i) {
            // Column 67 becomes index 66, so "Alt-F10" fills 66 to 72; on a 70-column screen its
            // last three characters are dropped.
            size_t at = static_cast<size_t>(key.column - 1) + i;
            if (at < names.size()) names[at] = key.text[i];
        }
    }
    int row = screen.rows();
    screen.fastWrite(names, row, 1, ui::colours().keyColour);
    for (const PlacedText& text : line.explanations) screen.fastWrite(text.text, row, text.column, ui::colour(ui::role::MenuHelp));
}

int keyHelpVariantFor(unsigned shiftState) {
    // With Alt and Ctrl both held this gives 0, the Alt line.
    if (shiftState & kit::shift::Alt) return kAltVariant;
    if (shiftState & kit::shift::Ctrl) return kCtrlVariant;
    return kPlainVariant;
}

}  // namespace ui
