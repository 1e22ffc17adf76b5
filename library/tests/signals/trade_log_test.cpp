/*
 * Checks trade statistics, the position_log.lqn trade log and a rate-driven positioning against
 * hand-computed results. The fixture builds a small database in a fresh folder, makes it the
 * library's current data file and moves the process into that folder, since the log is opened by
 * its relative name. Tests then feed short series of signals, prices and rates placed near the end
 * of the calendar. The data file and the working directory are shared by the whole process, so
 * TearDown has to restore both.
 */
#include "series_fixture.h"

#include <ledra/data_file.h>
#include <ledra/position_profit.h>
#include <ledra/stock.h>
#include <ledra/total_position_profit.h>
#include <ledra/wave_method.h>

#include <testing/db_fixture_builder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace ledra;
using namespace sigtest;
using testing_support::DbFixtureBuilder;

namespace {

// The last Days positions of the calendar are the weekdays from Monday 3 January 2005, so position
// first + 6 is 05/01/11 and first + 16 is 05/01/25. One spot instrument "7203" trades at 100 with
// a volume of 1000 every day. The test works in a folder of its own, where the trade log goes.
class TradeLogTest : public ::testing::Test {
protected:
    static constexpr int Days = 30;
    static constexpr int First = 8192 - Days;

    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/signals.XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);

        DbFixtureBuilder b;
        Date d(2005, 1, 3);
        // A weekend still moves d on but leaves i alone, so 30 weekdays are appended, from 3
        // January to 11 February 2005.
        for (int i = 0; i < Days; d = d + 1) {
            if (d.day_of_week() == 0 || d.day_of_week() == 6) continue;
            b.append_day(d.value());
            ++i;
        }
        b.add_name("7203", "motors");
        const int rec = b.add_record({.code = "7203", .first = Date(2005, 1, 3).value()});
        for (int p = First; p < 8192; ++p)
            b.set_day(rec, p, DbFixtureBuilder::traded(100, 100, 100, 100, 1000));
        ASSERT_TRUE(b.write(dir_ + "/db.dat"));
        saved_ = Stock::datafile;
        file_ = std::make_unique<DataFile>(dir_ + "/db.dat");
        Stock::datafile = *file_;
        Stock::reload();

