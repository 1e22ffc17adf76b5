// Loading the name list and a stock's prices through the (fake) market-data server.
#include "engine/db_io.h"
#include "engine/ole_date.h"

#include <testing/fake_quoterra.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace swellmark {
namespace {

using testing_support::FakeQuoterra;
using testing_support::FakeServerFactory;
using Method = FakeQuoterra::Method;

// Positions 0.. are the weekdays from Monday 2000-01-03.
const char* const Market = R"(
weekdays 2000-01-03 2000-02-25
stock 1301 極洋 : 1000 0/0/0/0/0*0.5 1100
stock 1302 寄付なし : 0/110/90/105/1000 100 120
stock 1303 休場のみ : x x x
stock 1304 終値なし : 0/0/0/0/0 0/0/0/0/0
stock 1305 閉場日 @2 : x x 100 x 110 x
stock 1306 権利 : 100/101/99/100/500*1 110/111/109/110/600*1 120
stock 130 短い : 80
stock ABC 英字 : 10
stock 2000 後 @5 : 50 51
)";

// Ties one fake server, one state and one DbIo together for a single test. The order of the
// members matters: they are initialised as declared, and db's initializer passes server to the
// factory, so server must come before db. The test keeps its own pointer to the server to ask
// afterwards which calls and positions it saw.
struct Loader {
    std::shared_ptr<FakeQuoterra> server;
    std::unique_ptr<SwellState> state = std::make_unique<SwellState>();
    DbIo db;

    explicit Loader(const std::string& text = Market)
        : server(FakeQuoterra::parse(text)), db(std::make_unique<FakeServerFactory>(server)) {}
    // The stock is chosen through the state, not by an argument: LoadPrices takes ChosenCode from
    // it and leaves the days in the same state.
    void load(const char* code) {
        state->ChosenCode = code;
        db.LoadPrices(*state);
    }
};

// Nine stocks are in the market and ABC is left out, so eight remain. Slot 0 of the lists stays an
// empty entry and the names start at slot 1. The order is that of text, not of numbers or of the
// market: 130 comes before 1301.
TEST(LoadNames, SpotsWithJapaneseCodesInCodeOrder) {
    Loader l;
    l.db.LoadNames(*l.state);
    ASSERT_EQ(l.state->ListCount, 8);
    EXPECT_EQ(l.state->ListCodes,
              (std::vector<std::string>{"", "130", "1301", "1302", "1303", "1304", "1305", "1306", "2000"}));
    EXPECT_EQ(l.state->ListNames[2], "極洋");
    // A second load must replace the list rather than append to it, and must reuse the names
    // object created by the first.
    l.db.LoadNames(*l.state);
    EXPECT_EQ(l.state->ListCount, 8);
    EXPECT_EQ(l.server->calls(Method::CreateNames), 1);
}

TEST(LoadPrices, DaysOfAStock) {
    Loader l;
    l.load("1301");
    ASSERT_EQ(l.state->DayCount, 3);
    const SwellState& s = *l.state;
    // A day without trade carries the last close scaled by its rate, without volume.
    EXPECT_EQ(s.DayClose[1], 1000);
    for (float v : {s.DayOpen[2], s.DayHigh[2], s.DayLow[2], s.DayClose[2]})
        EXPECT_EQ(v, 500);
    EXPECT_EQ(s.DayVolume[2], 0);
    EXPECT_EQ(s.DayExRights[2], 0.5f);
    EXPECT_EQ(s.DayExRights[1], 0);
    EXPECT_EQ(s.DayClose[3], 1100);
    // Days count from 1 and positions from 0, so day 1 is position 0 and day 3 is position 2.
    EXPECT_EQ(civil_date(s.DayDate[1]), (CivilDate{2000, 1, 3}));
    EXPECT_EQ(civil_date(s.DayDate[3]), (CivilDate{2000, 1, 5}));
    EXPECT_EQ(l.server->live_prices(), 0);
}

