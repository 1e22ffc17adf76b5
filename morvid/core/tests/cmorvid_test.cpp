#include "core/engine/cmorvid.h"
#include "core/engine/pkizami.h"
#include "core/engine/tick_code.h"
#include "method_run.h"

#include <gtest/gtest.h>

namespace {

using namespace morvid;
using morvid::test::SERIES_A;

TEST(Runner, SkippedPricesMapToMinusOneAndGetNoLine) {
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(PKizami(), std::vector<double>{100, 0, 105, -3}), 1);
    EXPECT_EQ(runner.bar_map(), (std::vector<int>{0, -1, 1, -1}));
    EXPECT_EQ(runner.input_count(), 4);
    EXPECT_EQ(runner.count(), 2);
    EXPECT_EQ(runner.texts().size(), 2u);
    EXPECT_EQ(runner.SetPrices(std::vector<double>{0, 7}), 1);
    EXPECT_EQ(runner.bar_map(), (std::vector<int>{-1, 0}));
    runner.SetIdentityMap();
    EXPECT_EQ(runner.bar_map(), (std::vector<int>{0}));
    EXPECT_EQ(runner.input_count(), 1);
}

TEST(Runner, StepChangeWithoutPricesConvertsTheKeptPricesAgain) {
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 100;
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(variable, SERIES_A), 1);
    const auto variable_texts = runner.texts();
    ASSERT_EQ(runner.CalcMorvid(PKizami()), 1);
    CMorvid fresh;
    ASSERT_EQ(fresh.CalcMorvid(PKizami(), SERIES_A), 1);
    EXPECT_EQ(runner.texts(), fresh.texts());
    EXPECT_NE(runner.texts(), variable_texts);
    for (int bar = 0; bar < fresh.count(); ++bar) {
        EXPECT_EQ(runner.engine().GetLevel(bar), fresh.engine().GetLevel(bar));
        EXPECT_EQ(runner.engine().GetStateByte(bar), fresh.engine().GetStateByte(bar));
    }
}

TEST(Runner, RefusedStepSettingsFailWithoutLines) {
    auto with = [](int kind, std::int32_t step, int value) {
        PKizami record;
        record.kind = kind;
        record.steps = {step};
        record.value = value;
        return record;
    };
    PKizami no_steps = with(KIZAMI_FIXED, 1, 1);
    no_steps.steps.clear();
    const PKizami refused[] = {
        with(KIZAMI_FIXED, TextToTick("1.5"), 1), // a fraction code standing for 0
        with(KIZAMI_FIXED, 0, 1),
        no_steps,
        with(KIZAMI_VARIABLE, 1, 0),
        with(KIZAMI_VARIABLE, 1, -5),
        with(3, 1, 1),
    };
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(PKizami(), SERIES_A), 1);
    for (const auto& record : refused) {
        EXPECT_EQ(runner.CalcMorvid(record, SERIES_A), 0) << record.kind;
        EXPECT_TRUE(runner.texts().empty());
    }
    // A fractional fixed step is a real step.
    EXPECT_EQ(runner.CalcMorvid(with(KIZAMI_FIXED, TextToTick("1/2"), 1), SERIES_A), 1);
    EXPECT_DOUBLE_EQ(runner.engine().GetLevel(0), 10200);
    // No positive price, or markers that do not match the prices: nothing to run, even after
    // a good run.
    EXPECT_EQ(runner.CalcMorvid(PKizami(), std::vector<double>{0, -1}), 0);
    EXPECT_EQ(runner.CalcMorvid(PKizami(), SERIES_A, std::vector<std::int32_t>{100}), 0);
    EXPECT_TRUE(runner.texts().empty());
    CMorvid empty;
    EXPECT_EQ(empty.CalcMorvid(PKizami()), 0);
}

TEST(StepRecord, SetCountGivesTheStandardRecord) {
    struct Case {
        int n;
        std::vector<std::int32_t> steps;
    } cases[] = {{7, {1, 5, 10, 50, 100, 1000, 10000}}, {3, {1, 1, 1}}, {1, {1}}, {0, {}}, {-2, {}}};
    for (const auto& c : cases) {
        PKizami record;
        record.kind = KIZAMI_VARIABLE;
        record.value = 40;
        record.mode = 2;
        record.SetCount(c.n);
        EXPECT_EQ(record.steps, c.steps) << c.n;
        EXPECT_EQ(record.count(), static_cast<int>(c.steps.size()));
        EXPECT_EQ(record.kind, KIZAMI_STANDARD);
        EXPECT_EQ(record.value, 1);
        EXPECT_EQ(record.mode, 0);
    }
    PKizami copy;
    PKizami source;
    source.FromOldRecord(2000, 10, 5);
    source.value = 9;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.steps, source.steps);
    EXPECT_EQ(copy.value, 9);
}

TEST(StepRecord, OldRecordsGiveTheSevenBandSteps) {
    struct Case {
        std::int32_t price;
        std::uint16_t a, b;
        std::vector<std::int32_t> steps;
    } cases[] = {
        {2000, 10, 5, {5, 7, 10, 50, 100, 1000, 10000}},   {2001, 10, 5, {1, 2, 5, 7, 10, 100, 1000}},
        {30000, 10, 5, {1, 2, 5, 7, 10, 100, 1000}},       {30001, 1000, 500, {5, 25, 50, 250, 500, 1000, 10000}},
        {200001, 1000, 500, {1, 2, 5, 25, 50, 500, 1000}}, {100, 0, 0, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        PKizami record;
        record.FromOldRecord(c.price, c.a, c.b);
        EXPECT_EQ(record.steps, c.steps) << c.price;
        EXPECT_EQ(record.kind, KIZAMI_STANDARD);
    }
}

} // namespace
