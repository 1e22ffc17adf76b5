#pragma once
// The 16-byte vector types that Sequence stores its values in: four floats (F32vec4) or eight
// 16-bit integers (Is16vec8). With SSE2 they wrap the register types so the arithmetic kernels can
// load them directly; without it they are plain aligned arrays and only the scalar kernels run.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

#if defined(__SSE2__)
struct alignas(16) F32vec4 {
    __m128 vec;
};
struct alignas(16) Is16vec8 {
    __m128i vec;
};
#else
struct alignas(16) F32vec4 {
    float vec[4];
};
struct alignas(16) Is16vec8 {
    std::int16_t vec[8];
};
#endif

// The vector type of instances without a dedicated one (a sequence of doubles): a 16-byte block of
// values, used only for its layout.
template <class T> struct alignas(16) ScalarVector {
    T vec[16 / sizeof(T) > 0 ? 16 / sizeof(T) : 1];
};

} // namespace ledra
