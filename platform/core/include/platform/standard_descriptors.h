#pragma once
// Start-up step of every program: descriptors 0, 1 and 2 are open before any file is, so a
// file opened later never becomes standard input, output or error.

namespace platform {

// Opens /dev/null on each of descriptors 0-2 that is closed. When even that fails the process
// ends at once (exit code 127): whatever it opened next could receive its output.
void ensure_standard_descriptors();

} // namespace platform
