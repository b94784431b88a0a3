// The program's name, version and release date, as the title window and --version show them.
#pragma once

namespace shell {

inline constexpr const char* kProgramName = "Tervalonplan";
inline constexpr const char* kVersion = "2.0";
inline constexpr const char* kReleaseDate = "December 2026";

}  // namespace shell
