#include "core/engine/cmorvid.h"
#include "core/engine/tick_code.h"
#include "futures_market.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace {

using namespace morvid;
using namespace morvid::test;

const std::int32_t APRIL = day_code(5, 4, 0);
const std::int32_t MAY = day_code(5, 5, 0);

ledra::Date date_of(int year, int month, int day) {
    return DateOfCode(day_code(year, month, day));
}

// The runner's loader over a fake market; unit 2, and a day without close on 04/03 of A.
MorvidLoader runner_loader(const FakeMarket& market) {
    return [&market](ledra::Date month, ContractDays& days) {
        EXPECT_EQ(month.day(), 1);
        for (const auto& c : market.contracts) {
            if (c.month != DateCode(month.year(), month.month(), 0)) continue;
            days.unit = 2;
            for (std::size_t i = 0; i < c.dates.size(); ++i) {
                days.dates.push_back(DateOfCode(c.dates[i]));
                days.open.push_back(c.days[i].open);
                days.high.push_back(c.days[i].close + 1);
                days.low.push_back(c.days[i].close - 1);
                days.close.push_back(c.dates[i] == day_code(5, 4, 3) ? 0 : c.days[i].close);
                days.numbers.push_back(static_cast<std::int32_t>(i) + 1000);
            }
            return 1;
        }
        return 0;
    };
}

FakeMarket two_contracts() {
    FakeMarket market;
    market.contracts = {contract(APRIL, day_code(5, 4, 1), flat(20, 100)),
                        contract(MAY, day_code(5, 4, 10), flat(21, 120))};
    return market;
}

std::vector<ledra::Date> month_list(const FakeMarket& market) {
    std::vector<ledra::Date> months;
    for (auto code : market.months())
        months.push_back(DateOfCode(code + 1));
    return months;
}

PKizami step_record(int kind, std::int32_t step, int value, int mode = 0) {
    PKizami record;
    record.kind = kind;
    record.steps = {step};
    record.value = value;
    record.mode = mode;
    return record;
}

TEST(FuturesRunner, RefusesIllegalParameters) {
    FakeMarket market = two_contracts();
    const auto months = month_list(market);
    testing_support::MessageBoxRecorder recorder;
    CMorvid runner;
    runner.UseFuturesEngine();
    EXPECT_EQ(
        runner.SetMorvidParam(step_record(KIZAMI_FIXED, 1, 1, 2), FuturesParameters{}, months, runner_loader(market)),
        0);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].text, "Error! CMorvid:SetMorvidParam() illegal parameter.");
    recorder.clear();

    FuturesParameters no_tick;
    no_tick.tick = 0;
    const struct {
        PKizami record;
        FuturesParameters params;
    } refused[] = {
        {step_record(KIZAMI_STANDARD, 1, 1), no_tick},
        {step_record(KIZAMI_VARIABLE, 1, 0), FuturesParameters{}},
        {step_record(KIZAMI_FIXED, TextToTick("1.5"), 1), FuturesParameters{}},
        {step_record(KIZAMI_FIXED, 0, 1), FuturesParameters{}},
        {step_record(3, 1, 1), FuturesParameters{}},
        {step_record(KIZAMI_FIXED, 1, 1), roll_rule(32, 0)},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(runner.SetMorvidParam(c.record, c.params, months, runner_loader(market)), 0) << c.record.kind;
        EXPECT_EQ(runner.count(), 0);
        EXPECT_EQ(runner.CalcMorvid(MorvidBarCallback()), 0);
        EXPECT_TRUE(runner.texts().empty());
    }
    EXPECT_TRUE(recorder.boxes().empty());

    // The plain forms do not run the futures engine, nor the futures forms the plain one.
    EXPECT_EQ(runner.CalcMorvid(PKizami(), std::vector<double>{100, 101}), 0);
    EXPECT_EQ(runner.SetPrices(std::vector<double>{100, 101}), 0);
    CMorvid plain;
    EXPECT_EQ(plain.SetMorvidParam(PKizami(), FuturesParameters{}, months, runner_loader(market)), 0);
    EXPECT_EQ(plain.CalcMorvid(MorvidBarCallback()), 0);
    EXPECT_EQ(plain.FindBarByDate(date_of(5, 4, 1)), -1);
}

TEST(FuturesRunner, AnEmptyTableRunsNothing) {
    FakeMarket none;
    CMorvid runner;
    runner.UseFuturesEngine();
    EXPECT_EQ(runner.SetMorvidParam(PKizami(), FuturesParameters{}, month_list(two_contracts()), runner_loader(none)),
              1);
    EXPECT_EQ(runner.count(), 0);
    EXPECT_EQ(runner.CalcMorvid(MorvidBarCallback()), 0);
    EXPECT_TRUE(runner.texts().empty());
}

