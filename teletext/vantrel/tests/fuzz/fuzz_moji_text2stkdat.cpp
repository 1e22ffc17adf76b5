// Screens carry broadcast text: any bytes, with any name table, must give well-formed price
// lines and a consistent unknown-name list. Input: a station byte, a table length byte, the
// table, then the screens.
#include "vantrel/vantrel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 16) return 0;
    const std::size_t table_length = data[1];
    if (size < 2 + table_length) return 0;
    const std::string table(reinterpret_cast<const char*>(data + 2), table_length);
    std::vector<char> screens(data + 2 + table_length, data + size);

    MojiText2StkdatArgs args{};
    args.screens = screens.empty() ? "" : screens.data();
    args.station = data[0] & 1;
    args.name_table = table.c_str();
    MojiText2StkdatN(&args, static_cast<int>(screens.size()));
    if (!args.price_lines) std::abort();
    // Every line ends in the closing field.
    const std::size_t length = std::strlen(args.price_lines);
    if (length > 0 && (length < 4 || std::memcmp(args.price_lines + length - 4, "\t0\r\n", 4) != 0)) std::abort();
    if ((args.unknown_names == nullptr) != (args.unknown_count == 0)) std::abort();
    VantrelFree(args.price_lines);
    VantrelFree(args.unknown_names);
    return 0;
}
