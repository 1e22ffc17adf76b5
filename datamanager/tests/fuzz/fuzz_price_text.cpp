// Reading and parsing any price text stays inside its buffers, in both modes, and the direct
// reading of a line gives exactly what the library's stream readers give.
#include "engine/price_text_reader.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Comparing bytes rather than values makes two NaNs with the same bits equal and tells 0.0 from
// -0.0. With == a NaN would differ from itself, and a difference in the sign of zero would go
// unnoticed.
bool same_bits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

bool same(const datamanager::PriceLine& a, const datamanager::PriceLine& b) {
    const ledra::RealP4VE &x = a.prices, &y = b.prices;
    return a.date == b.date && same_bits(&a.instrument.code, &b.instrument.code, sizeof a.instrument.code) &&
           a.instrument.market == b.instrument.market && a.instrument.delivery == b.instrument.delivery &&
           same_bits(&a.instrument.strike, &b.instrument.strike, sizeof(float)) &&
           same_bits(&x.open, &y.open, sizeof(double)) && same_bits(&x.high, &y.high, sizeof(double)) &&
           same_bits(&x.low, &y.low, sizeof(double)) && same_bits(&x.close, &y.close, sizeof(double)) &&
           same_bits(&x.volume, &y.volume, sizeof(double)) && same_bits(&x.oi, &y.oi, sizeof(double)) &&
           x.exr == y.exr;
}

void check(const std::string& line, bool dated) {
    datamanager::PriceLine direct, streamed;
    const auto a = datamanager::PriceTextReader::parse(line, dated, direct);
    const auto b = datamanager::PriceTextReader::parse_by_streams(line, dated, streamed);
    // The verdicts must agree on a refused line too. The fields are compared only after both calls
    // return ok, because a refused line has no result to rely on.
    if (a != b || (a == datamanager::PriceTextReader::Parse::ok && !same(direct, streamed))) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    datamanager::PriceTextReader reader(input);
    std::string line;
    // The line is read before the count is tested, and the cap of 10000 keeps an input made of
    // very many short lines from running too long.
    for (int i = 0; reader.read_line(line) && i < 10000; ++i) {
        if (line.size() > datamanager::PriceTextReader::max_line) __builtin_trap();
        reader.end_line();
        // The same line goes through both modes whatever it holds, so text without a date also
        // reaches the dated parser.
        check(line, true);
        check(line, false);
    }
    return 0;
}
