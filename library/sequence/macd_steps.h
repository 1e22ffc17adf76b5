#pragma once
// The tight loop of the MACD lines: the fast, slow and signal exponential averages moved over
// valid values side by side once all three have begun. Two forms with the very same operations
// in double, so the same results bit for bit: one for every processor, and one for processors
// with the wider registers' encoding that moves the three averages in one register.
#include <cstdint>

namespace ledra::detail {

// What the MACD nodes write: the MACD line, the signal line or the histogram.
enum class MacdLine { macd, signal, histogram };

// Each average's state (its value in double) and weight of a new value (2 / (n + 1)).
struct MacdAverages {
    double fast, slow, signal;
    double fast_alpha, slow_alpha, signal_alpha;
};

// Moves the averages over the valid values of [from, to) (v: the series' values from position 0,
// invalid: its flags), each by alpha times the distance to its value (the signal average's value:
// the MACD value, fast minus slow as floats), and writes the line to the same days of out: the
// MACD value, the signal average as a float, or the MACD value less that; copies the flags of
// [from, to) into flags on the way. The form for every processor; macd_steps chooses the faster
// one this processor has.
void macd_steps_narrow(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                       MacdLine line, float* out, std::uint8_t* flags);
// The same in the wider registers; false (and nothing written) on a processor without them.
bool macd_steps_wide(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                     MacdLine line, float* out, std::uint8_t* flags);
void macd_steps(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                MacdLine line, float* out, std::uint8_t* flags);

// One series' macd_steps, as its arguments.
struct MacdWalk {
    const float* v;
    const std::uint8_t* invalid;
    int from;
    int to;
    MacdAverages averages;
    MacdLine line;
    float* out;
    std::uint8_t* flags;
};
// macd_steps for each walk, four walks at a time side by side, one a lane of the 256-bit
// registers, over the days they share (where the lane kernels serve): each walk's averages are
// dependent chains of steps, and four series' chains cost little more than one's. Each lane does
// the very operations of the one-series steps, so each walk's results are theirs bit for bit.
void macd_walks(const MacdWalk* walks, int count);

} // namespace ledra::detail
