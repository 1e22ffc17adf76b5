#include "commands.h"

#include <iostream>

namespace dbtool {

int build(const std::vector<std::string>&)
{
    std::cerr << "ledra-dbtool: build is not available yet" << std::endl;
    return 1;
}

} // namespace dbtool