// Each code gets its own Loader, so no case sees the days of the one before. Expected closes are
// listed from 0 but stored from 1, hence closes[i] against DayClose[i + 1].
TEST(LoadPrices, Cases) {
    struct Case {
        const char* code;
        int day_count;
        std::vector<float> closes;
    } cases[] = {
        {"1302", 3, {0, 100, 120}}, // a first day without opening price starts from nothing
        {"1303", 0, {}},            // closed on every position
        {"1304", 0, {}},            // closes never positive
        {"1305", 2, {100, 110}},    // closed positions get no day
        {"9999", 0, {}},            // not in the database: no data, no error
        {"2000", 2, {50, 51}},
    };
    for (const auto& c : cases) {
        Loader l;
        l.load(c.code);
        EXPECT_EQ(l.state->DayCount, c.day_count) << c.code;
        for (std::size_t i = 0; i < c.closes.size(); ++i)
            EXPECT_EQ(l.state->DayClose[i + 1], c.closes[i]) << c.code;
        EXPECT_EQ(l.server->live_prices(), 0) << c.code;
    }
}

// The record is 0/110/90/105/1000: only the opening price is zero, yet the high, low, close and
// volume are dropped too. There is no earlier close to carry, so the day counts but holds zeros.
TEST(LoadPrices, FirstDayWithoutOpeningPriceIsAllZeros) {
    Loader l;
    l.load("1302");
    const SwellState& s = *l.state;
    for (float v : {s.DayOpen[1], s.DayHigh[1], s.DayLow[1], s.DayClose[1], s.DayVolume[1]})
        EXPECT_EQ(v, 0);
}

// Stock 1305 starts at position 2 with x x 100 x 110 x, so its two days come from positions 4 and
// 6. The other positions may be asked for a date but not for prices.
TEST(LoadPrices, CloseNeverAskedOnAClosedPosition) {
    Loader l;
    l.load("1305");
    ASSERT_EQ(l.state->DayCount, 2);
    // Positions 2, 3, 5, 7 are closed; 4 (2000-01-07) and 6 (2000-01-11) hold 100 and 110.
    EXPECT_FALSE(l.server->positions(Method::Close).empty());
    // The check above that some close was asked keeps this loop from passing on an empty list.
    for (long pos : l.server->positions(Method::Close))
        EXPECT_TRUE(pos == 4 || pos == 6) << pos;
    for (long pos : l.server->positions(Method::Open))
        EXPECT_TRUE(pos == 4 || pos == 6) << pos;
    EXPECT_EQ(civil_date(l.state->DayDate[1]), (CivilDate{2000, 1, 7}));
    // The closed position's date (2000-01-10) was overwritten by the next day's.
    EXPECT_EQ(civil_date(l.state->DayDate[2]), (CivilDate{2000, 1, 11}));
}

// Days 1 and 2 carry a rate of 1 in the market, day 3 none, and all three must end as 0, the mark
// for no change.
TEST(LoadPrices, RateOfOneIsStoredAsNone) {
    Loader l;
    l.load("1306");
    ASSERT_EQ(l.state->DayCount, 3);
    for (int day = 1; day <= 3; ++day)
        EXPECT_EQ(l.state->DayExRights[day], 0) << day;
    // The stored zeros must not be applied as factors: closes and volumes come out as loaded.
    AdjustForExRights(*l.state);
    EXPECT_EQ(l.state->DayClose[1], 100);
    EXPECT_EQ(l.state->DayVolume[2], 600);
}

// One DbIo serves all three loads. The calendar is shared between them, while each load creates
// its own prices object, even for the unknown code 9999, and gives it back.
TEST(LoadPrices, CalendarCreatedOnceAndPricesPerLoad) {
    Loader l;
    l.load("1301");
    l.load("1305");
    l.load("9999");
    EXPECT_EQ(l.server->calls(Method::CreateCalendar), 1);
    EXPECT_EQ(l.server->calls(Method::CreatePrices), 3);
    EXPECT_EQ(l.server->live_prices(), 0);
}

