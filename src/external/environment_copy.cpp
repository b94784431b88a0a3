/*
 * Keeps one lazily filled list of NAME=value strings; reads and changes scan it from the front, so
 * the first match counts.
 */
#include "external/environment_copy.h"

#include "external/run_state.h"
#include "platform/child_process.h"

namespace external {

namespace {
// Requiring '=' right after the name keeps "PATH" from matching "PATHS=/bin"; case matters.
bool namesVariable(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}
}  // namespace

void EnvironmentCopy::make() {
    if (made_) return;
    strings_ = platform::environmentStrings();
    made_ = true;
}

void EnvironmentCopy::set(const std::string& name, const std::string& value) {
    make();
    for (std::string& entry : strings_)
        if (namesVariable(entry, name)) {
            entry = name + "=" + value;
            return;
        }
    strings_.push_back(name + "=" + value);
}

std::optional<std::string> EnvironmentCopy::get(const std::string& name) {
    make();
    // A variable set to nothing gives an empty string, an absent one nullopt.
    for (const std::string& entry : strings_)
        if (namesVariable(entry, name)) return entry.substr(name.size() + 1);
    return std::nullopt;
}

// The reference is to the live list, so a later set shows through it.
const std::vector<std::string>& EnvironmentCopy::strings() {
    make();
    return strings_;
}

EnvironmentCopy& environmentCopy() { return runState().environment; }

}  // namespace external
