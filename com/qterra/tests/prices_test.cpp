// Prices through its vtable: reading an instrument, the per-position getters and their
// error scheme, the read range properties and ex-rights adjustment.
#include "error_report.h"
#include "qterra_client.h"

#include <ledra/activex_indicator.h>
#include <ledra/price_sequence.h>
#include <ledra/stock.h>

#include <platform/settings_store.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using qterra_test::take_error;
using qterra_test::Text;

using PricesTest = qterra_test::ObjectTest<IPrices>;

int pos(int year, int month, int day) {
    return ledra::Stock::datepos(ledra::Date(year, month, day));
}

TEST_F(PricesTest, BeforeAnyReadTheMembersThatNeedPricesFail) {
    LONG l = 0;
    double d = 0;
    BSTR name = nullptr;
    // The literal pins the number behind QT_E_NOTREAD. Its low part, 8, returns in the help
    // context: 0xC1010000 + 8 and 0x50000 + 8.
    EXPECT_EQ(object_->Begin(&l), static_cast<HRESULT>(0xC1010008u));
    const auto error = take_error();
    EXPECT_TRUE(error.present);
    EXPECT_EQ(error.description, u"価格が読み込まれていません。");
    EXPECT_EQ(error.source, u"Quoterra.Prices.1");
    EXPECT_EQ(error.help_file, u"qterra.chm");
    EXPECT_EQ(error.help_context, 0x50008u);

    // A day that has a price once 1301 is read, so the failures below come from the missing read
    // and not from the position.
    const int day = pos(2000, 1, 4);
    EXPECT_EQ(object_->End(&l), QT_E_NOTREAD);
    EXPECT_EQ(object_->IsClosed(day, &l), QT_E_NOTREAD);
    EXPECT_EQ(object_->Close(day, &d), QT_E_NOTREAD);
    EXPECT_EQ(object_->ExRights(day, &d), QT_E_NOTREAD);
    EXPECT_EQ(object_->Name(&name), QT_E_NOTREAD);
    // The failed call must leave the pointer alone; a caller that frees it afterwards would
    // otherwise free something it was never given.
    EXPECT_EQ(name, nullptr);
}

// An object looks up the ProgID its errors name once: a later change of the registration reaches
// only objects made after it.
TEST_F(PricesTest, ErrorsNameTheProgIDLookedUpOncePerObject) {
    LONG l = 0;
    // This first error makes the object look up its ProgID. The change of the key must come after
    // it, or there would be no earlier lookup to keep.
    ASSERT_EQ(object_->Begin(&l), QT_E_NOTREAD);
    EXPECT_EQ(take_error().source, u"Quoterra.Prices.1");

    const std::string key = "Software\\Classes\\CLSID\\" + platform::com::guid_text(CLSID_Prices) + "\\ProgID";
    ASSERT_TRUE(platform::settings::set_string(platform::Hive::Machine, key, "", "Renamed.Prices.1"));
    EXPECT_EQ(object_->End(&l), QT_E_NOTREAD);
    EXPECT_EQ(take_error().source, u"Quoterra.Prices.1");

    platform::com::Ref<IPrices> later;
    ASSERT_EQ(CoCreateInstance(CLSID_Prices, nullptr, CLSCTX_INPROC_SERVER, IPrices::iid, later.put_void()), S_OK);
    // The second object reports its first error after the change, so its lookup finds the new name
    // while the first object keeps the old one.
    EXPECT_EQ(later->End(&l), QT_E_NOTREAD);
    EXPECT_EQ(take_error().source, u"Renamed.Prices.1");
    // Settings outlive the objects of this test, so the registered name is put back.
    ASSERT_TRUE(platform::settings::set_string(platform::Hive::Machine, key, "", "Quoterra.Prices.1"));
}

TEST_F(PricesTest, ReadFailsForCodesWithoutData) {
    // An unknown code, an empty one, and a known code with a suffix that matches no data: 1301
    // alone can be read, 1301.z cannot.
    for (const char16_t* code : {u"9999", u"", u"1301.z"}) {
        EXPECT_EQ(object_->Read(Text(code), 0, 0), static_cast<HRESULT>(0xC1010010u)) << (code[0] ? "" : "empty");
        EXPECT_EQ(take_error().description, u"価格を読み込めませんでした。");
    }
    // COM treats a null BSTR as an empty string, so it must fail in the same way as the empty code
    // above.
    EXPECT_EQ(object_->Read(nullptr, 0, 0), QT_E_READFAILED);
}

