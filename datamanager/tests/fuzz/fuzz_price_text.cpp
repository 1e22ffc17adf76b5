// Reading and parsing any price text stays inside its buffers, in both modes.
#include "engine/price_text_reader.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    datamanager::PriceTextReader reader(input);
    std::string line;
    for (int i = 0; reader.read_line(line) && i < 10000; ++i) {
        if (line.size() > datamanager::PriceTextReader::max_line) __builtin_trap();
        reader.end_line();
        datamanager::PriceLine parsed;
        datamanager::PriceTextReader::parse(line, true, parsed);
        datamanager::PriceTextReader::parse(line, false, parsed);
    }
    return 0;
}
