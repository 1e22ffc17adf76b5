// The wave method's turning points and change rates.
#include "engine/wave_turning_points.h"

#include "swell_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace swellmark {
namespace {

using test::ExampleCloses;
using test::state_with_closes;

// One turning point: the close at the extreme, the day it fell on and the later day whose close
// confirmed it. Days count from 1.
struct Turn {
    float value;
    int extreme, confirm;
    // Exact comparison, floats included: an expected value must be the very close the pass read,
    // not one near it.
    bool operator==(const Turn&) const = default;
};

// Lets GoogleTest print the turns when a comparison of two lists fails.
std::ostream& operator<<(std::ostream& os, const Turn& t) {
    return os << "(" << t.value << ", " << t.extreme << ", " << t.confirm << ")";
}

// Reads the table from slot 1, as its slots are numbered from 1 and slot 0 holds no turn.
std::vector<Turn> turns_of(const TurningPointTable& t) {
    std::vector<Turn> out;
    for (int k = 1; k <= *t.count; ++k)
        out.push_back({t.value[k], t.extreme_day[k], t.confirm_day[k]});
    return out;
}

// The base is the mean of the two closes, so swapping them only flips the sign: 120 against 100
// gives 20 * 200 / 220 = 18.18, not 20. A sum of zero has no rate.
TEST(WaveChangeRate, DifferenceTimesTwoHundredOverTheSum) {
    EXPECT_FLOAT_EQ(WaveChangeRate(120, 100), 18.181818f);
    EXPECT_FLOAT_EQ(WaveChangeRate(100, 130), -26.086956f);
    EXPECT_FLOAT_EQ(WaveChangeRate(150, 100), 40.0f);
    EXPECT_EQ(WaveChangeRate(0, 0), NoValue);
}

TEST(WaveFactors, TwentyFivePercent) {
    WaveFactors f = wave_factors(0.25f);
    // The up factor solves (u - 1) * 200 / (u + 1) = 25, so u = 2.25 / 1.75, and the down factor
    // is its reciprocal. Compared exactly, because closes lying right on a limit depend on the
    // last bit.
    EXPECT_EQ(f.up, 1.2857143f);
    EXPECT_EQ(f.down, 0.7777778f);
    // A move by the up factor has the change rate of the wave rate.
    EXPECT_NEAR(WaveChangeRate(100 * f.up, 100), 25.0f, 1e-4);
}

// The low of 100 is confirmed by 130, which reaches 100 * 1.2857 = 128.57. The high of 130 is
// confirmed by 100, below 130 * 0.7778 = 101.1, and the low of 95 by 130, above 122.1.
TEST(FindWaveTurningPoints, WorkedExample) {
    auto state = state_with_closes(ExampleCloses);
    WaveTurningPoints own;
    TurningPointTable table = own.table();
    EXPECT_EQ(FindWaveTurningPoints(*state, table, 1, state->DayCount), 1);
    EXPECT_EQ(turns_of(table), (std::vector<Turn>{{100, 1, 3}, {130, 3, 5}, {95, 6, 7}}));
    EXPECT_EQ(FirstIsTop(*state, table), 0);
    // A turning point's rate is taken against the one before it: 130 against 100, then 95 against
    // 130.
    EXPECT_NEAR(turning_point_rate(table, 2), 26.09f, 0.005);
    EXPECT_NEAR(turning_point_rate(table, 3), -31.11f, 0.005);

    DayFloats rates;
    BuildDailyChangeRates(*state, table, FirstExtreme::NoValue, rates);
    // Each day is measured against the latest extreme before it, so an extreme day still closes
    // the old leg: day 6 is 95 against 130, day 7 is 130 against 95. Day 1 has no extreme before
    // it, and the FirstExtreme argument decides what it gets.
    const float expected[] = {NoValue, 18.18f, 26.09f, -16.67f, -26.09f, -31.11f, 31.11f, 38.30f};
    for (int day = 1; day <= 8; ++day)
        EXPECT_NEAR(rates[day], expected[day - 1], 0.005) << day;
    EXPECT_EQ(rates[9], NoValue);
    BuildDailyChangeRates(*state, table, FirstExtreme::Zero, rates);
    EXPECT_EQ(rates[1], 0);
    EXPECT_NEAR(rates[2], 18.18f, 0.005);
}

TEST(FindWaveTurningPoints, KindsAlternateFromTheFirst) {
    auto state = state_with_closes(ExampleCloses);
    WaveTurningPoints own;
    TurningPointTable table = own.table();
    FindWaveTurningPoints(*state, table, 1, state->DayCount);
    // Needs the filled table, so it comes after the pass. Every other kind follows from this one
    // by whether k is odd or even.
    own.first_is_top = FirstIsTop(*state, table);
    struct Case {
        int day, k;
        bool top;
    } cases[] = {{1, 1, false}, {3, 2, true}, {6, 3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(turning_point_on(table, c.day), c.k) << c.day;
        EXPECT_EQ(is_top(own.first_is_top, c.k), c.top) << c.day;
    }
    // 0 can mean "none" because turning points are numbered from 1.
    EXPECT_EQ(turning_point_on(table, 2), 0);
    EXPECT_EQ(turning_point_on(table, 7), 0); // a confirmation day is no extreme
    EXPECT_TRUE(is_top(1, 1));
    EXPECT_FALSE(is_top(1, 2));
}

TEST(FindWaveTurningPoints, Cases) {
    const float u = wave_factors(0.25f).up;
    const float d = wave_factors(0.25f).down;
    struct Case {
        const char* what;
        std::vector<float> closes;
        float threshold;
        // The day the pass is expected to return. When no close passes the threshold this is the
        // last day, as with 5, 8, 9 over 10, which gives 3.
        int start;
        std::vector<Turn> turns;
        // With a single turning point the last close decides: 100 before a last close of 120 is a
        // bottom, 100 before 80 is a top. Without any it is 0.
        int first_is_top;
    } cases[] = {
        {"equal closes change nothing; the tie keeps the first low", {100, 100, 100, 129}, 0, 1, {{100, 1, 4}}, 0},
        {"a later low equal to the running low keeps its day", {100, 90, 95, 90, 120}, 0, 1, {{90, 2, 5}}, 0},
        {"a close of exactly L × u confirms", {100, 100 * u}, 0, 1, {{100, 1, 2}}, 0},
        {"a close just below L × u does not", {100, std::nextafter(100 * u, 0.0f)}, 0, 1, {}, 0},
        {"a fall to exactly H × d confirms a top", {100, 100 * d}, 0, 1, {{100, 1, 2}}, 1},
        {"rising leg: a fall tests for a top first", {100, 130, 101}, 0, 1, {{100, 1, 2}, {130, 2, 3}}, 0},
        {"one bottom below the last close", {100, 130, 120}, 0, 1, {{100, 1, 2}}, 0},
        {"one top at or above the last close", {100, 77, 80}, 0, 1, {{100, 1, 2}}, 1},
        {"the start skips closes not above the threshold", {5, 8, 20, 30}, 10, 3, {{20, 3, 4}}, 0},
        {"no close above the threshold: no turning point", {5, 8, 9}, 10, 3, {}, 0},
        {"a stock without days", {}, 0, 1, {}, 0},
    };
    for (const auto& c : cases) {
        auto state = state_with_closes(c.closes);
        WaveTurningPoints own;
        TurningPointTable table = own.table();
        EXPECT_EQ(FindWaveTurningPoints(*state, table, 1, state->DayCount, c.threshold), c.start) << c.what;
        EXPECT_EQ(turns_of(table), c.turns) << c.what;
        EXPECT_EQ(FirstIsTop(*state, table), c.first_is_top) << c.what;
    }
}

TEST(FindWaveTurningPoints, MissingDayTakesTheDayBefore) {
    auto state = state_with_closes({100, 0, -9999, 130});
    // Only day 1 gets an open, so 98 on days 2 and 3 can only have been carried over. Day 3 takes
    // it from day 2, itself filled a step earlier.
    state->DayOpen[1] = 98;
    WaveTurningPoints own;
    TurningPointTable table = own.table();
    FindWaveTurningPoints(*state, table, 1, state->DayCount);
    EXPECT_EQ(state->DayClose[2], 100);
    EXPECT_EQ(state->DayOpen[2], 98);
    EXPECT_EQ(state->DayClose[3], 100);
    EXPECT_EQ(state->DayOpen[3], 98);
    EXPECT_EQ(turns_of(table), (std::vector<Turn>{{100, 1, 4}}));
}

TEST(FindWaveTurningPoints, FullTableRecordsNoMoreButStillFills) {
    std::vector<float> closes = ExampleCloses;
    // A missing ninth day, after the turn that no longer fits, shows that filling goes on to the
    // end.
    closes.push_back(0);
    auto state = state_with_closes(closes);
    WaveTurningPoints own;
    TurningPointTable table = own.table();
    table.capacity = 2;
    FindWaveTurningPoints(*state, table, 1, state->DayCount);
    EXPECT_EQ(turns_of(table), (std::vector<Turn>{{100, 1, 3}, {130, 3, 5}}));
    EXPECT_EQ(state->DayClose[9], 140);
}

// The pass as its table of directions reads, day by day, kept here as the reference the pass is
// held to.
int reference_pass(SwellState& s, TurningPointTable t, int start, int end, float threshold) {
    *t.count = 0;
    end = std::min(end, LastStorageDay);
    start = std::max(start, 1);
    // Stops at end even if that close fails the threshold too; the main loop then has no day to
    // visit.
    while (start < end && !(s.DayClose[start] > threshold))
        ++start;
    const WaveFactors f = wave_factors(s.WaveRate);
    float L = s.DayClose[start], H = L;
    // A and B are the days of the running low L and high H. D is -1 before the first turn, 0 on a
    // rising leg and 1 on a falling one.
    int A = start, B = start, D = -1;
    bool full = false;
    auto confirm = [&](float value, int extreme, int i, int direction) {
        // Set by the first turn that finds no room, not by the one that takes the last slot.
        if (*t.count >= t.capacity) {
            full = true;
        } else {
            const int n = ++*t.count;
            t.value[n] = value;
            t.extreme_day[n] = static_cast<std::int16_t>(extreme);
            t.confirm_day[n] = static_cast<std::int16_t>(i);
        }
        D = direction;
        // Both extremes restart at the confirming close, so the new leg owes nothing to the old
        // one.
        L = H = s.DayClose[i];
        A = B = i;
    };
    for (int i = start + 1; i <= end; ++i) {
        const float c = s.DayClose[i];
        if (!(c > 0)) {
            s.DayClose[i] = s.DayClose[i - 1];
            s.DayOpen[i] = s.DayOpen[i - 1];
            continue;
        }
        // Placed after the filling, so a full table stops the search for turns but not the repair
        // of missing days.
        if (full) continue;
        const float diff = s.DayClose[i - 1] - c;
        if (diff == 0) continue;
        const bool rise = diff < 0;
        const bool fall = diff > 0;
        // Strict, so a tie keeps the earlier day: in 100, 90, 95, 90, 120 the low stays on day 2.
        const bool high = c > H;
        const bool low = c < L;
        auto set_high = [&] { H = c, B = i; };
        auto set_low = [&] { L = c, A = i; };
        if (D == -1) {
            if (rise && high) {
                if (c >= L * f.up)
                    confirm(L, A, i, 0);
                else
                    set_high();
            } else if (fall && low) {
                if (c <= H * f.down)
                    confirm(H, B, i, 1);
                else
                    set_low();
            }
        } else if (D == 0) {
            if (rise && high) {
                set_high();
            } else if (fall) {
                // Tested before the new low, since a close can be both: after 130, the close 101
                // is a new low and also confirms the top, as 101 * 1.2857 = 129.86. The factor
                // multiplies c, not H, and rounding could make the two forms differ at the limit.
                if (H >= c * f.up)
                    confirm(H, B, i, 1);
                else if (low)
                    set_low();
            }
        } else if (D == 1) {
            if (fall && low) {
                set_low();
            } else if (rise) {
                if (L <= c * f.down)
                    confirm(L, A, i, 0);
                else if (high)
                    set_high();
            }
        }
    }
    return start;
}

// The pass against the reference over generated closes: walks with flat runs, missing days, ties
// and jumps, at ordinary and odd wave rates, thresholds, ranges and a small table; every turning
// point, every filled day and the start day bit for bit.
TEST(FindWaveTurningPoints, SameAsTheTableOfDirections) {
    // Two closes above zero never differ by a rate of 200, so 2.0 and 2.5 lie beyond any real
    // move. With 0 and -0.1 they check that both passes still agree on odd factors.
    const float rates[] = {0.25f, 0.05f, 0.001f, 0.0f, -0.1f, 1.5f, 2.0f, 2.5f};
    // A fixed seed, so a failing run number names the same closes each time.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low bits, which repeat after short periods in such a generator and would spoil
        // the small remainders taken below.
        return seed >> 8;
    };
    for (int run = 0; run < 400; ++run) {
        const int days = 1 + static_cast<int>(next() % 600);
        std::vector<float> closes;
        float c = 1 + static_cast<float>(next() % 2000);
        for (int d = 0; d < days; ++d) {
            // Of sixteen kinds, 0 and 1 are missing days, 2 repeats the last close, 3 jumps, 4
            // starts anew and the rest step by up to 5 percent. A missing day leaves c alone, so
            // the walk resumes where it was.
            const unsigned kind = next() % 16;
            if (kind <= 1) { // missing
                closes.push_back(kind == 0 ? 0.0f : -9999.0f);
                continue;
            }
            if (kind == 3) c = c * (next() % 2 ? 3.0f : 0.3f);        // a jump
            if (kind == 4) c = 1 + static_cast<float>(next() % 2000); // anywhere
            if (kind > 4) c = std::max(0.5f, c * (1 + (static_cast<float>(next() % 201) - 100) / 2000));
            closes.push_back(c);
        }
        // One state for each pass, because both write the filled days into the closes and opens
        // they read.
        auto mine = state_with_closes(closes), theirs = state_with_closes(closes);
        // Each open is its own day number, so a filled day tells which day it was copied from.
        for (int d = 1; d <= days; ++d)
            mine->DayOpen[d] = theirs->DayOpen[d] = static_cast<float>(d);
        mine->WaveRate = theirs->WaveRate = rates[run % std::size(rates)];
        const float threshold = run % 3 == 0 ? 10.0f : 0.0f;
        // In a short run end can fall before start; both passes must then return the same start
        // and no turns.
        const int start = 1 + static_cast<int>(next() % 4), end = days - static_cast<int>(next() % 3);
        WaveTurningPoints a, b;
        TurningPointTable ta = a.table(), tb = b.table();
        ta.capacity = tb.capacity = run % 5 == 0 ? 3 : LastStorageDay;
        const std::string what = "run " + std::to_string(run);
        EXPECT_EQ(FindWaveTurningPoints(*mine, ta, start, end, threshold),
                  reference_pass(*theirs, tb, start, end, threshold))
            << what;
        ASSERT_EQ(turns_of(ta), turns_of(tb)) << what;
        EXPECT_EQ(0, std::memcmp(mine->DayClose.data(), theirs->DayClose.data(), sizeof mine->DayClose)) << what;
        EXPECT_EQ(0, std::memcmp(mine->DayOpen.data(), theirs->DayOpen.data(), sizeof mine->DayOpen)) << what;
    }
}

TEST(BuildDailyChangeRates, NoTurningPointNoSeries) {
    auto state = state_with_closes({100, 101, 102});
    WaveTurningPoints own;
    TurningPointTable table = own.table();
    FindWaveTurningPoints(*state, table, 1, state->DayCount);
    ASSERT_EQ(own.N, 0);
    DayFloats rates;
    // Filled with another value first, so that NoValue proves the call wrote these days, day 0 and
    // the day after the last included.
    rates.fill(5);
    BuildDailyChangeRates(*state, table, FirstExtreme::Zero, rates);
    for (int day = 0; day <= 4; ++day)
        EXPECT_EQ(rates[day], NoValue) << day;
}

TEST(FindWaveTurningPoints, ScanTableOfTheState) {
    auto state = state_with_closes(ExampleCloses);
    TurningPointTable table = state->scan_turning_points();
    EXPECT_EQ(table.capacity, 3000);
    FindWaveTurningPoints(*state, table, 1, state->DayCount);
    // The table only refers to the state's own arrays, so the results are read back from its
    // members.
    EXPECT_EQ(state->WaveTurnCount, 3);
    EXPECT_EQ(state->WaveTurnValue[2], 130);
    EXPECT_EQ(state->WaveTurnDay[3], 6);
    EXPECT_EQ(state->WaveTurnConfirm[1], 3);
}

} // namespace
} // namespace swellmark
