#pragma once
// The method's per-bar results: states, the signal flag word and the tolerant level comparisons.
// Shared by every engine of the position method.
#include <cstdint>

namespace morvid {

// State of the method (the high nibble of a bar's state byte).
inline constexpr int STATE_NEUTRAL = 0;
inline constexpr int STATE_YO = 1; // shown as buy
inline constexpr int STATE_IN = 2; // shown as sell

// Signal flags of a bar.
inline constexpr std::uint32_t SIG_TURN_YO = 0x1;
inline constexpr std::uint32_t SIG_TURN_IN = 0x2;
inline constexpr std::uint32_t SIG_ADD = 0x4;
inline constexpr std::uint32_t SIG_CLOSE_1 = 0x10; // 3 thirds to 2
inline constexpr std::uint32_t SIG_CLOSE_2 = 0x20; // to 1 third
inline constexpr std::uint32_t SIG_CLOSE_3 = 0x40; // to no thirds
inline constexpr std::uint32_t SIG_AGAIN = 0x80;
inline constexpr std::uint32_t SIG_RULE_42 = 0x100;
inline constexpr std::uint32_t SIG_RULE_NORMAL = 0x1000;
inline constexpr std::uint32_t SIG_TURN_PLAIN = 0x2000;
inline constexpr std::uint32_t SIG_AGAIN_42 = 0x4000;

// The combinations the turn rules set.
inline constexpr std::uint32_t TURN_IN_NORMAL = SIG_TURN_IN | SIG_RULE_NORMAL | SIG_TURN_PLAIN;         // 0x3002
inline constexpr std::uint32_t TURN_YO_NORMAL = SIG_TURN_YO | SIG_RULE_NORMAL | SIG_TURN_PLAIN;         // 0x3001
inline constexpr std::uint32_t TURN_IN_AGAIN_NORMAL = SIG_TURN_IN | SIG_AGAIN | SIG_RULE_NORMAL;        // 0x1082
inline constexpr std::uint32_t TURN_YO_AGAIN_NORMAL = SIG_TURN_YO | SIG_AGAIN | SIG_RULE_NORMAL;        // 0x1081
inline constexpr std::uint32_t TURN_IN_AGAIN_42 = SIG_TURN_IN | SIG_AGAIN | SIG_RULE_42 | SIG_AGAIN_42; // 0x4182
inline constexpr std::uint32_t TURN_YO_AGAIN_42 = SIG_TURN_YO | SIG_AGAIN | SIG_RULE_42 | SIG_AGAIN_42; // 0x4181
inline constexpr std::uint32_t TURN_IN_42 = SIG_TURN_IN | SIG_RULE_42 | SIG_TURN_PLAIN;                 // 0x2102
inline constexpr std::uint32_t TURN_YO_42 = SIG_TURN_YO | SIG_RULE_42 | SIG_TURN_PLAIN;                 // 0x2101

// When a plain turn and a repeated turn fire on one bar the plain turn wins: the repeat goes,
// and a repeated 42 turn takes its 42 rule bit with it.
constexpr std::uint32_t ResolveTurn(std::uint32_t flags) {
    if ((flags & SIG_TURN_PLAIN) && (flags & SIG_AGAIN)) {
        flags &= ~SIG_AGAIN;
        if (flags & SIG_AGAIN_42) flags &= ~(SIG_AGAIN_42 | SIG_RULE_42);
    }
    return flags;
}

// Levels come out of divisions, so the rules that say so compare with a small tolerance;
// every other comparison of the rules is exact.
inline constexpr double LEVEL_EPSILON = 0.00001;
// a >= b within the tolerance.
constexpr bool at_least(double a, double b) {
    return a - b >= -LEVEL_EPSILON;
}
// a <= b within the tolerance.
constexpr bool at_most(double a, double b) {
    return a - b <= LEVEL_EPSILON;
}

} // namespace morvid
