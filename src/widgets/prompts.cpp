/*
 * Asks small questions on the real screen. For a number, readString edits the field under a hook
 * that drops characters no number can hold, then the text is parsed, rounded and checked against
 * the bounds; a bad entry shows a message and starts another round with the same text. For a
 * single key, keys are read and folded to upper case until one is in the accepted set, and the
 * yes/no question is built on that.
 */
#include "widgets/prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "terminal/keyboard.h"
#include "terminal/screen.h"
#include "widgets/window.h"

namespace kit {

bool parseNumberText(std::string_view text, bool allowDecimals, double& value) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    bool negative = false;
    // Digits or the point must follow the sign directly: in "- 5" the inner blank reaches the loop
    // below and fails the parse.
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double whole = 0, fraction = 0, scale = 1;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (point) {
                // Each decimal has a tenth of the weight of the one before: ".25" adds 2 * 0.1,
                // then 5 * 0.01.
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && allowDecimals && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Turns down "", "-" and ".", which pass the loop; "5." and ".5" have a digit and are
    // accepted.
    if (digits == 0) return false;
    value = negative ? -(whole + fraction) : whole + fraction;
    return true;
}

namespace {

std::string numberText(double value, int decimals) {
    char buffer[64];
    // std::round takes halves away from zero, so 2.5 is shown as 3; "%.0f" alone would normally
    // give 2.
    if (decimals <= 0)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 15), value);
    return buffer;
}

// Looks at the character, not its position: "1-2" can be typed and is refused later by
// parseNumberText.
bool numberCharacter(uint8_t ch, bool allowDecimals) {
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == ' ' || (allowDecimals && ch == '.');
}

// Shows the message over the prompt until a key is pressed, then puts the cells back. It
// stays inside the top window (or the screen): a field near the right edge moves it left,
// and a window too narrow for it cuts it.
void showInvalidNumber(const FieldLayout& field) {
    int width = static_cast<int>(kInvalidNumberMessage.size());
    int left = 1, right = screen().cols();
    if (const Window* top = topWindow()) {
        left = top->insideLeft();
        right = top->insideRight();
    }
    // On an 80-column screen the 32-character message starts at column 49 at the latest, so a
    // field at column 60 gets it in columns 49 to 80.
    int col = std::max(left, std::min(field.col, right - width + 1));
    width = std::max(0, std::min(width, right - col + 1));
    if (width == 0) {
        readKey();
        return;
    }
    SavedRect saved = screen().saveRect(field.row, col, field.row, col + width - 1);
    CursorShape shape = screen().cursorShape();
    screen().fastWrite(kInvalidNumberMessage.substr(0, static_cast<std::size_t>(width)), field.row, col, field.promptAttr);
    // A message that ends in the last column would put the cursor one past the edge, hence the
    // min.
    screen().setCursor(field.row, std::min(col + width, screen().cols()));
    readKey();
    screen().restoreRect(saved);
    screen().setCursorShape(shape);
}

}  // namespace

NumberResult readNumber(const FieldLayout& field, double start, const NumberBounds& bounds, EntryOptions& options,
                        const EntryHook& hook) {
    bool allowDecimals = bounds.decimals > 0;
    EntryHook numberHook = [&](KeyWord key, const EntryOptions& opts) {
        // The caller's hook, or the default, decides first; only a Character command can be turned
        // into Ignore, so editing keys keep their meaning.
        EntryCommand command = hook ? hook(key, opts) : defaultEntryCommand(key, opts);
        if (command == EntryCommand::Character && !numberCharacter(charCode(key), allowDecimals))
            return EntryCommand::Ignore;
        return command;
    };
    std::string text = numberText(start, bounds.decimals);
    for (;;) {
        EntryResult entry = readString(field, text, options, numberHook);
        NumberResult result{start, entry.escaped, entry.lastKey, entry.text};
        if (entry.escaped || options.repositionRequest) return result;
        double value = 0;
        if (parseNumberText(entry.text, allowDecimals, value)) {
            if (allowDecimals) {
                // Rounded before the bounds are tested, so the value returned is the one checked:
                // with 2 decimals, 9.996 becomes 10 and fails a maximum of 9.99.
                double scale = std::pow(10.0, std::min(bounds.decimals, 15));
                value = std::round(value * scale) / scale;
            }
            if (value >= bounds.min && value <= bounds.max) {
                result.value = value;
                return result;
            }
        }
        showInvalidNumber(field);
        text = entry.text;
    }
}

int answerValue(KeyWord key) {
    if (isExtended(key)) return keyValue(key);
    uint8_t ch = charCode(key);
    return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
}

int readCharacter(std::string_view prompt, int row, int col, uint8_t attr, const KeySet& accepted) {
    screen().fastWrite(prompt, row, col, attr);
    screen().setCursor(row, col + static_cast<int>(prompt.size()));
    screen().showCursor();
    for (;;) {
        KeyWord key = readKey();
        int value = answerValue(key);
        if (accepted.contains(value)) {
            // The last key keeps the case that was typed, while the value returned is upper-case.
            keyboard().setLastKey(key);
            return value;
        }
    }
}

bool yesOrNo(std::string_view prompt, int row, int col, uint8_t attr, char defaultLetter) {
    // A default other than y or Y counts as N. "Quit?" with 'y' is shown as "Quit? [Y]".
    char letter = (defaultLetter == 'y' || defaultLetter == 'Y') ? 'Y' : 'N';
    std::string text(prompt);
    if (!text.empty() && text.back() != ' ') text += ' ';
    text += '[';
    text += letter;
    text += ']';
    int answer = readCharacter(text, row, col, attr, KeySet{'Y', 'N', 13});
    if (answer == 13) answer = letter;
    return answer == 'Y';
}

}  // namespace kit
