// The chart pen values come from the user's settings file: any text must read as six numbers or
// be refused, and a pen read must write back as text that reads the same.
#include "engine/chart_pens.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    corspr::ChartPen pen;
    if (!corspr::parse_pen(text, pen)) return 0;
    corspr::ChartPen again;
    if (!corspr::parse_pen(corspr::format_pen(pen), again)) std::abort();
    if (corspr::format_pen(again) != corspr::format_pen(pen)) std::abort();
    return 0;
}
