#pragma once
// The element-wise loops behind the sequence arithmetic, in two forms that give identical results
// bit for bit: ScalarKernels, one position at a time, and VectorKernels, sixteen bytes at a time
// with SSE2 (four floats, eight 16-bit values, sixteen flags). Sequences use VectorKernels;
// without SSE2 it runs the scalar loops. Both are public so tests and benchmarks can hold one
// against the other.
//
// Flags are one byte per position: 0 valid, anything else invalid. The operations with a constant
// and the unary operations touch only the valid positions of [from, to). The operations with
// another sequence work on every position of [from, to) whatever the flags (the caller widens the
// stretch to whole vectors; positions outside its range are scratch) and mark a position invalid
// where a divisor is 0. Values and flags are expected 16-byte aligned at positions that are
// multiples of 8.
#include <cstdint>

namespace ledra {

#define LEDRA_SEQUENCE_KERNELS                                                                                         \
    static void add_constant(float* v, const std::uint8_t* inv, int from, int to, float c);                            \
    static void subtract_constant(float* v, const std::uint8_t* inv, int from, int to, float c);                       \
    static void multiply_constant(float* v, const std::uint8_t* inv, int from, int to, float c);                       \
    static void divide_constant(float* v, const std::uint8_t* inv, int from, int to, float c);                         \
    static void abs(float* v, const std::uint8_t* inv, int from, int to);                                              \
    static void negate(float* v, const std::uint8_t* inv, int from, int to);                                           \
    static void square(float* v, const std::uint8_t* inv, int from, int to);                                          \
    static void square_root(float* v, std::uint8_t* inv, int from, int to);                                            \
    static void log10(float* v, std::uint8_t* inv, int from, int to);                                                  \
    static void add(float* a, const float* b, int from, int to);                                                       \
    static void subtract(float* a, const float* b, int from, int to);                                                  \
    static void multiply(float* a, const float* b, int from, int to);                                                  \
    static void divide(float* a, const float* b, std::uint8_t* inv, int from, int to);                                 \
    static void drop_rate(float* a, const float* b, std::uint8_t* inv, int from, int to);                              \
    static void add_constant(short* v, const std::uint8_t* inv, int from, int to, short c);                            \
    static void subtract_constant(short* v, const std::uint8_t* inv, int from, int to, short c);                       \
    static void multiply_constant(short* v, const std::uint8_t* inv, int from, int to, short c);                       \
    /* a divisor of 0 leaves the values as they are */                                                                 \
    static void divide_constant(short* v, const std::uint8_t* inv, int from, int to, short c);                         \
    static void abs(short* v, const std::uint8_t* inv, int from, int to);                                              \
    static void negate(short* v, const std::uint8_t* inv, int from, int to);                                           \
    static void square(short* v, const std::uint8_t* inv, int from, int to);                                           \
    static void square_root(short* v, std::uint8_t* inv, int from, int to);                                            \
    static void log10(short* v, std::uint8_t* inv, int from, int to);                                                  \
    static void add(short* a, const short* b, int from, int to);                                                       \
    static void subtract(short* a, const short* b, int from, int to);                                                  \
    static void multiply(short* a, const short* b, int from, int to);                                                  \
    static void divide(short* a, const short* b, std::uint8_t* inv, int from, int to);                                 \
    static void drop_rate(short* a, const short* b, std::uint8_t* inv, int from, int to);                              \
    /* out = a | b over [from, to) */                                                                                  \
    static void or_flags(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int from, int to);           \
    /* the valid positions of [from, to) in ascending order; returns their count */                                    \
    static int valid_positions(const std::uint8_t* inv, int from, int to, int* out);                                   \
    /* shifts by n valid positions over [begin, end), moving begin or end as the shift requires */                     \
    static void shift_backward(float* v, const std::uint8_t* inv, int& begin, int& end, int n);                        \
    static void shift_forward(float* v, const std::uint8_t* inv, int& begin, int& end, int n);                         \
    static void shift_backward(short* v, const std::uint8_t* inv, int& begin, int& end, int n);                        \
    static void shift_forward(short* v, const std::uint8_t* inv, int& begin, int& end, int n);

struct ScalarKernels {
    LEDRA_SEQUENCE_KERNELS
};

struct VectorKernels {
    LEDRA_SEQUENCE_KERNELS
};

#undef LEDRA_SEQUENCE_KERNELS

} // namespace ledra
