/*
 * Keeps a single process-wide pointer to the current back-end without owning it, so whoever
 * installs one must keep it alive.
 */
#include "kit/backend.h"

#include <stdexcept>

namespace kit {

namespace {
Backend* installed = nullptr;
}

Backend& backend() {
    if (!installed) throw std::logic_error("kit: no back-end installed");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }
bool hasBackend() { return installed != nullptr; }

}  // namespace kit
