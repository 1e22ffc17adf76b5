// The tight loop of the MACD lines in both its forms (for every processor, and in the wider
// registers where the processor has them) against the day-by-day walk of the three averages, bit
// for bit, over patterns of missing days: every valid day written, every missing day left alone,
// the flags of the range copied and none outside it.
#include "macd_steps.h"
#include "wide_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace ledra::detail;

namespace {

constexpr int Days = 700;
// What a missing day of an output holds before and after the walk, and a flag outside the range.
constexpr float untouched = -12345.5f;
constexpr std::uint8_t unset = 0x5A;

struct Pattern {
    const char* name;
    int from, to;
    bool (*missing)(int day);
};

const Pattern patterns[] = {
    {"none missing", 0, Days, [](int) { return false; }},
    {"every seventh and thirteenth", 0, Days, [](int d) { return d % 7 == 3 || d % 13 == 0; }},
    {"runs of nine", 0, Days, [](int d) { return d / 9 % 3 == 1; }},
    {"alternate days", 0, Days, [](int d) { return d % 2 == 1; }},
    {"missing at both ends", 0, Days, [](int d) { return d < 40 || d >= Days - 25; }},
    {"one stretch of four", 0, Days, [](int d) { return d < 300 || d >= 304; }},
    // Past the first four valid days, the walk ends one to four days into a round of four.
    {"a stretch of five", 0, Days, [](int d) { return d < 300 || d >= 305; }},
    {"six valid days, a gap among them", 0, Days, [](int d) { return d < 300 || d == 302 || d >= 307; }},
    {"seven valid days, missing days after", 0, Days, [](int d) { return d < 300 || d >= 307; }},
    {"eight valid days up to the end", Days - 60, Days, [](int d) { return d < Days - 8; }},
    {"three valid days", 0, Days, [](int d) { return d != 5 && d != 17 && d != 600; }},
    {"one valid day", 0, Days, [](int d) { return d != 350; }},
    {"none valid", 0, Days, [](int) { return true; }},
    {"an empty range", 200, 200, [](int) { return false; }},
    {"a short range", 100, 106, [](int d) { return d == 102; }},
};

// Prices that wander from 1,000 with tick-sized steps, a flat stretch, signed zeros and tiny and huge values.
std::vector<float> prices()
{
    std::vector<float> v(Days);
    std::uint32_t seed = 2024;
    float price = 1000;
    for (int d = 0; d < Days; ++d) {
        seed = seed * 1664525u + 1013904223u;
        price *= 0.97f + 0.06f * static_cast<float>(seed >> 8) / 16777216.0f;
        v[d] = price;
    }
    for (int d = 120; d < 160; ++d)
        v[d] = 1234.5f;
    v[200] = 0.0f;
    v[201] = -0.0f;
    v[202] = -0.0f;
    v[250] = 1e-30f;
    v[251] = 3e30f;
    v[252] = -3e30f;
    return v;
}

// The lines as the plain walk forms them, day by day.
std::vector<float> walked(const std::vector<float>& v, const std::vector<std::uint8_t>& invalid, const Pattern& p,
                          const MacdAverages& a, MacdLine line)
{
    std::vector<float> out(Days, untouched);
    double fast = a.fast, slow = a.slow, signal = a.signal;
    for (int d = p.from; d < p.to; ++d) {
        if (invalid[d] != 0) continue;
        fast += a.fast_alpha * (v[d] - fast);
        slow += a.slow_alpha * (v[d] - slow);
        const float macd = static_cast<float>(fast) - static_cast<float>(slow);
        signal += a.signal_alpha * (macd - signal);
        out[d] = line == MacdLine::macd     ? macd
                 : line == MacdLine::signal ? static_cast<float>(signal)
                                            : macd - static_cast<float>(signal);
    }
    return out;
}

// The flags the walk leaves: the input's in [from, to) (a missing day's own value), unset elsewhere.
std::vector<std::uint8_t> copied(const std::vector<std::uint8_t>& invalid, const Pattern& p)
{
    std::vector<std::uint8_t> flags(Days, unset);
    for (int d = p.from; d < p.to; ++d)
        flags[d] = invalid[d];
    return flags;
}

::testing::AssertionResult same_bits(const std::vector<float>& got, const std::vector<float>& want)
{
    for (int d = 0; d < Days; ++d)
        if (std::bit_cast<std::uint32_t>(got[d]) != std::bit_cast<std::uint32_t>(want[d]))
            return ::testing::AssertionFailure() << "day " << d << ": " << got[d] << " against " << want[d];
    return ::testing::AssertionSuccess();
}

double alpha(int n)
{
    return 2.0 / (n + 1.0);
}

// The averages as they stand once all have begun: typical lengths, the shortest (each average
// is its value), and states far from the values.
const MacdAverages averages[] = {
    {1003.25, 998.5, 1.75, alpha(12), alpha(26), alpha(9)},
    {1000, 1000, 0, alpha(1), alpha(1), alpha(1)},
    {-5e3, 7e4, -300, alpha(3), alpha(200), alpha(2)},
};

const MacdLine lines[] = {MacdLine::macd, MacdLine::signal, MacdLine::histogram};

TEST(MacdSteps, BothFormsWalkEveryValidDayAsTheDayByDayWalk)
{
    const std::vector<float> v = prices();
    const bool wide = has_wide_registers();
    for (const Pattern& p : patterns)
        for (const MacdAverages& a : averages)
            for (const MacdLine line : lines) {
                std::vector<std::uint8_t> invalid(Days);
                for (int d = 0; d < Days; ++d)
                    invalid[d] = p.missing(d) ? static_cast<std::uint8_t>(1 + d % 3) : 0;
                const std::vector<float> want = walked(v, invalid, p, a, line);
                SCOPED_TRACE(std::string(p.name) + ", line " + std::to_string(static_cast<int>(line)) +
                             ", fast alpha " + std::to_string(a.fast_alpha));

                const std::vector<std::uint8_t> want_flags = copied(invalid, p);

                std::vector<float> narrow(Days, untouched);
                std::vector<std::uint8_t> flags(Days, unset);
                macd_steps_narrow(v.data(), invalid.data(), p.from, p.to, a, line, narrow.data(), flags.data());
                EXPECT_TRUE(same_bits(narrow, want));
                EXPECT_EQ(flags, want_flags);

                std::vector<float> wider(Days, untouched);
                flags.assign(Days, unset);
                EXPECT_EQ(macd_steps_wide(v.data(), invalid.data(), p.from, p.to, a, line, wider.data(), flags.data()),
                          wide);
                if (wide) {
                    EXPECT_TRUE(same_bits(wider, want));
                    EXPECT_EQ(flags, want_flags);
                }

                std::vector<float> chosen(Days, untouched);
                flags.assign(Days, unset);
                macd_steps(v.data(), invalid.data(), p.from, p.to, a, line, chosen.data(), flags.data());
                EXPECT_TRUE(same_bits(chosen, want));
                EXPECT_EQ(flags, want_flags);
            }
}

} // namespace
