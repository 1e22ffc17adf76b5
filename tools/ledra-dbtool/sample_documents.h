#pragma once
// The two sample documents that sit beside the database: the chart "移動平均.lqg" and the name
// group "お気に入り.lqn". The charting program copies them into a new user's folder at its first
// start; `demo` writes them beside the demo database, `samples` into a folder for installing.
#include <string>

namespace dbtool {

// Writes each sample that is missing from `folder`; an existing file is never replaced (it may
// be the user's own). Empty on success, else what failed.
std::string write_sample_documents(const std::string& folder);

} // namespace dbtool
