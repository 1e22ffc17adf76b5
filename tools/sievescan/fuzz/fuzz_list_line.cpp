// libFuzzer entry: one line of an instrument list, as the search tool reads its -m files. Any line
// must be classified without reading outside it, and an instrument line must print as a result
// line again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "list_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    ledra::StockProperty property;
    const sievescan::ListLineKind kind = sievescan::parse_list_line(line, property);
    if (kind == sievescan::ListLineKind::instrument) {
        std::ostringstream text;
        text << property.code << property.delivery << property.strike;
    }
    return 0;
}
