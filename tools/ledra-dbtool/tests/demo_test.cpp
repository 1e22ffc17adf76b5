// The demo database: deterministic, and holding the kinds of instruments the suite shows.
#include "db_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <unistd.h>

using dbtest::Child;
using namespace ledra;

namespace {

TEST(DbtoolDemoTest, DemoDatabaseHoldsRollingContractsAndChangingListings)
{
    dbtest::TempDir dir;
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    std::string dbtool = std::string(std::getenv("CORVANE_BIN_DIR")) + "/ledra-dbtool";
    std::string a = dir.file("a.dat"), b = dir.file("b.dat");
    for (const auto& path : {a, b}) {
        Child child({dbtool, "demo", path}, dir.file("unused.dat"), settings);
        child.read_all();
        ASSERT_EQ(child.wait(), 0) << child.stderr_text();
    }
    EXPECT_TRUE(dbtest::read_bytes(a) == dbtest::read_bytes(b)) << "the demo is generated from a fixed seed";
    // The sample chart beside it: a daily chart file of the index, one pane of three series.
    const std::vector<unsigned char> raw = dbtest::read_bytes(dir.file(reinterpret_cast<const char*>(u8"移動平均.lqg")));
    const std::string chart(raw.begin(), raw.end());
    ASSERT_EQ(chart.size(), 377u);
    EXPECT_EQ(chart.substr(0, 22), std::string(";!lumbin\n\6\0\0\0\0\1\0\0\0\3\0\0\0", 22));
    EXPECT_EQ(chart.substr(26, 4), "1000");
    // And the sample name group: the index, demo stocks and both continuous index futures.
    const std::vector<unsigned char> group =
        dbtest::read_bytes(dir.file(reinterpret_cast<const char*>(u8"お気に入り.lqn")));
    const std::string lines(group.begin(), group.end());
    EXPECT_EQ(lines.substr(0, 17), "1000\t00/00/00\t0\t\n");
    EXPECT_NE(lines.find("1001\t-1\t0\t\n"), std::string::npos);
    // The futures' trading parameters the position-method program takes at its first start.
    const std::vector<unsigned char> params = dbtest::read_bytes(dir.file("futures.ini"));
    EXPECT_EQ(std::string(params.begin(), params.end()),
              "[Params]\r\n581=1/100,1000000,0,32767,1,1,15\r\n635=1/2,1000,0,32767,1,1,15\r\n");

    dbtest::UseDatabase use(a);
    Date newest = Stock::latest_date();
    EXPECT_GT(Stock::earliest_date().forward_year(7), Date(2004, 1, 1));
    EXPECT_EQ(newest.day_of_week() % 6 != 0, true);

    // Index futures: several quarterly contracts at once, one delivering in March 2006.
    Date deliveries[8], latest_first, next_first;
    int n = Stock::collect_delivery_dates(deliveries, 8, latest_first, next_first, StockCode("1001"), 0, newest);
    ASSERT_GE(n, 4);
    for (int i = 0; i < n; ++i) EXPECT_EQ(deliveries[i].month() % 3, 0) << deliveries[i];
    StockProperty prop;
    std::istringstream("1001 06/03 0") >> prop;
    Stock futures;
    ASSERT_TRUE(futures.select(prop).read(0, Stock::Days));
    EXPECT_EQ(futures.end(), Stock::Days);
    EXPECT_TRUE(futures.is_traded(Stock::Days - 1));
    // Their index under the same code, listed without delivery, trading every day: the futures
    // follow it within a few percent.
    StockProperty index1001;
    index1001.code = StockCode("1001");
    Stock spot1001;
    ASSERT_TRUE(spot1001.select(index1001).read(0, Stock::Days));
    EXPECT_FALSE(spot1001.delivery());
    EXPECT_EQ(spot1001.strike(), 0);
    int futures_days = 0;
    for (int p = futures.begin(); p < futures.end(); ++p) {
        if (!futures.is_traded(p)) continue;
        ++futures_days;
        ASSERT_TRUE(spot1001.is_traded(p)) << Stock::date(p);
        EXPECT_LT(std::abs(futures.c(p) - spot1001.c(p)) / spot1001.c(p), 0.03) << Stock::date(p);
    }
    EXPECT_GT(futures_days, 200);

    // June and December contracts of 581 and 635; calls and puts of 8301.
    std::set<int> months581, months635;
    std::set<float> strikes;
    int spot = 0, stocks_sharing = 0, exr_days = 0;
    std::set<int> spot_slots;
    Stock s;
    for (s.select_first(); s; s.select_next()) {
        StockCode code = s.code();
        if (code == StockCode("581")) months581.insert(s.delivery().month());
        if (code == StockCode("635")) months635.insert(s.delivery().month());
        if (code == StockCode("8301") && s.is_including(newest)) strikes.insert(s.strike());
        if (!s.delivery()) {
            ++spot;
            if (!spot_slots.insert(s.index_rec()->slot).second) ++stocks_sharing;
            s.read(0, Stock::Days);
            for (int p = s.begin(); p < s.end(); ++p)
                if (s.int_exr(p) != 0 && s.is_traded(p)) ++exr_days;
        }
    }
    EXPECT_EQ(months581, (std::set<int>{6, 12}));
    EXPECT_EQ(months635, (std::set<int>{6, 12}));
    EXPECT_GE(strikes.size(), 10u);
    EXPECT_TRUE(std::any_of(strikes.begin(), strikes.end(), [](float k) { return k < 0; }));
    EXPECT_TRUE(std::any_of(strikes.begin(), strikes.end(), [](float k) { return k > 0; }));
    EXPECT_GE(spot, 301);

    // The options' underlying: the index of the same code, trading on every day an option does.
    StockProperty underlying;
    underlying.code = StockCode("8301");
    Stock index;
    ASSERT_TRUE(index.select(underlying).read(0, Stock::Days));
    EXPECT_FALSE(index.delivery());
    EXPECT_EQ(index.strike(), 0);
    int option_days = 0;
    for (s.select_first(); s; s.select_next()) {
        if (s.code() != StockCode("8301") || s.strike() == 0) continue;
        s.read(0, Stock::Days);
        for (int p = s.begin(); p < s.end(); ++p) {
            if (!s.is_traded(p)) continue;
            ++option_days;
            EXPECT_TRUE(index.is_traded(p)) << s.delivery() << ' ' << s.strike() << " day " << Stock::date(p);
            // The strikes lie around the index's level.
            EXPECT_LT(std::abs(std::abs(s.strike()) - index.c(p)) / index.c(p), 0.5);
        }
    }
    EXPECT_GT(option_days, 1000);
    EXPECT_GT(stocks_sharing, 0) << "a delisted stock's slot is reused";
    EXPECT_GT(exr_days, 0);
}

TEST(DbtoolDemoTest, AnInterruptedDemoLeavesNoDatabase)
{
    dbtest::TempDir dir;
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    std::string dbtool = std::string(std::getenv("CORVANE_BIN_DIR")) + "/ledra-dbtool";
    std::string path = dir.file("demo.dat");
    Child child({dbtool, "demo", path}, dir.file("unused.dat"), settings);
    ::usleep(200000);
    child.kill_now();
    EXPECT_EQ(child.wait(), 128 + SIGKILL);
    EXPECT_FALSE(std::filesystem::exists(path)) << "only a complete database gets the name";
    // A leftover under the temporary name does not stop a new run.
    Child again({dbtool, "demo", path}, dir.file("unused.dat"), settings);
    again.read_all();
    EXPECT_EQ(again.wait(), 0) << again.stderr_text();
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace

namespace {

// `samples` writes the demo's two samples into a folder for installing, and only those missing:
// a sample the user changed stays as it is.
TEST(DbtoolSamplesTest, WritesOnlyTheMissingSamples)
{
    dbtest::TempDir dir;
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    std::string dbtool = std::string(std::getenv("CORVANE_BIN_DIR")) + "/ledra-dbtool";
    const std::string chart = reinterpret_cast<const char*>(u8"移動平均.lqg");
    const std::string group = reinterpret_cast<const char*>(u8"お気に入り.lqn");
    std::string samples = dir.file("samples");
    std::filesystem::create_directory(samples);
    std::ofstream(samples + "/" + group) << "mine\n";
    Child child({dbtool, "samples", samples}, dir.file("unused.dat"), settings);
    child.read_all();
    ASSERT_EQ(child.wait(), 0) << child.stderr_text();
    const std::vector<unsigned char> written = dbtest::read_bytes(samples + "/" + chart);
    ASSERT_EQ(written.size(), 377u) << "the demo's chart";
    EXPECT_EQ(std::string(written.begin(), written.begin() + 9), ";!lumbin\n");
    const std::vector<unsigned char> kept = dbtest::read_bytes(samples + "/" + group);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "mine\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(samples), {}), 2) << "no temporary file left";
}

} // namespace