        stock_ = std::make_unique<Stock>();
        ASSERT_TRUE(stock_->select_first());
        stock_->read(0, 8192);
        std::ostringstream os;
        // The instrument's text is taken from the library, so the expected log lines do not depend
        // on its format.
        stock_->show_info(os, false);
        instrument_ = os.str();
    }

    void TearDown() override {
        // SetUp is undone backwards: the instrument goes first, then the former data file returns,
        // and only then is the test's own file released.
        stock_.reset();
        Stock::datafile = saved_;
        Stock::reload();
        file_.reset();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    static std::string log_text() {
        std::ifstream in("position_log.lqn");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;
    std::filesystem::path old_dir_;
    DataFile saved_;
    std::unique_ptr<DataFile> file_;
    std::unique_ptr<Stock> stock_;
    std::string instrument_;
};

// Three trades: +100 (positions 0 to 6), -50 (a short from 11, reversed at 16), +100 (16 to 17).
TEST_F(TradeLogTest, StatisticsAndTradeLogOfAVerification) {
    // This line is absent from the log expected below, so a new log must replace an old file and
    // not extend it.
    std::ofstream("position_log.lqn") << "left from an earlier run\n";
    std::vector<short> trades(18, 0);
    // Negative signals buy and positive ones sell. The -2 buys back the short, sold at 200, for
    // 250 and opens a long at the same price, which is sold at 350.
    trades[0] = -1, trades[6] = 1, trades[11] = 1, trades[16] = -2, trades[17] = 1;
    std::vector<float> prices(18, 150), reference(18);
    prices[0] = 100, prices[6] = 200, prices[11] = 200, prices[16] = 250, prices[17] = 350;
    for (int j = 0; j < 18; ++j)
        reference[j] = 1000.0f + j;
    reference[11] = NA;

    Signals p(First, trades);
    p.stock = stock_.get();
    Series price(First, prices), ref(First, reference);
    UnitProfit profit(p, price, price, false, 0);
    auto total = std::make_unique<TotalPositionProfit>(profit, p, true, &ref);
    TotalNumPositions holdings(p);
    EXPECT_EQ(total->set(0, 8192), 3);
    EXPECT_GE(holdings.set(0, 8192), 0);
    // The holding times are 6, 5 and 1 days; 12 over three trades gives the average of 4 in the
    // summary.
    EXPECT_EQ(total->holding_days(), 12);

    const float variable = 25;
    std::ostringstream os;
    EXPECT_EQ(total->show(os, &holdings, &variable), 8192);
    const std::string text = os.str();
    // The cut keeps only what precedes the daily table, which starts with position 0. Total profit
    // runs 100, 50, 150, so the drawdown is 50. Two winners out of three print as 66.6, cut off
    // and not rounded.
    EXPECT_EQ(text.substr(0, text.find("\n0\t") + 1), "Variable value      25\n"
                                                      "Total trades        3\n"
                                                      "Net profits         150 (50/trade)\n"
                                                      "Percent winners     66.6%\n"
                                                      "Avg. win / loss     2 (100/50)\n"
                                                      "Maximum drawdown    50 from 05/01/11 to 05/01/25\n"
                                                      "Flat days           10 from 05/01/11 to 05/01/25\n"
                                                      "Avg. trading days   4\n");
    // Only closed trades count: at 8177 the short from 200 is priced at 150, yet the total stays
    // 100 until the loss is booked at 8178. The last column is the running sum of the signals, so
    // 1 is a short and -1 a long.
    EXPECT_NE(text.find("\n8177\t100.0\t1\n8178\t50.0\t-1\n8179\t150.0\t0\n8180\t*\t*\n"), std::string::npos);

    // The copy takes the totals but never writes to the log.
    TotalPositionProfit copy(*total);
    EXPECT_GE(copy.set(0, 8192), 0);
    // The copy starts from three trades, and set adds the same three again.
    EXPECT_EQ(copy.num_trades(), 6);
    total.reset();
    EXPECT_EQ(log_text(), instrument_ + "\t05/01/03\t05/01/11\t1000\t100\n" +  //
                              instrument_ + "\t05/01/18\t05/01/25\t*\t-50\n" + //
                              instrument_ + "\t05/01/25\t05/01/26\t1016\t100\n");
}

TEST_F(TradeLogTest, DayTradeLogMarksWhatIsMissing) {
    // The middle day has signal 0 and is no trade, which leaves First + 1 and First + 3. A missing
    // instrument or reference is logged as a star.
    Series net(First + 1, {5, 0, -3});
    Signals p(First + 1, {-1, 0, 1});
    Series ref(First + 1, {NA, 1, 2});
    {
        TotalDaytradeProfit total(net, p, true, &ref);
        EXPECT_EQ(total.set(0, 8192), 2);
    }
    EXPECT_EQ(log_text(), "*\t05/01/04\t*\t5\n*\t05/01/06\t2\t-3\n");

    // The instrument comes from the net profit series. Without a reference series its column is
    // dropped, not starred.
    net.stock = stock_.get();
    {
        TotalDaytradeProfit total(net, p, true);
        EXPECT_GE(total.set(0, 8192), 0);
    }
    EXPECT_EQ(log_text(), instrument_ + "\t05/01/04\t5\n" + instrument_ + "\t05/01/06\t-3\n");
}

// A rate series set directly.
class Rates : public DeltaTW {
public:
    // Values and flags are filled here, so the rates are ready without a call to set; m and x only
    // satisfy the base class.
    Rates(TWMinMax& m, RealSequence& x, int start, const std::vector<float>& values) : DeltaTW(m, x) {
        begin_ = start;
        end_ = start + static_cast<int>(values.size());
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            values_[start + i] = values[i];
            invalid_[start + i] = 0;
        }
    }
};

TEST_F(TradeLogTest, SoarEntersAddsStopsAndWaitsForTheRateToFall) {
    Series x(0, {1});
    TWMinMax turns(x, 0.1f);
    std::vector<float> rates(10, 0.0f);
    for (float v : {0.15f, 0.26f, 0.6f, 0.5f, 0.05f, 0.2f, 0.04f, 0.03f, 0.03f})
        rates.push_back(v);
    Rates d(turns, x, First, rates);
    TWPositioningSoar soar;
    EXPECT_EQ(soar.set(d, *stock_, 0.1f, 0.1f, 0.3f, 0.05f, 0.001f, 5), 2);
    // 0.15 enters, 0.26 adds and 0.6 closes both with -2. The still high 0.5 brings no entry; 0.2
    // enters again after the rate has been down to 0.05.
    EXPECT_EQ(render(soar, First + 9, First + 19), "0 1 1 -2 0 0 1 0 0 -1");
}

} // namespace
