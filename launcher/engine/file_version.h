#pragma once
// The four-part file version of a program or library of the suite, read from the file
// without running it (the ".corvane_version" section written at build time).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

std::optional<std::array<std::uint16_t, 4>> read_file_version(const std::string& path);
// "a.b.c.d", or empty for a missing file or one without a version.
std::string file_version_text(const std::string& path);

} // namespace launcher
