#pragma once
// The trading parameters of the demo's futures codes, "futures.ini" beside the demo database:
// the position-method program takes it into a new user's settings folder at its first start.
#include <string>

namespace dbtool {

// Writes the file into `folder` unless it is there (it may be the user's own). Empty on
// success, else what failed.
std::string write_futures_settings(const std::string& folder);

} // namespace dbtool
