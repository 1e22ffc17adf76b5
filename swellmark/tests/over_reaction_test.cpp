// The over-reaction step that both over-reaction scans run per stock.
#include "engine/over_reaction.h"

#include "swell_test_support.h"

#include <gtest/gtest.h>

namespace swellmark {
namespace {

using test::state_with_closes;

struct Found {
    std::vector<int> days;
    std::vector<float> rates;
};

Found over_reactions(SwellState& state, std::int16_t type, float threshold, DayFloats& rates) {
    state.AnalysisType = type;
    Found found;
    FindOverReactions(state, threshold, rates, [&](int day) {
        found.days.push_back(day);
        found.rates.push_back(rates[day]);
    });
    return found;
}

TEST(FindOverReactions, UpAndDownOfTheExample) {
    struct Case {
        std::int16_t type;
        int day;
        float rate;
    } cases[] = {{11, 2, 66.67f}, {12, 2, 66.67f}, {9, 4, -66.67f}, {10, 4, -66.67f}};
    for (const auto& c : cases) {
        auto state = state_with_closes({100, 200, 150, 100, 105});
        DayFloats rates;
        rates.fill(1234);
        Found found = over_reactions(*state, c.type, 10, rates);
        ASSERT_EQ(found.days, std::vector<int>{c.day}) << c.type;
        EXPECT_NEAR(found.rates[0], c.rate, 0.005) << c.type;
        EXPECT_EQ(rates[1], NoValue);
        if (c.day == 4) {
            EXPECT_EQ(rates[5], 1234) << "day 5 is not examined";
        }
        EXPECT_EQ(state->WaveTurnCount, 2);
        EXPECT_EQ(state->WaveTopFirst, 0);
        EXPECT_EQ(state->WaveFirstDay, 1);
        EXPECT_EQ(state->WaveLastDay, 5);
    }
}

TEST(FindOverReactions, Cases) {
    struct Case {
        const char* what;
        std::vector<float> closes;
        std::int16_t type;
        float threshold;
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
    EXPECT_EQ(state->WaveFirstDay, 3);
}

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

} // namespace
} // namespace swellmark
