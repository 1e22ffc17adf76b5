// The over-reaction step that both over-reaction scans run per stock.
#include "engine/over_reaction.h"

#include "swell_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace swellmark {
namespace {

using test::state_with_closes;

// The two lists run in parallel: rates[i] is the rate that stood in the rate array when days[i]
// was reported.
struct Found {
    std::vector<int> days;
    std::vector<float> rates;
};

// Runs the search and collects what it reports. The rate is read inside the callback, so the
// search must store a day's rate before it reports that day. The wave fields stay in the state for
// the caller to check.
Found over_reactions(SwellState& state, std::int16_t type, float threshold, DayFloats& rates) {
    state.AnalysisType = type;
    Found found;
    FindOverReactions(state, threshold, rates, [&](int day) {
        found.days.push_back(day);
        found.rates.push_back(rates[day]);
    });
    return found;
}

// The rate is the change relative to the mean of the two closes. From 100 to 200 that is 100 / 150
// = 66.67 percent, and from 200 back to 100 it is -66.67. Types 11 and 12 find the rise on day 2,
// types 9 and 10 the fall on day 4.
TEST(FindOverReactions, UpAndDownOfTheExample) {
    struct Case {
        std::int16_t type;
        int day;
        float rate;
    } cases[] = {{11, 2, 66.67f}, {12, 2, 66.67f}, {9, 4, -66.67f}, {10, 4, -66.67f}};
    for (const auto& c : cases) {
        auto state = state_with_closes({100, 200, 150, 100, 105});
        DayFloats rates;
        // The fill value shows which entries the search wrote: day 1 must be overwritten with
        // NoValue, while an entry still at 1234 was never reached.
        rates.fill(1234);
        Found found = over_reactions(*state, c.type, 10, rates);
        ASSERT_EQ(found.days, std::vector<int>{c.day}) << c.type;
        EXPECT_NEAR(found.rates[0], c.rate, 0.005) << c.type;
        EXPECT_EQ(rates[1], NoValue);
        if (c.day == 4) {
            EXPECT_EQ(rates[5], 1234) << "day 5 is not examined";
        }
        // The wave fields are expected to be the same for all four types, as they follow from the
        // closes and not from the direction searched.
        EXPECT_EQ(state->WaveTurnCount, 2);
        EXPECT_EQ(state->WaveTopFirst, 0);
        EXPECT_EQ(state->WaveFirstDay, 1);
        EXPECT_EQ(state->WaveLastDay, 5);
    }
}

// The days found follow from the base of each segment. From 260 to 140 the rate is -120 / 200 =
// -60 percent, which just counts; from 200 to 120 it is -80 / 160 = -50 percent, which does not.
// With closes 100, 90 and 80 after a top of 200, day 4 already reaches -66.67, so days 5 and 6 are
// not reported again.
TEST(FindOverReactions, Cases) {
    struct Case {
        const char* what;
        std::vector<float> closes;
        std::int16_t type;
        // This threshold is a price, not a rate: the pass starts at the first close above it.
        float threshold;
        // Days are numbered from 1 over the whole series, also when the pass starts later.
        std::vector<int> days;
    } cases[] = {
        {"a segment counts its first day only", {100, 200, 150, 100, 90, 80}, 9, 0, {4}},
        {"a rate of exactly −60 counts", {100, 260, 200, 140}, 9, 0, {4}},
        {"the unconfirmed last leg is searched to the last day", {100, 130, 101, 60}, 9, 0, {4}},
        {"one turning point: one segment to the last day", {100, 130, 160, 300}, 11, 0, {4}},
        {"a fall short of the rate counts nothing", {100, 200, 150, 120}, 9, 0, {}},
        {"threshold 0 starts at the first day", {5, 8, 100}, 11, 0, {3}},
        {"threshold 10 leaves out the days up to 10", {5, 8, 100}, 11, 10, {}},
        {"threshold 10 starts the pass at the first close above it", {5, 8, 100, 200, 100}, 9, 10, {5}},
        {"never above 10: nothing", {4, 8, 6, 4, 4}, 9, 10, {}},
        {"no turning point: nothing", {100, 101, 102}, 9, 0, {}},
    };
    for (const auto& c : cases) {
        auto state = state_with_closes(c.closes);
        DayFloats rates;
        EXPECT_EQ(over_reactions(*state, c.type, c.threshold, rates).days, c.days) << c.what;
    }
    auto state = state_with_closes({5, 8, 100, 200});
    DayFloats rates;
    over_reactions(*state, 9, 10, rates);
    // The closes 5 and 8 are not above 10, so the wave starts at day 3 with the close of 100.
    EXPECT_EQ(state->WaveFirstDay, 3);
}

// The factor 0.5 on day 3 halves the closes before that day and leaves day 3 itself alone. Applied
// twice, it would leave 25 instead of 50.
TEST(FindOverReactions, AdjustsForExRightsOnce) {
    auto state = state_with_closes({100, 100, 100});
    state->DayExRights[3] = 0.5f;
    DayFloats rates;
    over_reactions(*state, 9, 0, rates);
    EXPECT_EQ(state->DayClose[1], 50);
    EXPECT_EQ(state->DayClose[2], 50);
    EXPECT_EQ(state->DayClose[3], 100);
    EXPECT_EQ(state->DayVolume[1], 2000);
}

// A scan that keeps no daily rates decides most days without working out their rate: it must
// find the same days as the search that works out every rate, also for closes within a few units
// in the last place of the over-reaction bound and for prices outside the normal range.
TEST(FindOverReactions, WithoutTheRatesFindsTheSameDays) {
    struct Case {
        std::int16_t type;
        // Here the threshold is the reaction rate in percent. The price threshold of these runs is
        // 0.
        float threshold;
        // The last leading close stays just short of the smaller rates: 150 against 200 is -28.57
        // percent, below the 29 tried, and 130 against 100 is 26.09, below 27.
        std::vector<float> leading; // the days before the close tried, its segment's base 100 or 200
        float base;
    } cases[] = {
        {9, 60, {100, 200, 150}, 200},   {9, 150, {100, 200, 150}, 200},  {9, 29, {100, 200, 150}, 200},
        {9, 199, {100, 200, 150}, 200},  {11, 60, {200, 100, 130}, 100},  {11, 150, {200, 100, 130}, 100},
        {11, 27, {200, 100, 130}, 100},  {11, 199, {200, 100, 130}, 100}, {9, 0, {100, 200, 150}, 200},
        {11, 200, {200, 100, 130}, 100}, {11, -5, {200, 100, 130}, 100},
    };
    for (const auto& c : cases) {
        const bool down = c.type == 9;
        const double t = c.threshold;
        // Solves the rate formula for the close. For a fall of 60 from 200 the bound is 200 * 140
        // / 260 = 107.69; for a rise of 60 from 100 it is 100 * 260 / 140 = 185.71.
        const auto bound = static_cast<float>(c.base * (down ? (200 - t) / (200 + t) : (200 + t) / (200 - t)));
        // Extreme closes come first. The negative base makes close plus base zero, which is the
        // divisor of the rate.
        std::vector<float> tried = {0.0f, -0.0f, 1e-37f, -c.base, 3e38f, c.base, 1e-3f, 5e4f};
        for (int k = -10; k <= 10; ++k)
            tried.push_back(bound * (1 + static_cast<float>(k) * 2e-5f));
        // The list holds 8 + 21 = 29 closes by now. Each pass adds the next float below and above
        // the bound, so 40 neighbours on each side bring it to 109.
        for (float x = bound, y = bound; tried.size() < 109;) {
            tried.push_back(x = std::nextafter(x, 0.0f));
            tried.push_back(y = std::nextafter(y, 1e30f));
        }
        int reached = 0;
        auto state = std::make_unique<SwellState>();
        DayFloats rates;
        for (float close : tried) {
            // The close tried right after the leading days, and further into a longer segment of
            // days that reach nothing, which the search passes several at a time.
            for (int pad : {0, 1, 2, 3, 6}) {
                std::vector<float> closes = c.leading;
                closes.insert(closes.end(), static_cast<std::size_t>(pad), c.leading.back());
                closes.push_back(close);
                // With padding, more days follow the close, so it lies inside the segment and not
                // at its end.
                if (pad > 0) closes.insert(closes.end(), 5, c.leading.back());
                // Index 0 holds the days found without a rate array, index 1 those found with one.
                std::vector<int> days[2];
                for (int keep = 0; keep < 2; ++keep) {
                    // The closes are set anew for each run, since both runs share one state.
                    test::set_closes(*state, closes);
                    state->AnalysisType = c.type;
                    state->ReactionRatePercent = c.threshold;
                    FindOverReactionsOfAdjusted(*state, 0, keep ? &rates : nullptr,
                                                [&](int day) { days[keep].push_back(day); });
                }
                EXPECT_EQ(days[0], days[1]) << c.type << " " << c.threshold << " " << close << " after " << pad;
                // Without padding the close tried is day 4, after three leading days. Checking for
                // 4 leaves out hits on an earlier day, as with rate 0, where day 3 already counts.
                if (pad == 0) reached += !days[1].empty() && days[1].back() == 4;
            }
        }
        if (c.threshold > 0 && c.threshold < 160) { // near 200 every close of the sweep rounds to the rate
            EXPECT_GT(reached, 20) << "closes on both sides of the bound: " << c.threshold;
            EXPECT_LT(reached, 90) << "closes on both sides of the bound: " << c.threshold;
        }
    }
}

} // namespace
} // namespace swellmark
