#pragma once
// The commands of ledra-dbtool that use the library (run inside the commands module).
#include <string>
#include <vector>

namespace dbtool {

int show(const std::vector<std::string>& args);
int build(const std::vector<std::string>& args);
int demo(const std::vector<std::string>& args);

} // namespace dbtool
