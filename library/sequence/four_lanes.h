#pragma once
// Lane tables for moving a stretch of four (or eight) days through one register permute, shared by the
// kernels that pack a gappy series' valid days together and spread results back.
#include <cstdint>

namespace ledra::detail {

// For each pattern of four days (bit k set: day k valid):
// - packed[m] takes the valid days' values to the front, in order;
// - spread[m] gives day k the front lane that counts the valid days before k, so a valid day
//   gets its own of the packed values back (and a missing day the next valid day's);
// - taken[m] marks the valid days' lanes (all bits set), for a blend that leaves missing days be.
struct FourLanes {
    alignas(16) std::int32_t packed[16][4];
    alignas(16) std::int32_t spread[16][4];
    alignas(16) std::int32_t taken[16][4];
};

constexpr FourLanes make_four_lanes()
{
    FourLanes t{};
    for (int m = 0; m < 16; ++m) {
        int front = 0;
        for (int k = 0; k < 4; ++k) {
            t.packed[m][k] = 0;
            t.spread[m][k] = front;
            t.taken[m][k] = 0;
            if ((m >> k & 1) == 0) continue;
            t.packed[m][front] = k;
            t.taken[m][k] = -1;
            ++front;
        }
    }
    return t;
}

// Hidden: the kernels then find the tables at a fixed distance from their code, where an exported
// table's address is loaded again after every store of bytes.
[[gnu::visibility("hidden")]] inline constexpr FourLanes lanes_of_four = make_four_lanes();

// packed and spread for eight days (bit k set: day k valid), for the permutes across the two
// halves of the 256-bit registers.
struct EightLanes {
    alignas(32) std::int32_t packed[256][8];
    alignas(32) std::int32_t spread[256][8];
};

constexpr EightLanes make_eight_lanes()
{
    EightLanes t{};
    for (int m = 0; m < 256; ++m) {
        int front = 0;
        for (int k = 0; k < 8; ++k) {
            t.packed[m][k] = 0;
            t.spread[m][k] = front;
            if ((m >> k & 1) == 0) continue;
            t.packed[m][front] = k;
            ++front;
        }
    }
    return t;
}

[[gnu::visibility("hidden")]] inline constexpr EightLanes lanes_of_eight = make_eight_lanes();

} // namespace ledra::detail
