#pragma once
// The kernels of dense_windows in the processor's widest registers (sixteen floats or eight
// doubles a register, with masks), for processors that have them. Each does the very operations of
// its plain form in dense_windows, or, where the plain form's sums are exact, sums that are the
// same exact sums: the results are the same bit for bit.
#include <cstdint>

namespace ledra::detail {

// Whether the wide forms serve the kernels: asked once, as the library loads.
bool wide_kernels();
// Turns them on or off (on only where the processor has them): lets a test run the plain forms
// too. Not for use while other threads compute.
void use_wide_kernels(bool on);

namespace wide {

// As sums_exactly over v[from, to): the values whose flag is 0, every one when invalid is null.
bool sums_exactly(const float* v, const std::uint8_t* invalid, int from, int to);
int gather_all_valid(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values);
void scatter_to_valid(const float* dense, const std::uint8_t* invalid, int from, int to, float* out);
void exact_window_sums(const float* v, int count, int n, double* sums);
double exact_windows_taken(const float* v, int count, int n, float divisor, float* out);

} // namespace wide
} // namespace ledra::detail
