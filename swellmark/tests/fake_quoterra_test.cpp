// The fake market-data server's per-position getters: it answers an uncounted call by a shorter
// way than a counted one, and both ways must give the same answers, the same errors in the same
// order and leave the out parameter alone on an error, as the server does.
#include <testing/fake_quoterra.h>

#include <platform/com/bstr.h>
#include <platform/com/ref.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::FakeQuoterra;
using testing_support::FakeServerFactory;
using Method = FakeQuoterra::Method;

// Stock 1305 holds positions 2..7: record, none, no trade, ex-rights, none, record.
const char* const Market = R"(
weekdays 2000-01-03 2000-01-31
stock 1305 閉場日 @2 : 100 x 0/0/0/0/0 0/110/90/105/700*0.5 x 120/121/119/120/900
)";

// Seeds the out parameter before each getter call in ask. No field in Market holds -7, so finding
// it afterwards shows that the getter wrote nothing.
constexpr double Untouched = -7;

// Everything one getter call gives back, in a form to compare.
struct Answer {
    HRESULT hr;
    double value;
    bool operator==(const Answer&) const = default;
};

using Getter = HRESULT (IPrices::*)(LONG, double*);

Answer ask(IPrices* prices, Getter getter, LONG pos) {
    double v = Untouched;
    const HRESULT hr = (prices->*getter)(pos, &v);
    return {hr, v};
}

// IsClosed writes a LONG, so it does not fit Getter. The seed 99 differs from the answers 0 and -1
// and plays the part of Untouched; widening to double lets the result share Answer.
Answer ask_closed(IPrices* prices, LONG pos) {
    LONG status = 99;
    const HRESULT hr = prices->IsClosed(pos, &status);
    return {hr, static_cast<double>(status)};
}

// A null code skips Read and so gives an object in its unread state. The factory dies on return,
// so the object has to live on without it.
platform::com::Ref<IPrices> prices_of(const std::shared_ptr<FakeQuoterra>& server, const char16_t* code) {
    FakeServerFactory factory(server);
    platform::com::Ref<IPrices> prices;
    EXPECT_EQ(factory.create(CLSID_Prices, IPrices::iid, prices.put_void()), S_OK);
    if (code) {
        platform::com::Bstr text = platform::com::Bstr::adopt(SysAllocString(code));
        prices->Read(text.get(), 0, 0);
    }
    return prices;
}

const struct {
    const char* name;
    Getter getter;
} Getters[] = {
    {"Open", &IPrices::Open},   {"High", &IPrices::High},     {"Low", &IPrices::Low},
    {"Close", &IPrices::Close}, {"Volume", &IPrices::Volume}, {"ExRights", &IPrices::ExRights},
};

TEST(FakeQuoterraGetters, UncountedCallsAnswerAsCountedOnes) {
    // Before any Read, after a Read of 1305, and after a failed Read that followed it.
    const char16_t* const reads[][2] = {{nullptr, nullptr}, {u"1305", nullptr}, {u"1305", u"9999"}};
    for (const auto& read : reads) {
        auto counted = FakeQuoterra::parse(Market);
        auto quiet = FakeQuoterra::parse(Market);
        // Set before prices_of, so the Read made in there already goes uncounted on this server.
        quiet->recording = false;
        auto a = prices_of(counted, read[0]), b = prices_of(quiet, read[0]);
        if (read[1]) {
            platform::com::Bstr text = platform::com::Bstr::adopt(SysAllocString(read[1]));
            a->Read(text.get(), 0, 0);
            b->Read(text.get(), 0, 0);
        }
        // Runs past both ends of 2..7, so position errors are compared as well as the records and
        // the gaps between them.
        for (LONG pos = -1; pos <= 9; ++pos) {
            SCOPED_TRACE(std::to_string(pos));
            EXPECT_EQ(ask_closed(a.get(), pos), ask_closed(b.get(), pos));
            for (const auto& g : Getters) {
                SCOPED_TRACE(g.name);
                EXPECT_EQ(ask(a.get(), g.getter, pos), ask(b.get(), g.getter, pos));
            }
        }
    }
}

TEST(FakeQuoterraGetters, AnswersAndErrorsOfEachPosition) {
    auto server = FakeQuoterra::parse(Market);
    server->recording = false;
    auto prices = prices_of(server, u"1305");
    // Worked from Market: position 5 is 0/110/90/105/700*0.5, so its close is 105 and its rate
    // 0.5. Position 4 had no trade, which is a close of 0 and no error, while 3 has no record:
    // IsClosed answers -1 and the other getters fail. 1 and 8 lie just outside the range.
    const struct {
        LONG pos;
        Answer closed, close, rate;
    } cases[] = {
        {1, {QT_E_POSITION, 99}, {QT_E_POSITION, Untouched}, {QT_E_POSITION, Untouched}},
        {2, {S_OK, 0}, {S_OK, 100}, {S_OK, 1}},
        {3, {S_OK, -1}, {QT_E_CLOSED, Untouched}, {QT_E_CLOSED, Untouched}},
        {4, {S_OK, 0}, {S_OK, 0}, {S_OK, 1}},
        {5, {S_OK, 0}, {S_OK, 105}, {S_OK, 0.5}},
        {7, {S_OK, 0}, {S_OK, 120}, {S_OK, 1}},
        {8, {QT_E_POSITION, 99}, {QT_E_POSITION, Untouched}, {QT_E_POSITION, Untouched}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos));
        EXPECT_EQ(ask_closed(prices.get(), c.pos), c.closed);
        EXPECT_EQ(ask(prices.get(), &IPrices::Close, c.pos), c.close);
        EXPECT_EQ(ask(prices.get(), &IPrices::ExRights, c.pos), c.rate);
    }
    // Position 2 has a record, so the error comes from the missing Read.
    EXPECT_EQ(ask(prices_of(server, nullptr).get(), &IPrices::Close, 2), (Answer{QT_E_NOTREAD, Untouched}));
}

TEST(FakeQuoterraGetters, AFailureSetCountsCallsWhileNotRecording) {
    auto server = FakeQuoterra::parse(Market);
    server->recording = false;
    // The 2 picks the second Close call. Call one answers 100, call two fails on the same position
    // and call three answers 120, so the error hits one call and comes from this setting, not from
    // the data.
    server->fail(Method::Close, QT_E_CLOSED, 2);
    auto prices = prices_of(server, u"1305");
    EXPECT_EQ(ask(prices.get(), &IPrices::Close, 2), (Answer{S_OK, 100}));
    EXPECT_EQ(ask(prices.get(), &IPrices::Close, 2), (Answer{QT_E_CLOSED, Untouched}));
    EXPECT_EQ(ask(prices.get(), &IPrices::Close, 7), (Answer{S_OK, 120}));
    EXPECT_EQ(server->calls(Method::Close), 3);
    // The failure setting needs the call count, which reaches 3, but the list of positions asked
    // stays empty while recording is off.
    EXPECT_TRUE(server->positions(Method::Close).empty());
}

} // namespace
