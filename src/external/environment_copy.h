// The program's own copy of the environment that child programs get: made from the process's
// environment the first time it is needed and kept for the rest of the run, so that what the
// shell's run changed in it (PROMPT) stays changed for later children too. The process's own
// environment is never changed.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace external {

class EnvironmentCopy {
public:
    // Replaces the variable's string, or adds one at the end.
    void set(const std::string& name, const std::string& value);
    std::optional<std::string> get(const std::string& name);
    // Every string, "NAME=value", in order.
    const std::vector<std::string>& strings();
    bool made() const { return made_; }

private:
    void make();
    bool made_ = false;
    std::vector<std::string> strings_;
};

EnvironmentCopy& environmentCopy();

}  // namespace external
