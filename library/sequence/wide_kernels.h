#pragma once
// The kernels of dense_windows in the processor's widest registers (sixteen floats or eight
// doubles a register, with masks), for processors that have them. Each does the very operations of
// its plain form in dense_windows, or, where the plain form's sums are exact, sums that are the
// same exact sums: the results are the same bit for bit.
#include <cstdint>

namespace ledra::detail {

// Whether the processor and the system have the 256-bit registers' encoding (AVX), which some
// kernels take where they have it: asked once.
bool has_wide_registers();

// Whether the processor has the permutes across the halves of the 256-bit registers (AVX2),
// which the gathers of the valid days take where they have them: asked once.
bool has_wide_permutes();

// Whether the wide forms serve the kernels below (sixteen floats a register, AVX-512): asked
// once, as the library loads.
bool wide_kernels();
// Whether the lane kernels below (namespace lanes, and the MACD walks side by side) serve: the
// processor has the 256-bit registers' encoding (AVX) and a population count. Asked once, as the
// library loads.
bool lane_kernels();
// Turns both kinds on or off (on only where the processor has them): lets a test run the plain
// forms too. Not for use while other threads compute.
void use_wide_kernels(bool on);
// The lane kernels alone, without the widest registers' forms (on only where the processor has
// them): what a processor without AVX-512 runs, which a test can then run on one that has it.
void use_lane_kernels_only();

namespace wide {

// As sums_exactly over v[from, to): the values whose flag is 0, every one when invalid is null.
bool sums_exactly(const float* v, const std::uint8_t* invalid, int from, int to);
int gather_all_valid(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values);
void scatter_to_valid(const float* dense, const std::uint8_t* invalid, int from, int to, float* out);
int gather_exactly(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values, bool& exact);
void exact_window_sums(const float* v, int count, int n, double* sums);
double exact_windows_taken(const float* v, int count, int n, float divisor, float* out);
// The exact window sums over n of v's rises (values above 0, the others as +0) into rise_sums and
// of its falls (below 0) into fall_sums, at k from n - 1 to count - 1, in one pass over v.
void exact_rise_fall_sums(const float* v, int count, int n, double* rise_sums, double* fall_sums);

// Each valid day i of [from, to) of x (its values and flags from position 0, its range from
// begin) against the valid value n valid days before it, e: momentum x[i] - e, or (Rate) rate of
// change x[i] / e with flags[i] set where e is 0. The days before from only give earlier values;
// from lies after the n-th valid day; n from 1 to longest_delay. Missing days get some value.
constexpr int longest_delay = 16;
void momentum(const float* x, const std::uint8_t* invalid, int begin, int from, int to, int n, float* out);
void rate_of_change(const float* x, const std::uint8_t* invalid, int begin, int from, int to, int n, float* out,
                    std::uint8_t* flags);

} // namespace wide

// Kernels that move values through the lanes of the 256-bit registers (lane_kernels.cpp): lane
// permutes of four floats, and several series side by side, one a lane; used where lane_kernels()
// says they serve.
namespace lanes {

// momentum and rate of change as in wide, for any delay, in two passes (with AVX2 one walk that
// runs the second a few dozen days behind the first): the valid values of [begin, to) packed side
// by side into dense (room for a DenseWindows region), then each valid day of [from, to) against
// the packed value n places before its own, taken to its day again; from is the day after the
// n-th valid one. The flags of [begin, to) are copied into flags on the way. Missing days get
// some value.
void momentum(const float* x, const std::uint8_t* invalid, int begin, int from, int to, float* dense, float* out,
              std::uint8_t* flags);
void rate_of_change(const float* x, const std::uint8_t* invalid, int begin, int from, int to, float* dense,
                    float* out, std::uint8_t* flags);

// One series' exponential average on its way: the series' values and flags from position 0, the
// days [from, to) still to walk, the average before from in double, the weight of a new value
// (2 / (n + 1)) and where the averages go (from position 0).
struct ExpAverageWalk {
    const float* x;
    const std::uint8_t* invalid;
    int from;
    int to;
    double average;
    double alpha;
    float* out;
};
// Moves each walk's average over the valid days of its [from, to) as the one-series walk does,
// average += alpha * (value - average) in double, and writes each valid day's average as a float;
// the missing days' values and all flags are left as they are. Four walks at a time move side by
// side, one a lane of the 256-bit registers, over the days they share (where those serve): each a
// dependent chain of steps, four chains cost little more than one.
void exp_average_walks(const ExpAverageWalk* walks, int count);

} // namespace lanes
} // namespace ledra::detail
