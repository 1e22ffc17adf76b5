// A test registered with a described database gets it built and loaded before it starts.
#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace ledra;

namespace {

TEST(DescribedFixtureTest, TheLibraryLoadedTheBuiltDatabase)
{
    EXPECT_TRUE(Stock::datafile.is_open());
    EXPECT_EQ(Stock::earliest_date(), Date(2005, 3, 7));
    EXPECT_EQ(Stock::latest_date(), Date(2005, 3, 11));
    StockProperty prop;
    prop.set_code("7203");
    Stock s;
    ASSERT_TRUE(s.select(prop).read(0, Stock::Days));
    EXPECT_EQ(s.market(), 't');
    EXPECT_STREQ(s.name(), "トヨタ自動車");
    EXPECT_FLOAT_EQ(s.c(8190), 4020);
    EXPECT_TRUE(s.is_inactive(8191));
    EXPECT_EQ(s.int_exr(8191), 50);
}

} // namespace
