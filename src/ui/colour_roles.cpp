#include "ui/colour_roles.h"

#include <cstddef>

#include "ui/run_state.h"

namespace ui {

namespace {
// Readable colours for the time before the business record is applied (and for tests).
constexpr std::array<uint8_t, 16> kStartRoles = {
    0x17, 0x1E, 0x70, 0x71, 0x70, 0x1F, 0x74, 0x30,  // body, prompts, bar, menu frame/item/selected/letter/help
    0x4F, 0x1B, 0x70, 0x74, 0x1F, 0x71, 0x13, 0x1F,  // errors, frames, help colours, grid lines, time cells
};
}  // namespace

Colours::Colours() : roles(kStartRoles), keyColour(0x3E), sound(true) {}

uint8_t Colours::colour(int role) const {
    if (role < 1 || role > role::Count) role = 1;
    return roles[static_cast<std::size_t>(role - 1)];
}

void Colours::setRole(int role, uint8_t attribute) {
    if (role >= 1 && role <= role::Count) roles[static_cast<std::size_t>(role - 1)] = attribute;
}

Colours& colours() { return runState().colours; }

void resetColours() { colours() = Colours(); }

}  // namespace ui