// The server's code must reach the caller unchanged in the ServerError, with its description; a
// code without a text of its own, here E_FAIL, gives "Unknown Error".
TEST(LoadPrices, ServerFailuresThrow) {
    struct Case {
        const char* fail;
        HRESULT hresult;
        const char* description;
    } cases[] = {
        {"fail Date 0xC101000B", QT_E_POSITION, "日付位置が範囲外です。"},
        {"fail Close 0xC1010008 2", QT_E_NOTREAD, "価格が読み込まれていません。"},
        {"fail Begin 0x80004005", E_FAIL, "Unknown Error"},
        {"fail create:Prices 0x80040154", REGDB_E_CLASSNOTREG, "サーバーのオブジェクトを作成できません。"},
        {"fail create:Calendar 0x80040154", REGDB_E_CLASSNOTREG, "サーバーのオブジェクトを作成できません。"},
    };
    for (const auto& c : cases) {
        Loader l(std::string(Market) + c.fail + "\n");
        // A count left from before shows that a failing load resets it; starting from 0 would
        // prove nothing.
        l.state->DayCount = 7; // an earlier stock
        l.state->ChosenCode = "1301";
        try {
            l.db.LoadPrices(*l.state);
            ADD_FAILURE() << c.fail << ": no error";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.hresult(), c.hresult) << c.fail;
            EXPECT_EQ(e.description(), c.description) << c.fail;
        }
        EXPECT_EQ(l.state->DayCount, 0) << c.fail << ": never a half-loaded stock";
        EXPECT_EQ(l.server->live_prices(), 0) << c.fail;
    }
}

// This one failure of Read is treated as an absent stock: the load returns normally with no days
// instead of throwing, and the earlier count of 7 is cleared.
TEST(LoadPrices, ReadFailedMeansNoData) {
    Loader l(std::string(Market) + "fail Read 0xC1010010\n");
    l.state->DayCount = 7;
    l.load("1301");
    EXPECT_EQ(l.state->DayCount, 0);
}

TEST(LoadNames, FailureThrows) {
    Loader l(std::string(Market) + "fail AllNames 0xC1010001\n");
    EXPECT_THROW(l.db.LoadNames(*l.state), ServerError);
    EXPECT_EQ(l.state->ListCount, 0);
}

// A scan's lean read against the whole load and its adjustment: the fixture's stocks and generated
// ones with closed positions, days without trade (also the first), ex-rights changes (1, 0 and
// others), leading positions without a positive close and various first positions, all read by one
// reader after the other; the day count, every close, every rate and every day's date bit for bit.
TEST(ScanReader, SameClosesAndDatesAsTheWholeLoadAdjusted) {
    auto server = FakeQuoterra::parse(Market);
    std::vector<std::string> codes = {"1301", "1302", "1303", "1304", "1305", "1306", "130", "9999", "2000"};
    // A fixed seed gives the same stocks on every run. The unsigned arithmetic wraps at 32 bits,
    // and the shift drops the low bits, which repeat quickly in such a generator.
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int g = 0; g < 60; ++g) {
        std::vector<FakeQuoterra::Day> days;
        float close = 50 + static_cast<float>(next() % 1000);
        // At most 35 days from a first position of at most 4 end at position 38. A count of 0
        // gives a stock without any day.
        const int count = static_cast<int>(next() % 36); // inside the 40 positions of the calendar
        for (int d = 0; d < count; ++d) {
            // Each step moves the close by -10 % to +10 %: a draw of 0 gives -50 / 500, a draw of
            // 100 gives 50 / 500. The floor of 1 keeps it positive, so a zero close comes only
            // from the cases below.
            close = std::max(1.0f, close * (1 + (static_cast<float>(next() % 101) - 50) / 500));
            FakeQuoterra::Day day = FakeQuoterra::Day::traded(close);
            // Kinds 6 to 11 stay plain traded days, about half of them. Kind 5 is matched twice
            // below: no opening price and a rate on the same day.
            const unsigned kind = next() % 12;
            if (kind == 0) day = FakeQuoterra::Day::no_record();
            if (kind == 1 || kind == 5) day.open = 0;                 // no trade that day
            if (kind == 2 && d < 3) day.close = 0;                    // no positive close at the start
            if (kind == 3) day.rate = 0.5f;                           // an ex-rights change
            if (kind == 4) day.rate = static_cast<float>(next() % 3); // 0, 1 or 2
            if (kind == 5) day.rate = 1.1f;                           // on a day without trade
            // Set after the cases above, so that a close made zero gives a zero high and low as
            // well.
            day.high = day.close * 1.01f, day.low = day.close * 0.99f, day.volume = static_cast<float>(d);
            days.push_back(day);
        }
        const std::string code = std::to_string(3000 + g);
        server->add_stock(code, "生成", std::move(days), static_cast<int>(next() % 5));
        codes.push_back(code);
    }
    DbIo db(std::make_unique<FakeServerFactory>(server));
    // One reader and one pair of states go through all the stocks, so anything left over from one
    // would show in the next.
    ScanReader reader(db);
    auto whole = std::make_unique<SwellState>(), lean = std::make_unique<SwellState>();
    for (const std::string& code : codes) {
        whole->ChosenCode = lean->ChosenCode = code;
        db.LoadPrices(*whole);
        AdjustForExRights(*whole);
        lean->DayCount = 7; // an earlier stock
        reader.LoadAdjustedCloses(*lean);
        // Stops here on a difference, because the comparisons below take their length from the
        // count.
        ASSERT_EQ(lean->DayCount, whole->DayCount) << code;
        const auto n = static_cast<std::size_t>(whole->DayCount);
        // Comparing bytes lets no rounding difference through, so the lean read must arrive at the
        // very same floats as load and adjustment. Slot 0 is skipped, and a count of 0 compares
        // nothing.
        EXPECT_EQ(0, std::memcmp(&lean->DayClose[1], &whole->DayClose[1], n * sizeof(float))) << code;
        EXPECT_EQ(0, std::memcmp(&lean->DayExRights[1], &whole->DayExRights[1], n * sizeof(float))) << code;
        for (int day = 1; day <= whole->DayCount; ++day)
            EXPECT_EQ(lean->DayDate[day], whole->DayDate[day]) << code << " day " << day;
    }
    EXPECT_EQ(server->live_prices(), 0);
}

