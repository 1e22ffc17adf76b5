// Private-profile texts: any file content is read without fault, and a key written into it
// reads back as written.
#include <platform/private_profile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace pp = platform::private_profile;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    pp::find_value(content, "Params", "101");
    pp::find_value(content, "Kizami", "581");
    const std::string updated = pp::with_value(content, "Params", "101", "1,2");
    if (pp::find_value(updated, "params", "101") != std::optional<std::string>("1,2")) std::abort();
    return 0;
}
