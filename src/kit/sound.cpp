/*
 * Hands tone requests on to the back-end.
 */
#include "kit/sound.h"

#include "kit/backend.h"

namespace kit {

void sound(int hertz, int milliseconds) {
    // With no back-end the tone is silently dropped.
    if (hasBackend()) backend().tone(hertz, milliseconds);
}

}  // namespace kit
