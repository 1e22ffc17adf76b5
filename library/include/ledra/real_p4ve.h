#pragma once
// One trading day in real numbers, the form in which prices are imported from text; put
// chooses the exponent codes and encodes the day into the file's 18-byte record.
#include <ledra/p4ve.h>

#include <cstdint>
#include <iosfwd>

namespace ledra {

struct RealP4VE {
    // put's flags
    static constexpr int Inconsistent = 1;   // prices out of order, negative volume, ex-rights out of range
    static constexpr int PriceRounded = 4;   // the prices' magnitude forced a coarser unit
    static constexpr int VolumeRounded = 16; // the same for volume or open interest
    // A price, or the volume, too large and corrected: part of the writer's flags, but put never
    // corrects a value (one that does not fit is OutOfRange); the data manager's log still has
    // their lines.
    static constexpr int PriceOverflow = 2;
    static constexpr int VolumeOverflow = 8;
    // A value the record cannot hold (a price mantissa beyond 0xFFFE, a volume or open-interest
    // mantissa beyond 24 bits, or a value that is not finite): the record is left blank.
    static constexpr int OutOfRange = 256;

    double close = 0;
    double low = 0;
    double high = 0;
    double open = 0;
    double volume = 0;
    double oi = 0;
    std::int16_t exr = 0;

    int put(P4VE& out) const;

    // The unit codes of the rules put applies: the coarsest unit a value is a multiple of,
    // and the smallest unit that keeps its mantissa small.
    static int precision_code(double x);
    static int magnitude_code(double x);
};

std::istream& operator>>(std::istream& is, RealP4VE& day);
std::ostream& operator<<(std::ostream& os, const RealP4VE& day);

} // namespace ledra