// The reader fails as the whole load does, a date it would ask included.
TEST(ScanReader, ServerFailuresThrowAndNoDataIsNone) {
    struct Case {
        const char* fail;
        HRESULT hresult; // S_OK: no data, no error
    } cases[] = {
        {"fail Date 0xC101000B", QT_E_POSITION},
        {"fail Close 0xC1010008 2", QT_E_NOTREAD},
        {"fail ExRights 0xC101000B", QT_E_POSITION},
        {"fail Begin 0x80004005", E_FAIL},
        {"fail create:Prices 0x80040154", REGDB_E_CLASSNOTREG},
        {"fail Read 0xC1010010", S_OK},
    };
    for (const auto& c : cases) {
        Loader l(std::string(Market) + c.fail + "\n");
        ScanReader reader(l.db);
        l.state->DayCount = 7;
        l.state->ChosenCode = "1301";
        try {
            // Returning normally is right only for the S_OK row. If that row threw instead, the
            // handler would compare the error's code with S_OK and fail.
            reader.LoadAdjustedCloses(*l.state);
            EXPECT_EQ(c.hresult, S_OK) << c.fail << ": no error";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.hresult(), c.hresult) << c.fail;
        }
        EXPECT_EQ(l.state->DayCount, 0) << c.fail;
        EXPECT_EQ(l.server->live_prices(), 0) << c.fail;
    }
}

// With a rate of 0.5 on day 10, days 1 to 9 have their prices multiplied by it and their volume
// divided by it: 100 becomes 50 and 1000 becomes 2000. Halves are exact in a float, so plain
// equality is enough.
TEST(AdjustForExRights, EarlierDaysScaledByLaterRates) {
    SwellState state;
    state.DayCount = 12;
    for (int day = 1; day <= 12; ++day) {
        state.DayOpen[day] = 100;
        state.DayHigh[day] = 110;
        state.DayLow[day] = 90;
        state.DayClose[day] = 104;
        state.DayVolume[day] = 1000;
    }
    state.DayExRights[10] = 0.5f;
    AdjustForExRights(state);
    for (int day = 1; day <= 9; ++day) {
        EXPECT_EQ(state.DayOpen[day], 50) << day;
        EXPECT_EQ(state.DayHigh[day], 55) << day;
        EXPECT_EQ(state.DayLow[day], 45) << day;
        EXPECT_EQ(state.DayClose[day], 52) << day;
        EXPECT_EQ(state.DayVolume[day], 2000) << day;
    }
    // The day that carries the rate is already at the new level, so it stays as it is together
    // with the days after it.
    for (int day = 10; day <= 12; ++day) {
        EXPECT_EQ(state.DayClose[day], 104) << day;
        EXPECT_EQ(state.DayVolume[day], 1000) << day;
    }
}

} // namespace
} // namespace swellmark
