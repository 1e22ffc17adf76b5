// A market without the index futures: no day is a day without futures trading.
#include "core/data/app_profile.h"
#include "core/data/code_tables.h"
#include "core/data/stock_hiashi_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace morvid;

TEST(NoIndexFutures, EveryDayIsATradingDay) {
    PAppProfile profile;
    EXPECT_TRUE(profile.NoFuturesDays().empty());
    EXPECT_EQ(profile.IsFuturesTradingDay(ledra::Date(2005, 1, 4)), 1);
    auto source = std::make_unique<PStockHiashiData>(profile.code_tables(), 101 | 1 << 28 | 105 << 20 | 4 << 16);
    EXPECT_EQ(source->dates().size(), 2u);
    EXPECT_EQ(source->FillValues(VALUE_CLOSE), 2);
}

TEST(NoIndexFutures, MonthsOfEveryRecordInOrder) {
    PAppProfile profile;
    const ledra::Date feb(2005, 2, 1), apr(2005, 4, 1);
    EXPECT_EQ(profile.code_tables()->contract_months().at(101), (std::vector<ledra::Date>{feb, apr, apr}));
}

} // namespace
