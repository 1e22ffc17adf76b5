#pragma once
// PKizami: the step setting of one code, as the settings store it and the runner applies it.
#include <cstdint>
#include <vector>

namespace morvid {

// Step kinds.
inline constexpr int KIZAMI_FIXED = 0;    // the first step value, a tick code
inline constexpr int KIZAMI_STANDARD = 1; // the banded standard step
inline constexpr int KIZAMI_VARIABLE = 2; // one N-th of the price, N = value

struct PKizami {
    int kind = KIZAMI_STANDARD;
    std::vector<std::int32_t> steps{1}; // tick codes; the fixed step uses the first
    int value = 1;                      // N of the variable step
    int mode = 0;                       // method mode 0..3 of the code settings; engines take 0 and 1

    int count() const { return static_cast<int>(steps.size()); }

    // A standard-step record (kind 1, value 1, mode 0) with n steps: {1} for 1, the seven band
    // steps 1, 5, 10, 50, 100, 1000, 10000 for 7, n ones otherwise (none for n below 1).
    void SetCount(int n);
    // The seven band steps derived from an older record's reference price and its two steps.
    void FromOldRecord(std::int32_t price, std::uint16_t stepA, std::uint16_t stepB);
    void CopyFrom(const PKizami& other) { *this = other; }
};

} // namespace morvid
