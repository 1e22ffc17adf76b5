#include <ledra/crc32.h>

#include <array>

namespace ledra {
namespace {

constexpr std::uint32_t polynomial = 0x04C11DB7U;

constexpr std::array<std::uint32_t, 256> make_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t reg = byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000U) ? (reg << 1) ^ polynomial : reg << 1;
        table[byte] = reg;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = make_table();

} // namespace

std::uint32_t crc32_bigendian(__BitStream* input) {
    std::uint32_t reg = 0xFFFFFFFFU;
    for (int c; (c = bstream_getc(input)) >= 0;)
        reg = (reg << 8) ^ table[((reg >> 24) ^ static_cast<std::uint32_t>(c)) & 0xFF];
    return ~reg;
}

} // namespace ledra
