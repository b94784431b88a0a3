/*
 * Keeps the one installed back-end, which it never deletes, and passes suspending and resuming on
 * to it.
 */
#include "terminal/backend.h"

#include <stdexcept>

namespace kit {

namespace {
Backend* installed = nullptr;
int suspensions = 0;
}  // namespace

Backend& backend() {
    if (!installed) throw std::logic_error("kit: no back-end installed");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }
bool hasBackend() { return installed != nullptr; }

void suspendTerminal() {
    if (!installed) return;
    if (suspensions++ == 0) installed->suspend();
}

void resumeTerminal() {
    // An unmatched resume is ignored, so the count never drops below zero.
    if (!installed || suspensions == 0) return;
    if (--suspensions == 0) installed->resume();
}

}  // namespace kit
