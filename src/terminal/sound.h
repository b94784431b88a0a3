// The kit's sound: a tone of a frequency and length, which the back-end makes (the terminal
// bell, with the Linux console's tone set first).
#pragma once

namespace kit {

void sound(int hertz, int milliseconds);

}  // namespace kit
