// The attributes of the colour roles 1 to 16 (records/colour_roles.h), by which every screen names its
// colours, and the sound flag. The shell fills them at start-up from the business record (mapped
// to monochrome where needed).
#pragma once
#include <array>
#include <cstdint>

#include "records/colour_roles.h"

namespace ui {

// The role numbers, which rules below the screen use too.
namespace role = records::role;

// The 16 colour roles of the business record, already passed through the kit's
// colour-to-monochrome mapping, plus the colours derived from them.
struct Colours {
    std::array<uint8_t, 16> roles{};  // role n at index n - 1
    uint8_t keyColour = 0x1E;         // key names of the key-help lines
    bool sound = true;                // the beep sounds only when set

    Colours();
    // The attribute of role 1..16; a number outside that range gives role 1.
    uint8_t colour(int role) const;
    void setRole(int role, uint8_t attribute);  // ignored outside 1..16
};

Colours& colours();
inline uint8_t colour(int role) { return colours().colour(role); }

// Back to the start-up values, which a fresh ui state starts with.
void resetColours();

}  // namespace ui