TEST_F(PricesTest, InstrumentKeys) {
    auto windate = [](int year, int month, int day) {
        return ledra::ActiveXIndicator::date_to_windate(ledra::Date(year, month, day));
    };
    // Code, delivery and strike together choose the record. The suffix matches in either case. For
    // 1001 any day of the month will do: June 1 finds the contract delivered on June 9. A strike
    // that is not listed, such as -18500, fails and is not rounded to a neighbour. 1e300 is far
    // beyond the range of an integer and must fail too, not turn into some existing strike.
    struct Case {
        const char16_t* code;
        double delivery;
        double strike;
        HRESULT hr;
        double close;
    } cases[] = {
        {u"7203.t", 0, 0, S_OK, 4020},
        {u"7203.T", 0, 0, S_OK, 4020},
        {u"1001", windate(2000, 6, 1), 0, S_OK, 19050}, // the contract of that month
        {u"1001", 0, 0, QT_E_READFAILED, 0},            // no spot record
        {u"8301", windate(2000, 3, 10), -18000, S_OK, 105},
        {u"8301", windate(2000, 3, 10), 18000, S_OK, 105},
        {u"8301", windate(2000, 3, 10), -18500, QT_E_READFAILED, 0},
        {u"8301", windate(2000, 3, 10), 1e300, QT_E_READFAILED, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object_->Read(Text(c.code), c.delivery, c.strike), c.hr) << c.strike;
        // After a failed read there is no price to compare; the close of 0 in those rows is only a
        // filler.
        if (c.hr != S_OK) continue;
        double close = 0;
        EXPECT_EQ(object_->Close(pos(2000, 1, 4), &close), S_OK);
        // Compared with float tolerance, so a price that passed through single precision still
        // matches.
        EXPECT_FLOAT_EQ(close, c.close);
    }
}

