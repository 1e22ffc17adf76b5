// Moving averages, the screen window, range searches and axis steps of the charts.
#include "engine/axis_labels.h"
#include "engine/axis_steps.h"
#include "engine/moving_average.h"
#include "engine/range_search.h"
#include "engine/screen_window.h"

#include "swell_test_support.h"

#include <gtest/gtest.h>

namespace swellmark {
namespace {

using test::state_with_closes;

// The factor of day 4 halves the closes before it: (102 × 0.5 + 104 × 0.5 + 50) / 3 = 51. Without
// it the average would be 85.33. The rate is the close's distance from the average in percent of
// the average: (50 − 51) / 51 gives −1.96.
TEST(ComputeMA, ExRightsDayScalesTheSum) {
    auto state = state_with_closes({100, 102, 104, 50, 52, 54, 56});
    state->DayExRights[4] = 0.5f;
    // The arrays start without defined values, so the checks for NoValue also show that ComputeMA
    // writes the days that have no average.
    DayFloats m, r;
    ComputeMA(*state, 3, m, r);
    EXPECT_EQ(m[1], NoValue);
    EXPECT_EQ(m[2], NoValue);
    EXPECT_EQ(r[2], NoValue);
    const float averages[] = {102, 51, 51.333f, 52, 54};
    const float rates[] = {1.96f, -1.96f, 1.30f, 3.85f, 3.70f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(m[i + 3], averages[i], 0.001) << i + 3;
        EXPECT_NEAR(r[i + 3], rates[i], 0.005) << i + 3;
    }
    // Day 8 lies beyond the seven loaded days and must hold NoValue too.
    EXPECT_EQ(m[8], NoValue);
}

// Zero closes count towards an average, which becomes 0 and leaves the rate without a divisor.
// Leading negative closes do not count: with −1, −1, 100, 102 and a period of 2, the first average
// is 101 on day 4, not one on day 3 that mixes in −1.
TEST(ComputeMA, Cases) {
    struct Case {
        const char* what;
        std::vector<float> closes;
        int period;
        int first_day; // the first day with an average, 0: none
        float first_average, first_rate;
    } cases[] = {
        {"all zeros (no opening prices): no rate against 0", {0, 0, 0, 0}, 2, 2, 0, NoValue},
        {"a period longer than the days", {100, 101, 102}, 4, 0, 0, 0},
        {"a period of the days", {100, 101, 102}, 3, 3, 101, 0.990099f},
        {"a period of 0", {100, 101, 102}, 0, 0, 0, 0},
        {"negative leading closes are skipped", {-1, -1, 100, 102}, 2, 4, 101, 0.990099f},
    };
    for (const auto& c : cases) {
        auto state = state_with_closes(c.closes);
        DayFloats m, r;
        ComputeMA(*state, c.period, m, r);
        for (int day = 1; day <= state->DayCount; ++day) {
            // Days before the first average must be empty, and with first_day 0 the whole series
            // must be.
            if (day < c.first_day || c.first_day == 0) {
                EXPECT_EQ(m[day], NoValue) << c.what << " day " << day;
                EXPECT_EQ(r[day], NoValue) << c.what << " day " << day;
            }
        }
        if (c.first_day) {
            EXPECT_NEAR(m[c.first_day], c.first_average, 1e-4) << c.what;
            if (c.first_rate == NoValue)
                EXPECT_EQ(r[c.first_day], NoValue) << c.what;
            else
                EXPECT_NEAR(r[c.first_day], c.first_rate, 1e-4) << c.what;
        }
    }
}

// Both NoValue and 0 are gaps and take the close before them, so the closes become 100, 100, 100,
// 106 and the last average is (100 + 106) / 2 = 103. The caller's state is changed by the
// calculation.
TEST(ComputeMA, FillsGapsOfTheCloseInPlace) {
    auto state = state_with_closes({100, NoValue, 0, 106});
    DayFloats m, r;
    ComputeMA(*state, 2, m, r);
    EXPECT_EQ(state->DayClose[2], 100);
    EXPECT_EQ(state->DayClose[3], 100);
    EXPECT_EQ(m[4], 103);
}

// The scroll value is the last day wanted. It is held between the screen length and the day count:
// with 200 of 500 days, 100 is raised to 200, 900 is lowered to 500, and 350 gives 151..350. A
// screen longer than the loaded days shows them all.
TEST(ScreenWindow, WindowAtTheScrollValue) {
    struct Case {
        int value, screen, days;
        DayWindow window;
    } cases[] = {
        {500, 200, 500, {301, 500}}, {100, 200, 500, {1, 200}},  {350, 200, 500, {151, 350}},
        {900, 200, 500, {301, 500}}, {40, 40, 40, {1, 40}},      {40, 60, 40, {1, 40}},
        {100, 300, 400, {1, 300}},   {350, 300, 400, {51, 350}}, {300, 300, 120, {1, 120}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_at(c.value, c.screen, c.days), c.window) << c.value << " " << c.screen << " " << c.days;
    // The first number is the smaller of screen and day count, so a screen of 600 over 500 days
    // leaves no room to scroll.
    EXPECT_EQ(scroll_range(200, 500), (ScrollRange{200, 500, 500}));
    EXPECT_EQ(scroll_range(600, 500), (ScrollRange{500, 500, 500}));
    EXPECT_EQ(scroll_range(40, 40), (ScrollRange{40, 40, 40}));
}

// 300 days: the first `moving` vary, the rest stay at 500.
std::unique_ptr<SwellState> flat_after(int moving, int days = 300) {
    // The moving days close at 401, 402 and so on; with 250 of them day 250 closes at 650 and day
    // 251 drops to 500. With 0 the whole series is flat.
    std::vector<float> closes;
    for (int i = 1; i <= days; ++i)
        closes.push_back(i <= moving ? 400.0f + i : 500.0f);
    auto state = state_with_closes(closes);
    return state;
}

// No screen follows 251..300, so the window stays and the single value 500 is widened by 5 on both
// sides. Day 250, at 650, lies just outside and must not count.
TEST(RangeSearch, FlatLastScreenStaysWithinTheDays) {
    auto state = flat_after(250);
    state->ScreenDays = 50;
    DayWindow window = window_at(300, 50, 300);
    EXPECT_EQ(find_close_range(*state, window), (ValueRange{495, 505}));
    EXPECT_EQ(window, (DayWindow{251, 300}));
}

TEST(RangeSearch, FlatScreenMovesOnToTheFirstRange) {
    std::vector<float> closes(300, 500.0f);
    for (int i = 101; i <= 300; ++i)
        closes[i - 1] = 400.0f + i;
    auto state = state_with_closes(closes);
    state->ScreenDays = 50;
    DayWindow window{1, 50};
    // The closes of days 101..150 are 501..550. The expected minimum of 500 comes from the flat
    // screens passed over, so the range keeps what the search met on its way.
    EXPECT_EQ(find_close_range(*state, window), (ValueRange{500, 550}));
    EXPECT_EQ(window, (DayWindow{101, 150}));
}

// Zero closes are no values, so the range falls back to −5..5 and the window does not move.
TEST(RangeSearch, NothingFoundGivesMinusFiveToFive) {
    auto state = state_with_closes({0, 0, 0, 0});
    state->ScreenDays = 2;
    DayWindow window{3, 4};
    EXPECT_EQ(find_close_range(*state, window), (ValueRange{-5, 5}));
    EXPECT_EQ(window, (DayWindow{3, 4}));
}

// The next screen, 2551..2600, would end after day 2560, so the close search stays where it is
// although 3000 days are loaded.
TEST(RangeSearch, WindowsEndAtDay2560) {
    auto state = flat_after(0, 3000);
    state->ScreenDays = 50;
    DayWindow window{2501, 2550};
    EXPECT_EQ(find_close_range(*state, window), (ValueRange{495, 505}));
    EXPECT_EQ(window, (DayWindow{2501, 2550}));
    // The change-rate curve has no such limit but the loaded days.
    DayFloats rates;
    rates.fill(NoValue);
    // Day 2700 ends the screen 2651..2700 and is alone there, which gives no range yet. The search
    // goes on to 2701..2750, finds 7, and keeps the 3 as the minimum.
    rates[2700] = 3;
    rates[2710] = 7;
    window = {2501, 2550};
    EXPECT_EQ(find_rate_range(*state, rates, window), (ValueRange{3, 7}));
    EXPECT_EQ(window, (DayWindow{2701, 2750}));
}

// The minimum is the low of day 2 and the maximum the average of day 3, which exceeds every high.
// The NoValue entries must be left out, or the minimum would be −9999.
TEST(RangeSearch, CandlesAndAveragesIntoScale) {
    auto state = state_with_closes({100, 110, 120});
    state->DayLow[2] = 95;
    state->DayHigh[3] = 130;
    state->ScreenDays = 3;
    DayFloats short_ma, long_ma;
    short_ma.fill(NoValue);
    long_ma.fill(NoValue);
    long_ma[3] = 140;
    DayWindow window{1, 3};
    FindRange(*state, short_ma, long_ma, window);
    EXPECT_EQ(state->ScaleMin, 95);
    EXPECT_EQ(state->ScaleMax, 140);
    // The volume search writes to the same two fields, so the price range has to be read before it
    // runs.
    FindVolumeMax(*state, window);
    EXPECT_EQ(state->ScaleMin, 0);
    EXPECT_EQ(state->ScaleMax, 1000);
}

// Days 1..5 hold no deviation, so the window moves on to 6..10, where the two series share one
// range. The search over a single series returns its only value as both ends, without widening it.
TEST(RangeSearch, DeviationsAndTheHistogramSearch) {
    auto state = state_with_closes(std::vector<float>(10, 100));
    state->ScreenDays = 5;
    DayFloats short_dev, long_dev;
    short_dev.fill(NoValue);
    long_dev.fill(NoValue);
    short_dev[7] = -2;
    long_dev[9] = 3;
    DayWindow window{1, 5};
    EXPECT_EQ(FindDevRange(*state, short_dev, long_dev, window), (ValueRange{-2, 3}));
    EXPECT_EQ(window, (DayWindow{6, 10}));
    EXPECT_EQ(MNXMKR(*state, short_dev), (ValueRange{-2, -2}));
}

// The minimum goes down to a label step and the maximum only up to a minor step: 812..1043 with
// steps 5 and 25 becomes 800..1045, not 1050.
TEST(AxisSteps, OneTwoFiveSteps) {
    struct Case {
        float min, max;
        AxisSteps steps;
    } cases[] = {
        {812, 1043, {800, 1045, 5, 25}},
        {100, 130, {100, 130, 0.5f, 2.5f}},
        {0, 12345, {0, 12400, 200, 1000}},
        {95, 140, {95, 140, 1, 5}},
    };
    for (const auto& c : cases) {
        AxisSteps a = compute_steps(c.min, c.max);
        EXPECT_FLOAT_EQ(a.min, c.steps.min) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(a.max, c.steps.max) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(a.minor, c.steps.minor) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(a.step, c.steps.step) << c.min << ".." << c.max;
    }
}

// The price axis takes twice the computed label step and the volume axis five times: 12345 gives
// 1000 in the plain steps but 5000 here. Days without volume still get an axis of 0..10.
TEST(AxisSteps, PriceAndVolumeAxes) {
    auto state = state_with_closes({110, 120});
    state->DayLow[1] = 100;
    state->DayHigh[2] = 130;
    state->DayVolume[1] = state->DayVolume[2] = 0;
    state->ScreenDays = 2;
    DayFloats none;
    none.fill(NoValue);
    DayWindow window{1, 2};
    set_price_axis(*state, none, none, window);
    EXPECT_EQ(state->PriceMin, 100);
    EXPECT_EQ(state->PriceMax, 130);
    EXPECT_EQ(state->PriceStep, 5); // 2.5 doubled
    set_volume_axis(*state, window);
    EXPECT_EQ(state->VolumeMin, 0);
    EXPECT_EQ(state->VolumeMax, 10);
    EXPECT_EQ(state->VolumeStep, 5);
    state->DayVolume[2] = 12345;
    set_volume_axis(*state, window);
    EXPECT_EQ(state->VolumeMax, 12400);
    EXPECT_EQ(state->VolumeStep, 5000);
}

// Products such as 5 × 0.01f are not exact decimals, so the rounding error must not add places:
// about 0.05 needs two, about 0.1 one.
TEST(AxisSteps, LabelDecimals) {
    struct Case {
        float step;
        int decimals;
    } cases[] = {{5 * 0.01f, 2}, {5 * 0.02f, 1}, {0.25f, 2}, {2.5f, 1}, {5, 0}, {50, 0}, {0.5f, 1}, {5 * 0.001f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(label_decimals(c.step), c.decimals) << c.step;
}

TEST(AxisSteps, DeviationAxis) {
    DevSteps d = ComputeDevSteps(-31.11f, 38.30f);
    EXPECT_EQ(d.step, 10);
    EXPECT_EQ(d.minor, 2);
    EXPECT_EQ(d.decimals, 0);
    EXPECT_EQ(d.min, -40);
    EXPECT_EQ(d.max, 40);
    d = ComputeDevSteps(-0.3f, 1.2f);
    EXPECT_FLOAT_EQ(d.step, 0.25f);
    EXPECT_EQ(d.decimals, 2);
    EXPECT_FLOAT_EQ(d.min, -0.5f);
    EXPECT_FLOAT_EQ(d.max, 1.25f);
}

// A value that rounds to zero loses its minus sign, so −0.3 without decimals is "0". The tiny
// values and those just short of 1 stand for rounding errors in label values and must print as
// round numbers.
TEST(FormatDevLabel, Texts) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5f, 1, "0.5"},         {-2.5f, 1, "-2.5"},      {10, 0, "10"},      {-0.3f, 0, "0"},    {3, 2, "3.00"},
        {-0.25f, 2, "-0.25"},     {0, 2, "0.00"},          {-5, 0, "-5"},      {1e-8f, 2, "0.00"}, {-1e-8f, 2, "0.00"},
        {0.99999994f, 2, "1.00"}, {-0.99999994f, 0, "-1"}, {12.5f, 1, "12.5"}, {2.5f, 2, "2.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDevLabel(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// The search takes the low down to a ten, 37 to 30 and 5 to 0, while 0.8 gives 1. The steps then
// raise a low of 0 to 1, since a logarithmic axis has no zero: 60..2060 with step 1000 becomes
// 1..3000. Equal ends are spread by one step, 100..101.
TEST(LogAxis, RangeAndSteps) {
    struct Case {
        float low, high;
        LogAxis range, axis;
    } cases[] = {
        {0.8f, 5, {1, 5, 0}, {1, 5, 1}},
        {37, 45, {30, 45, 0}, {30, 50, 10}},
        {1200, 1600, {1200, 1600, 0}, {1200, 1600, 50}},
        {60, 2060, {60, 2060, 0}, {1, 3000, 1000}},
        {100, 100, {100, 100, 0}, {100, 101, 1}},
        {5, 8, {0, 8, 0}, {1, 8, 1}},
    };
    for (const auto& c : cases) {
        auto state = state_with_closes({c.low, c.high});
        state->DayLow[1] = c.low;
        state->DayHigh[2] = c.high;
        LogAxis range = FindLogRange(*state, {1, 2});
        EXPECT_EQ(range.low, c.range.low) << c.low;
        EXPECT_EQ(range.high, c.range.high) << c.low;
        LogAxis axis = ComputeLogSteps(range.low, range.high);
        EXPECT_EQ(axis.low, c.axis.low) << c.low;
        EXPECT_EQ(axis.high, c.axis.high) << c.low;
        EXPECT_EQ(axis.step, c.axis.step) << c.low;
        // This does both steps at once and must leave the same axis in the state.
        set_log_price_axis(*state, {1, 2});
        EXPECT_EQ(state->PriceMin, c.axis.low);
        EXPECT_EQ(state->PriceStep, c.axis.step);
    }
    // Without any price the axis is still usable, 1..2.
    auto empty = state_with_closes({0, 0});
    LogAxis none = FindLogRange(*empty, {1, 2});
    EXPECT_EQ(ComputeLogSteps(none.low, none.high).low, 1);
    EXPECT_EQ(ComputeLogSteps(none.low, none.high).high, 2);
}

// The histogram ends close to its peak, the bar graph at a whole label step: 1234 gives 1240 and
// 1300, both labelled every 100. A peak of 0 still gets an axis up to 1, so that the chart has a
// height.
TEST(CountAxes, HistogramAndBarGraph) {
    struct Case {
        float peak;
        float histogram_max, histogram_step;
        float bar_max, bar_step;
    } cases[] = {
        {3, 3, 1, 3, 1}, {57, 57, 5, 60, 5}, {0, 1, 1, 1, 1},
        {1, 1, 1, 1, 1}, {2, 2, 1, 2, 1},    {1234, 1240, 100, 1300, 100},
    };
    for (const auto& c : cases) {
        AxisSteps h = histogram_count_axis(c.peak);
        EXPECT_EQ(h.min, 0) << c.peak;
        EXPECT_FLOAT_EQ(h.max, c.histogram_max) << c.peak;
        EXPECT_EQ(h.step, c.histogram_step) << c.peak;
        AxisSteps b = bar_graph_count_axis(0, c.peak);
        EXPECT_EQ(b.min, 0) << c.peak;
        EXPECT_FLOAT_EQ(b.max, c.bar_max) << c.peak;
        EXPECT_EQ(b.step, c.bar_step) << c.peak;
    }
}

} // namespace
} // namespace swellmark
