// Tick-code texts as a user types them into the code settings or a settings file holds them:
// any text reads as 0 or as a code; a whole number prints and reads back unchanged, and a
// fraction printed as a short decimal reads back (if at all) close to its value.
#include "core/engine/tick_code.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t code = morvid::TextToTick(text);
    const double value = morvid::TickToDouble(code);
    if (!std::isfinite(value) || value < 0) std::abort();
    std::string printed;
    if (morvid::TickToText(printed, code)) {
        const std::int32_t again = morvid::TextToTick(printed);
        if (code > 0 && again != code) std::abort();
        if (again != 0 && std::fabs(morvid::TickToDouble(again) - value) > 1e-4) std::abort();
    }
    return 0;
}
