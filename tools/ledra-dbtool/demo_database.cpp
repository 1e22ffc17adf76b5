#include "commands.h"

#include <iostream>

namespace dbtool {

int demo(const std::vector<std::string>&)
{
    std::cerr << "ledra-dbtool: demo is not available yet" << std::endl;
    return 1;
}

} // namespace dbtool
