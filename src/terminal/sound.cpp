/*
 * Passes tones to the back-end, and does nothing without one.
 */
#include "terminal/sound.h"

#include "terminal/backend.h"

namespace kit {

void sound(int hertz, int milliseconds) {
    if (hasBackend()) backend().tone(hertz, milliseconds);
}

}  // namespace kit
