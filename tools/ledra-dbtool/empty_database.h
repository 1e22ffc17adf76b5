#pragma once
#include <string>

namespace dbtool {

// Writes an empty database at path (never over an existing file): the calendar region zero,
// every index record unused (0xFF), the names region zero. Returns an error text, empty on success.
std::string make_empty_database(const std::string& path);

} // namespace dbtool
