#pragma once
// Whole reads and writes on a descriptor: short transfers and interrupted calls are retried.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Writes every byte; false at the first failing write.
bool write_all(int fd, const void* data, std::size_t size);
inline bool write_all(int fd, std::string_view data) { return write_all(fd, data.data(), data.size()); }

// Appends everything up to the end of the file to content; false on a failing read.
bool read_all(int fd, std::string& content);

} // namespace platform
