#include <ledra/real_p4ve.h>
#include <ledra/stock.h>

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace ledra {

namespace {

bool nearly_integer(double y) { return std::fabs(y - std::trunc(y + 0.5)) < 0.002; }

// Mantissa of a non-negative value in the unit of a code; negative values (reported by the
// flags) encode as 0 rather than wrapping.
std::uint32_t mantissa(double x, int code)
{
    if (!(x > 0)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(x / std::pow(10.0, code - 5) + 0.5));
}

// Largest mantissas a record holds: 0xFFFF in a price reads as "no record".
constexpr double MaxPriceMantissa = 0xFFFE;
constexpr double MaxVolumeMantissa = 0xFFFFFF;

bool fits(double x, int code, double max_mantissa)
{
    return std::isfinite(x) && !(x / std::pow(10.0, code - 5) + 0.5 >= max_mantissa + 1);
}

void put_blank(P4VE& out)
{
    out.close = out.low = out.high = out.open = 0xFFFF;
    out.volume = 0xFFFFFF00u | 5;
    out.oi = 0xFFFFFF00u | 5;
    out.exr = 0x7FFF;
}

} // namespace

int RealP4VE::precision_code(double x)
{
    if (nearly_integer(x)) {
        if (nearly_integer(x / 100)) return nearly_integer(x / 1000) ? 8 : 7;
        return nearly_integer(x / 10) ? 6 : 5;
    }
    if (nearly_integer(x * 100)) return nearly_integer(x * 10) ? 4 : 3;
    return nearly_integer(x * 1000) ? 2 : 1;
}

int RealP4VE::magnitude_code(double x)
{
    if (x <= 5) return 1;
    if (x <= 50) return 2;
    if (x <= 500) return 3;
    if (x <= 5000) return 4;
    if (x <= 50000) return 5;
    if (x <= 500000) return 6;
    if (x <= 5000000) return 7;
    return 8;
}

int RealP4VE::put(P4VE& out) const
{
    if (close < 0) {
        put_blank(out);
        return 0;
    }
    for (double x : {close, low, high, open, volume, oi}) {
        if (!std::isfinite(x)) {
            put_blank(out);
            return OutOfRange;
        }
    }
    int flags = 0;
    if (high < open || high < close || low > open || low > close || volume < 0) flags |= Inconsistent;

    // The unit rules read non-negative values: a negative volume (flagged above) counts as 0.
    double v = volume < 0 ? 0 : volume;
    int vprec = std::min(precision_code(v), precision_code(oi));
    int vcode = std::max({vprec, magnitude_code(v / 200), magnitude_code(oi / 200)});
    if (vcode > vprec) flags |= VolumeRounded;
    if (!fits(v, vcode, MaxVolumeMantissa) || !fits(oi, vcode, MaxVolumeMantissa)) {
        put_blank(out);
        return OutOfRange;
    }
    out.volume = ((mantissa(v, vcode) & 0xFFFFFF) << 8) | static_cast<std::uint32_t>(vcode);

    int pprec = std::min({precision_code(close), precision_code(low), precision_code(high), precision_code(open)});
    int pcode = std::max({pprec, magnitude_code(high), magnitude_code(close)});
    if (pcode > pprec) flags |= PriceRounded;
    for (double x : {close, low, high, open}) {
        if (!fits(x, pcode, MaxPriceMantissa)) {
            put_blank(out);
            return OutOfRange;
        }
    }
    out.close = static_cast<std::uint16_t>(mantissa(close, pcode));
    out.low = static_cast<std::uint16_t>(mantissa(low, pcode));
    out.high = static_cast<std::uint16_t>(mantissa(high, pcode));
    out.open = static_cast<std::uint16_t>(mantissa(open, pcode));
    out.oi = ((mantissa(oi, vcode) & 0xFFFFFF) << 8) | static_cast<std::uint32_t>(pcode);

    if (exr >= -99 && exr <= 30000) {
        out.exr = exr;
    } else {
        out.exr = 0;
        flags |= Inconsistent;
    }
    return flags;
}

std::istream& operator>>(std::istream& is, RealP4VE& day)
{
    if (!(is >> day.open >> day.high >> day.low >> day.close >> day.volume >> day.oi)) return is;
    int exr = 0;
    if (is >> exr) {
        day.exr = static_cast<std::int16_t>(std::clamp(exr, -32768, 32767));
    } else {
        is.clear(is.rdstate() & ~std::ios::failbit);
        // A line without the column has no ex-rights event. Its open interest is no ex-rights
        // value: taken as one, a futures contract's open interest would re-base its history.
        day.exr = 0;
    }
    return is;
}

std::ostream& operator<<(std::ostream& os, const RealP4VE& day)
{
    for (double x : {day.open, day.high, day.low, day.close, day.volume, day.oi}) os << HumanReal(x) << '\t';
    return os << day.exr;
}

} // namespace ledra
