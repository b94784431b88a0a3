// The kit's small questions: a number in bounds, one key out of an accepted set, yes or no.
// All keys go through kit::readKey(); each sets the kit's last key.
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "terminal/keys.h"
#include "widgets/line_editor.h"

namespace kit {

// The message shown over the prompt when a number is out of bounds or unreadable.
inline constexpr std::string_view kInvalidNumberMessage = "Invalid number. Press any key...";

struct NumberBounds {
    double min = 0;
    double max = 0;
    int decimals = 0;  // 0: a whole number; else places shown in the starting text
};

struct NumberResult {
    double value = 0;      // in bounds unless escaped or a reposition was requested
    bool escaped = false;  // value is then the starting value
    KeyWord lastKey = 0;
    std::string text;      // the field's text as it was left (also on a reposition request)
};

// Read string with bounds: only characters that can be part of a number are taken. On a
// field ended with a bad number the message is shown at the prompt's place until a key is
// pressed, and the field is asked again with the text typed. A reposition request
// (options.repositionRequest) returns at once with the starting value and the text typed so
// far, so that the caller can ask the field again with it.
NumberResult readNumber(const FieldLayout& field, double start, const NumberBounds& bounds, EntryOptions& options,
                        const EntryHook& hook = {});

// Parses a number field's text: blanks around it, an optional sign, digits and (when decimals
// are allowed) one point. False for anything else, also an empty text.
bool parseNumberText(std::string_view text, bool allowDecimals, double& value);

// A set of key values: the character of an ordinary key (letters upper-case), 128 + scan code
// of an extended key.
class KeySet {
public:
    KeySet() = default;
    KeySet(std::initializer_list<int> values) {
        for (int v : values) add(v);
    }
    void add(int value) {
        if (value >= 0 && value < 256) bits_.set(static_cast<size_t>(value));
    }
    bool contains(int value) const { return value >= 0 && value < 256 && bits_.test(static_cast<size_t>(value)); }

private:
    std::bitset<256> bits_;
};

// The key value read character compares: keyValue() with a-z taken upper-case.
int answerValue(KeyWord key);

// Writes the prompt at (row, col) in attr, puts the cursor after it and reads keys until one
// whose answerValue is accepted; answers that value.
int readCharacter(std::string_view prompt, int row, int col, uint8_t attr, const KeySet& accepted);

// Writes the prompt followed by the default letter in square brackets ("... [Y]") and reads
// Y, N or Enter (the default); other keys are ignored. True for Y.
bool yesOrNo(std::string_view prompt, int row, int col, uint8_t attr, char defaultLetter);

}  // namespace kit
