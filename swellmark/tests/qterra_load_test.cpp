// Loading through the real market-data server, registered in the test's own settings, over a
// database built from wave_stocks.desc.
#include "engine/db_io.h"
#include "engine/ole_date.h"

#include "qterra_client.h"

#include <gtest/gtest.h>

namespace swellmark {
namespace {

class QterraLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(qterra_test::register_qterra(), S_OK) << qterra_test::module_path();
        db = std::make_unique<DbIo>(std::make_unique<ComServerFactory>());
    }
    void TearDown() override {
        db.reset();
        CoUninitialize();
    }
    void load(const char* code) {
        state->ChosenCode = code;
        db->LoadPrices(*state);
    }

    std::unique_ptr<SwellState> state = std::make_unique<SwellState>();
    std::unique_ptr<DbIo> db;
};

TEST_F(QterraLoad, NamesOfSpotsWithJapaneseCodes) {
    db->LoadNames(*state);
    ASSERT_EQ(state->ListCount, 2);
    EXPECT_EQ(state->ListCodes[1], "1301");
    EXPECT_EQ(state->ListNames[1], "極洋");
    EXPECT_EQ(state->ListCodes[2], "2000");
}

TEST_F(QterraLoad, DaysOfAStock) {
    load("1301");
    ASSERT_EQ(state->DayCount, 5);
    const CivilDate dates[] = {{2000, 1, 3}, {2000, 1, 4}, {2000, 1, 5}, {2000, 1, 7}, {2000, 1, 10}};
    const float closes[] = {100, 120, 120, 130, 110};
    const float volumes[] = {1000, 1000, 0, 2000, 3000};
    for (int day = 1; day <= 5; ++day) {
        EXPECT_EQ(civil_date(state->DayDate[day]), dates[day - 1]) << day;
        EXPECT_EQ(state->DayClose[day], closes[day - 1]) << day;
        EXPECT_EQ(state->DayVolume[day], volumes[day - 1]) << day;
    }
    EXPECT_EQ(state->DayHigh[2], 122);
    EXPECT_EQ(state->DayOpen[3], 120); // the day without trade carries the last close
    EXPECT_EQ(state->DayExRights[4], 0.5f);
    EXPECT_EQ(state->DayExRights[1], 0);
    AdjustForExRights(*state);
    EXPECT_EQ(state->DayClose[1], 50);
    EXPECT_EQ(state->DayClose[3], 60);
    EXPECT_EQ(state->DayVolume[2], 2000);
    EXPECT_EQ(state->DayClose[4], 130);
}

TEST_F(QterraLoad, StocksWithoutData) {
    for (const char* code : {"2000", "9999"}) {
        state->DayCount = 3;
        load(code);
        EXPECT_EQ(state->DayCount, 0) << code;
    }
}

// A scan's read of the closes gives what the whole load and its adjustment give, through the real
// server as well: every close, rate and date of a stock with a day without trade, a day without
// record and an ex-rights day, and nothing for stocks without data.
TEST_F(QterraLoad, ScanReadOfTheClosesAsTheWholeLoad) {
    ScanReader reader(*db);
    auto lean = std::make_unique<SwellState>();
    for (const char* code : {"1301", "2000", "9999", "1301"}) {
        load(code);
        AdjustForExRights(*state);
        lean->ChosenCode = code;
        lean->DayCount = 3;
        reader.LoadAdjustedCloses(*lean);
        ASSERT_EQ(lean->DayCount, state->DayCount) << code;
        for (int day = 1; day <= state->DayCount; ++day) {
            EXPECT_EQ(lean->DayClose[day], state->DayClose[day]) << code << " day " << day;
            EXPECT_EQ(lean->DayExRights[day], state->DayExRights[day]) << code << " day " << day;
            EXPECT_EQ(lean->DayDate[day], state->DayDate[day]) << code << " day " << day;
        }
    }
    EXPECT_EQ(lean->DayClose[1], 50);
}

// The server's class is found when a load first needs it: a load while it is not registered ends
// with the registration's error, and the next load, once it is, reads the stock.
TEST_F(QterraLoad, AClassNotRegisteredFailsTheLoadUntilItIs) {
    ASSERT_EQ(qterra_test::unregister_qterra(), S_OK);
    state->ChosenCode = "1301";
    try {
        db->LoadPrices(*state);
        ADD_FAILURE() << "no error";
    } catch (const ServerError& error) {
        EXPECT_EQ(error.hresult(), REGDB_E_CLASSNOTREG);
    }
    EXPECT_EQ(state->DayCount, 0);
    ASSERT_EQ(qterra_test::register_qterra(), S_OK);
    load("1301");
    EXPECT_EQ(state->DayCount, 5);
    load("1301");
    EXPECT_EQ(state->DayCount, 5);
}

} // namespace
} // namespace swellmark