TEST_F(PricesTest, ValuesAndErrorsPerPosition) {
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    LONG begin = 0, end = 0;
    ASSERT_EQ(object_->Begin(&begin), S_OK);
    ASSERT_EQ(object_->End(&end), S_OK);
    EXPECT_EQ(begin, pos(2000, 1, 4));
    EXPECT_EQ(end, pos(2000, 2, 8));
    // Fixes the last position as a number as well: the calendar ends at 8191, whatever date stands
    // there.
    EXPECT_EQ(end, 8191);

    constexpr HRESULT ok = S_OK;
    // IsClosed and the price getters treat a missing day differently. On a day without a record
    // IsClosed succeeds with -1, while the getters fail with QT_E_CLOSED. A day with a record but
    // no trade is not closed, and its close is 0 with S_OK. Outside Begin to End both fail with
    // QT_E_POSITION. An ex-rights entry of 100 gives the rate 0.5, as 100 / (100 + 100) does; for
    // -100 that divisor would be 0, and the rate expected is 1.0.
    struct Case {
        const char* what;
        int position;
        HRESULT closed_hr;
        LONG closed;
        HRESULT price_hr;
        double close;
        double rate;
    } cases[] = {
        {"traded day", pos(2000, 1, 4), ok, 0, ok, 505, 1.0},
        {"day without trade", pos(2000, 1, 6), ok, 0, ok, 0, 1.0},
        {"day without record", pos(2000, 1, 7), ok, -1, QT_E_CLOSED, 0, 0},
        {"ex-rights of 100", pos(2000, 1, 11), ok, 0, ok, 258, 0.5},
        {"ex-rights of -100", pos(2000, 1, 12), ok, 0, ok, 255, 1.0},
        {"before Begin", begin - 1, QT_E_POSITION, 0, QT_E_POSITION, 0, 0},
        {"past End", end + 1, QT_E_POSITION, 0, QT_E_POSITION, 0, 0},
        {"negative", -1, QT_E_POSITION, 0, QT_E_POSITION, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither 0 nor -1, so an IsClosed that succeeds without writing is caught.
        LONG closed = 99;
        EXPECT_EQ(object_->IsClosed(c.position, &closed), c.closed_hr);
        if (c.closed_hr == S_OK) {
            EXPECT_EQ(closed, c.closed);
        }
        // -7 is no value the table expects, so it shows whether a failing getter wrote to its
        // output.
        double close = -7, rate = -7;
        EXPECT_EQ(object_->Close(c.position, &close), c.price_hr);
        EXPECT_EQ(object_->ExRights(c.position, &rate), c.price_hr);
        if (c.price_hr == S_OK) {
            EXPECT_FLOAT_EQ(close, c.close);
            EXPECT_DOUBLE_EQ(rate, c.rate);
        } else {
            // Nothing is written on an error.
            EXPECT_EQ(close, -7);
            EXPECT_EQ(rate, -7);
        }
    }

    double value = 0;
    const int first = pos(2000, 1, 4);
    EXPECT_EQ(object_->Open(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 500);
    EXPECT_EQ(object_->High(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 510);
    EXPECT_EQ(object_->Low(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 490);
    EXPECT_EQ(object_->Volume(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 10000);
    EXPECT_EQ(object_->OpenInterest(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 0);

    platform::com::Bstr name;
    ASSERT_EQ(object_->Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), u"極洋");
}

// A null out pointer is refused first, before any check of the read or the position.
TEST_F(PricesTest, NullOutPointersAreRefusedFirst) {
    using DoubleCall = HRESULT (IPrices::*)(LONG, double*);
    // The seven getters share one signature, so a single table of member pointers covers them;
    // IsClosed writes a LONG and is called separately.
    const std::pair<const char*, DoubleCall> calls[] = {
        {"Open", &IPrices::Open},         {"High", &IPrices::High},     {"Low", &IPrices::Low},
        {"Close", &IPrices::Close},       {"Volume", &IPrices::Volume}, {"OpenInterest", &IPrices::OpenInterest},
        {"ExRights", &IPrices::ExRights},
    };
    auto expect_refused = [&](const char* state) {
        // With a valid pointer these positions would end differently after a read: a price,
        // QT_E_CLOSED and QT_E_POSITION. Getting E_POINTER for all three shows that the pointer is
        // checked before the position.
        for (const int p : {pos(2000, 1, 4), pos(2000, 1, 7), -1}) {
            SCOPED_TRACE(std::string(state) + " at " + std::to_string(p));
            EXPECT_EQ(object_->IsClosed(p, nullptr), E_POINTER);
            for (const auto& [name, call] : calls)
                EXPECT_EQ((object_.get()->*call)(p, nullptr), E_POINTER) << name;
        }
    };
    expect_refused("before a read");
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    expect_refused("after a read");
    // Switching the adjustment on without a new read is a state of its own, in which Close with a
    // valid pointer answers QT_E_NOTREAD. The null pointer must win over that as well.
    ASSERT_EQ(object_->put_AdjustExRights(1), S_OK);
    expect_refused("adjusting, before the next read");
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    expect_refused("adjusted");
}

// A failed read does not bring back the state before any read. End succeeds with -2, so no
// position lies in the range and the getters fail with QT_E_POSITION, not QT_E_NOTREAD. The prices
// of 1301 must not show through.
TEST_F(PricesTest, FailedReadAfterASuccessfulOne) {
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    EXPECT_EQ(object_->Read(Text(u"9999"), 0, 0), QT_E_READFAILED);
    LONG end = 0;
    EXPECT_EQ(object_->End(&end), S_OK);
    EXPECT_EQ(end, -2);
    double value = 0;
    EXPECT_EQ(object_->Close(pos(2000, 1, 4), &value), static_cast<HRESULT>(0xC101000Bu));
    EXPECT_EQ(object_->ExRights(pos(2000, 1, 4), &value), QT_E_POSITION);
    LONG closed = 0;
    EXPECT_EQ(object_->IsClosed(pos(2000, 1, 4), &closed), QT_E_POSITION);
    // No instrument is held any more: there is no name to give.
    BSTR name = nullptr;
    EXPECT_EQ(object_->Name(&name), QT_E_NOTREAD);
}

TEST_F(PricesTest, ReadRangeProperties) {
    // A new object has the range 0 to 8191, the whole calendar.
    LONG value = 0;
    EXPECT_EQ(object_->get_ReadBegin(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(object_->get_ReadEnd(&value), S_OK);
    EXPECT_EQ(value, 8191);

    // The largest value is kept as put and still reads to the end of the window.
    ASSERT_EQ(object_->put_ReadEnd(INT32_MAX), S_OK);
    EXPECT_EQ(object_->get_ReadEnd(&value), S_OK);
    EXPECT_EQ(value, INT32_MAX);
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    EXPECT_EQ(object_->End(&value), S_OK);
    // The range put and the range read are separate: the property still gives INT32_MAX, but End
    // stops at the last position.
    EXPECT_EQ(value, 8191);

    const int limit = pos(2000, 1, 11);
    ASSERT_EQ(object_->put_ReadEnd(limit), S_OK);
    EXPECT_EQ(object_->get_ReadEnd(&value), S_OK);
    EXPECT_EQ(value, limit);
    // The cursor is re-initialised: unread until the next Read.
    EXPECT_EQ(object_->End(&value), S_OK);
    // The same -2 as after a failed read: changing the range drops the prices already read.
    EXPECT_EQ(value, -2);
    double close = 0;
    EXPECT_EQ(object_->Close(pos(2000, 1, 4), &close), QT_E_POSITION);

    // Begin now follows the requested start, January 5, and not the first day with data, January
    // 4.
    ASSERT_EQ(object_->put_ReadBegin(pos(2000, 1, 5)), S_OK);
    ASSERT_EQ(object_->Read(Text(u"1301"), 0, 0), S_OK);
    EXPECT_EQ(object_->Begin(&value), S_OK);
    EXPECT_EQ(value, pos(2000, 1, 5));
    EXPECT_EQ(object_->End(&value), S_OK);
    EXPECT_EQ(value, limit);
    // January 12 has a record, as the table in ValuesAndErrorsPerPosition shows, but it lies past
    // the requested end and must count as outside.
    EXPECT_EQ(object_->Close(limit + 1, &close), QT_E_POSITION);
    EXPECT_EQ(object_->Close(limit, &close), S_OK);
    EXPECT_FLOAT_EQ(close, 258);

    // An end before the begin leaves nothing to read, so Read itself fails.
    ASSERT_EQ(object_->put_ReadEnd(INT32_MIN), S_OK);
    EXPECT_EQ(object_->Read(Text(u"1301"), 0, 0), QT_E_READFAILED);
}

TEST_F(PricesTest, ExRightsAdjustment) {
    LONG flag = 0;
    ASSERT_EQ(object_->put_AdjustExRights(-1), S_OK);
    EXPECT_EQ(object_->get_AdjustExRights(&flag), S_OK);
    // The flag is put as -1, the COM value for true, and comes back as 1: it is normalised, not
    // stored as given.
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(object_->put_AdjustExRights(0), S_OK);

    const int first = pos(2000, 1, 4);
    ASSERT_EQ(object_->Read(Text(u"7203"), 0, 0), S_OK);
    double value = 0;
    ASSERT_EQ(object_->Close(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 4020);

    // Switched on after the read: there are no adjusted prices of this read yet.
    ASSERT_EQ(object_->put_AdjustExRights(1), S_OK);
    // The plain close of 4020 was available a moment ago. The getter must refuse and not hand out
    // an unadjusted price as an adjusted one.
    EXPECT_EQ(object_->Close(first, &value), QT_E_NOTREAD);

    ASSERT_EQ(object_->Read(Text(u"7203"), 0, 0), S_OK);
    // The expected value is worked out apart from the COM object, by selecting the same stock in
    // the library and filling a close sequence over the whole calendar.
    ledra::Stock stock;
    ledra::StockProperty key;
    key.set_code("7203");
    ASSERT_TRUE(stock.select(key));
    auto expected = std::make_unique<ledra::CloseSequence>(stock, true);
    ASSERT_GE(expected->set_recursively(0, ledra::Stock::Days), 0);
    ASSERT_EQ(object_->Close(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, expected->get(first));
    // Guards the comparison above: if neither side were adjusted, the two values would agree and
    // the test would prove nothing.
    EXPECT_NE(value, 4020); // the split that follows halves it

    // Reading another instrument recomputes the same series.
    ASSERT_EQ(object_->Read(Text(u"ABC"), 0, 0), S_OK);
    ASSERT_EQ(object_->Close(first, &value), S_OK);
    // A series left over from 7203 would give a price in the thousands here, so 10 shows that it
    // was filled anew for ABC.
    EXPECT_FLOAT_EQ(value, 10);

    ASSERT_EQ(object_->Read(Text(u"7203"), 0, 0), S_OK);
    // Switching off needs no new read, unlike switching on: the plain prices of the last read are
    // still there.
    ASSERT_EQ(object_->put_AdjustExRights(0), S_OK);
    ASSERT_EQ(object_->Close(first, &value), S_OK);
    EXPECT_FLOAT_EQ(value, 4020);
}

// A client opens a Prices object for each stock it reads, one after another: what an object
// answers does not depend on what the objects before it read, ex-rights adjusted or not.
TEST_F(PricesTest, ObjectsMadeOneAfterAnotherAnswerAlike) {
    // Releases the fixture's object, so the objects compared are those made one after another
    // below.
    object_.reset();
    struct Answer {
        HRESULT closed_hr, close_hr, rate_hr;
        LONG closed;
        double close, rate;
        // Compares the doubles exactly: the same read must give the same bits, not merely a close
        // value.
        bool operator==(const Answer&) const = default;
    };
    // The calendar's last positions (the fixture's days and some before), as a new object that
    // read the code answers.
    auto answers = [](const char16_t* code, LONG adjust) {
        platform::com::Ref<IPrices> prices;
        EXPECT_EQ(CoCreateInstance(CLSID_Prices, nullptr, CLSCTX_INPROC_SERVER, IPrices::iid, prices.put_void()), S_OK);
        std::vector<Answer> all;
        // An ASSERT macro cannot be used in a lambda that returns a value, so a failed creation is
        // reported by EXPECT and ends here with an empty list.
        if (!prices) return all;
        // Must come before Read, since adjusted prices exist only for a read made with the flag
        // on.
        prices->put_AdjustExRights(adjust);
        EXPECT_EQ(prices->Read(Text(code), 0, 0), S_OK);
        for (LONG p = ledra::Stock::Days - 64; p < ledra::Stock::Days; ++p) {
            // Zeroed first, so outputs that a failing call leaves alone compare equal between two
            // runs.
            Answer a{};
            a.closed_hr = prices->IsClosed(p, &a.closed);
            a.close_hr = prices->Close(p, &a.close);
            a.rate_hr = prices->ExRights(p, &a.rate);
            all.push_back(a);
        }
        // Many of the calls above may fail; this clears the error object they leave on the thread.
        take_error();
        return all;
    };
    // 1301 and 7203 each appear with the adjustment on and off, so data kept from one mode would
    // show up in the other.
    const std::vector<std::pair<const char16_t*, LONG>> reads = {
        {u"1301", 0}, {u"130", 0}, {u"7203", 1}, {u"1301", 1}, {u"ABC", 0}, {u"7203", 0},
    };
    std::vector<std::vector<Answer>> first;
    for (const auto& [code, adjust] : reads)
        first.push_back(answers(code, adjust));
    // Runs the list backwards, so a read follows other reads than it did the first time. Testing k
    // before lowering it lets the unsigned index go from 5 down to 0 and stop without wrapping.
    for (std::size_t k = reads.size(); k-- > 0;) {
        SCOPED_TRACE(std::to_string(k));
        EXPECT_TRUE(answers(reads[k].first, reads[k].second) == first[k]);
    }
}

TEST_F(PricesTest, RawVtableSlots) {
    IPrices* prices = object_.get();
    // The first word of the object points to its table of functions. Slots 0 to 2 belong to
    // IUnknown and 3 to 6 to IDispatch, so Read, the first method of IPrices itself, is slot 7.
    // The object is passed as the first argument, in the place of this.
    void** table = *reinterpret_cast<void***>(prices);
    using ReadSlot = HRESULT (*)(IPrices*, BSTR, DATE, double);
    using NameSlot = HRESULT (*)(IPrices*, BSTR*);
    using RateSlot = HRESULT (*)(IPrices*, LONG, double*);
    ASSERT_EQ(reinterpret_cast<ReadSlot>(table[7])(prices, Text(u"1301"), 0, 0), S_OK);
    platform::com::Bstr name;
    // Compiled clients call by slot number, so moving a method in the interface would make them
    // call a different one. Name is slot 17 and ExRights slot 18.
    ASSERT_EQ(reinterpret_cast<NameSlot>(table[17])(prices, name.put()), S_OK);
    EXPECT_EQ(name.view(), u"極洋");
    double rate = 0;
    ASSERT_EQ(reinterpret_cast<RateSlot>(table[18])(prices, pos(2000, 1, 11), &rate), S_OK);
    EXPECT_DOUBLE_EQ(rate, 0.5);
}

TEST(ErrorReport, NumberWithoutTextGivesUnknownError) {
    // This test has no fixture, so it sets up COM itself; report is called directly and not
    // through an object.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The number is added to a fixed base: 2 gives 0xC1010002 as the result and 0x50002 as the
    // help context. Having no text for a number changes the description, not the code.
    EXPECT_EQ(qterra::report(2), static_cast<HRESULT>(0xC1010002u));
    auto error = take_error();
    EXPECT_EQ(error.description, u"Unknown Error");
    EXPECT_EQ(error.help_context, 0x50002u);
    EXPECT_EQ(qterra::report(12), static_cast<HRESULT>(0xC101000Cu));
    EXPECT_EQ(take_error().description, u"日付がありません。");
    CoUninitialize();
}

} // namespace