TEST(FuturesRunner, ExtendedFormMapsCallerDates) {
    FakeMarket market = two_contracts();
    CMorvid runner;
    runner.UseFuturesEngine();
    // 04/03 of A has no close; 05/02 is after every contract.
    const std::vector<ledra::Date> dates = {date_of(5, 4, 2), date_of(5, 4, 3), date_of(5, 4, 12), date_of(5, 5, 2)};
    FuturesDayTable table;
    ASSERT_EQ(runner.SetMorvidParam(step_record(KIZAMI_FIXED, 1, 1), roll_rule(15, 0), dates, table, month_list(market),
                                    runner_loader(market)),
              1);
    EXPECT_EQ(runner.count(), 29);
    EXPECT_EQ(runner.input_count(), 4);
    EXPECT_EQ(runner.bar_map(), (std::vector<int>{1, -1, 10, -1}));
    EXPECT_EQ(table.price1, (std::vector<double>{200, 0, 240, 0}));
    EXPECT_EQ(table.price2, (std::vector<double>{0, 0, 200, 0}));
    EXPECT_EQ(table.month1[0].value(), date_of(5, 4, 1).value());
    EXPECT_EQ(table.month1[2].value(), date_of(5, 5, 1).value());
    EXPECT_EQ(table.month2[2].value(), date_of(5, 4, 1).value());
    EXPECT_FALSE(table.month2[0]);
    EXPECT_FALSE(table.month1[1]);
    EXPECT_EQ(table.values, (std::vector<std::int32_t>{1001, 0, 1002, 0}));

    EXPECT_EQ(runner.FindBarByDate(date_of(5, 4, 12)), 10);
    EXPECT_EQ(runner.FindBarByDate(date_of(5, 4, 3)), -1);
    EXPECT_EQ(runner.FindBarByDate(ledra::Date()), -1);

    double low = 0, high = 0;
    EXPECT_TRUE(runner.PriceRange(low, high, date_of(5, 4, 1), date_of(5, 4, 30)));
    EXPECT_EQ(low, 198);
    EXPECT_EQ(high, 242);
    EXPECT_FALSE(runner.PriceRange(low, high, date_of(6, 1, 1), date_of(6, 2, 1)));
    EXPECT_EQ(low, 2147483647);
    EXPECT_EQ(high, 0);

    ASSERT_EQ(runner.CalcMorvid(MorvidBarCallback()), 1);
    EXPECT_EQ(runner.texts().size(), 29u);
    EXPECT_EQ(runner.texts()[0], "0/3 -- ");
    runner.SetIdentityMap();
    EXPECT_EQ(runner.input_count(), 29);
    EXPECT_EQ(runner.bar_map()[28], 28);
}

TEST(FuturesRunner, CallbackPricesTheHoldings) {
    // A rise after a swing turns the method to buy; the callback prices from the same bars.
    FakeMarket market;
    market.contracts = {contract(APRIL, day_code(5, 4, 1), {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 130})};
    CMorvid runner;
    runner.UseFuturesEngine();
    FuturesParameters params;
    params.multiplier = 10;
    params.commission = 1;
    params.tick = 2; // the unit of 2 over a step of 2: levels at the closes
    ASSERT_EQ(
        runner.SetMorvidParam(step_record(KIZAMI_STANDARD, 1, 1), params, month_list(market), runner_loader(market)),
        1);
    int calls = 0;
    MorvidBarCallback callback = [&](ledra::Date month, ledra::Date date, ContractDay& day) {
        ++calls;
        EXPECT_EQ(month.value(), date_of(5, 4, 1).value());
        const int bar = runner.FindBarByDate(date);
        if (bar < 0) return 0;
        day = runner.futures_engine()->bars()[static_cast<std::size_t>(bar)].day1;
        return 1;
    };
    ASSERT_EQ(runner.CalcMorvid(callback), 1);
    EXPECT_GT(calls, 0);
    const PMorvidFutures& engine = *runner.futures_engine();
    // 04/03 has no close, so the turn of the ninth day is bar 7.
    EXPECT_EQ(runner.texts()[7], "1/3 買 普通転換 (陽転)");
    ASSERT_EQ(engine.holdings().trades().size(), 1u);
    // Bought at the open of bar 8 (125 x unit 2), closed at the last close (130 x 2).
    EXPECT_EQ(engine.holdings().trades()[0].buy, 250);
    EXPECT_EQ(engine.holdings().trades()[0].sell, 260);
    EXPECT_EQ(engine.bars().back().open_equity, 10 * 10 - 2);
}

TEST(FuturesRunner, MultiplesInRange) {
    struct Case {
        int low, high, step;
        std::size_t count;
        int first, last;
    } cases[] = {
        {55, 95, 10, 4, 60, 90},   {50, 10000, 10, 996, 50, 10000},
        {-25, 25, 10, 5, -20, 20}, {2147483601, 2147483647, 10, 4, 2147483610, 2147483640},
        {1, 5, 0, 0, 0, 0},        {1, 5, -3, 0, 0, 0},
        {9, 5, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<int> values = {7};
        CMorvid::MultiplesInRange(values, c.low, c.high, c.step);
        ASSERT_EQ(values.size(), c.count) << c.low << ".." << c.high << " by " << c.step;
        if (c.count) {
            EXPECT_EQ(values.front(), c.first);
            EXPECT_EQ(values.back(), c.last);
        }
    }
}

} // namespace
