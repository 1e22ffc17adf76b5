#pragma once
// One price line of the import text: code, no delivery, no strike, the four prices, the volume
// in thousands and a closing 0.
#include "price_list.h"

#include <string>

namespace vantrel {

void append_price_line(std::string& text, const PriceRecord& record);

} // namespace vantrel
