// Calendar and Names through their vtables.
#include "qterra_client.h"

#include <ledra/activex_indicator.h>
#include <ledra/stock.h>

#include <string>
#include <vector>

namespace {

using ledra::ActiveXIndicator;
using qterra_test::take_error;
using qterra_test::Text;

using CalendarTest = qterra_test::ObjectTest<ICalendar>;
using NamesTest = qterra_test::ObjectTest<INames>;

// Day count as a DATE holds it, with the time of day as the fraction: 2000/02/08 is 36564.
double windate(int year, int month, int day) {
    return ActiveXIndicator::date_to_windate(ledra::Date(year, month, day));
}
int pos(int year, int month, int day) {
    return ledra::Stock::datepos(ledra::Date(year, month, day));
}

TEST_F(CalendarTest, DateOfAPosition) {
    const int oldest = pos(2000, 1, 4);
    // With oldest above 0, the case oldest - 1 below is still a slot inside the calendar and not a
    // negative position.
    ASSERT_GT(oldest, 0); // the slots before the oldest day are empty
    // Two kinds of failure share one error code but differ in the output. An empty slot inside the
    // calendar (oldest - 1, or 0) writes 0.0, while a position outside it (8192 or -1) leaves the
    // date alone. The literal 0xC101000B pins the number clients see, which the symbolic name
    // would not.
    struct Case {
        LONG position;
        HRESULT hr;
        double date; // -7: not written
    } cases[] = {
        {oldest, S_OK, windate(2000, 1, 4)},
        {8191, S_OK, windate(2000, 2, 8)},
        {oldest - 1, QT_E_POSITION, 0.0},
        {0, QT_E_POSITION, 0.0},
        {8192, static_cast<HRESULT>(0xC101000Bu), -7},
        {-1, QT_E_POSITION, -7},
    };
    // The date is set to -7 in each round, so a value left by an earlier case cannot pass for an
    // untouched output.
    for (const Case& c : cases) {
        DATE date = -7;
        EXPECT_EQ(object_->Date(c.position, &date), c.hr) << c.position;
        EXPECT_EQ(date, c.date) << c.position;
    }
    DATE date = 0;
    // Repeats a failure the table has already checked, so the result is ignored; the call is made
    // for the error object it leaves on the thread.
    object_->Date(8192, &date);
    const auto error = take_error();
    EXPECT_EQ(error.description, u"日付位置が範囲外です。");
    // Whichever object fails, the error names Prices.
    EXPECT_EQ(error.source, u"Quoterra.Prices.1");
}

TEST_F(CalendarTest, PositionOfADate) {
    const double saturday = windate(2000, 1, 29);
    struct Case {
        double date;
        int direction;
        HRESULT hr;
        LONG position; // -7: not written
    } cases[] = {
        {saturday, -1, S_OK, pos(2000, 1, 28)},
        {saturday, 1, S_OK, pos(2000, 1, 31)},
        {saturday, 0, static_cast<HRESULT>(0xC101000Cu), -1},
        {windate(2000, 1, 31), 0, S_OK, pos(2000, 1, 31)},
        {windate(2000, 1, 31) + 0.75, 0, S_OK, pos(2000, 1, 31)},
        {windate(2000, 2, 9), 1, QT_E_NODATE, -1},
        {0.0, 1, QT_E_NODATE, -7},
    };
    for (const Case& c : cases) {
        LONG position = -7;
        EXPECT_EQ(object_->DatePosition(c.date, c.direction, &position), c.hr) << c.date << " " << c.direction;
        EXPECT_EQ(position, c.position) << c.date << " " << c.direction;
    }
}

// Copies a one-dimensional string array into a vector and leaves the array to the caller to
// destroy. The bounds start as 0 and -1, so the loop does not run if the bound calls fail without
// writing.
std::vector<std::u16string> texts(SAFEARRAY* array, LONG* lower = nullptr) {
    std::vector<std::u16string> result;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    if (lower) *lower = low;
    for (LONG i = low; i <= high; ++i) {
        // SafeArrayGetElement hands out a copy of the string, which the caller owns; declared
        // inside the loop, text frees it in each round.
        platform::com::Bstr text;
        SafeArrayGetElement(array, &i, text.put());
        result.emplace_back(text.view());
    }
    return result;
}

// The same walk for arrays of double. It serves deliveries and strikes alike because a DATE is a
// double too.
std::vector<double> numbers(SAFEARRAY* array, LONG* lower = nullptr) {
    std::vector<double> result;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    if (lower) *lower = low;
    for (LONG i = low; i <= high; ++i) {
        double value = 0;
        SafeArrayGetElement(array, &i, &value);
        result.push_back(value);
    }
    return result;
}

// The codes come back in an order that is not plain text order, where 1001 would stand before 130.
// Adding the ONLY_JAPAN flag to SPOTS drops ABC.
TEST_F(NamesTest, AllNamesByKind) {
    using Names = std::vector<std::u16string>;
    struct Case {
        LONG kind;
        Names codes;
    } cases[] = {
        {QT_KINDFLAG_SPOTS | QT_KINDFLAG_ONLY_JAPAN, {u"130", u"1301", u"7203"}},
        {QT_KINDFLAG_SPOTS, {u"130", u"1301", u"7203", u"ABC"}},
        {QT_KINDFLAG_FUTURES, {u"1001", u"8301"}},
        {QT_KINDFLAG_ALL, {u"130", u"1001", u"1301", u"7203", u"8301", u"ABC"}},
    };
    for (const Case& c : cases) {
        // The arrays returned belong to the test, which destroys both at the end of each round.
        SAFEARRAY* codes = nullptr;
        SAFEARRAY* names = nullptr;
        ASSERT_EQ(object_->AllNames(static_cast<_KindFlag>(c.kind), &codes, &names), S_OK);
        LONG lower = 0;
        EXPECT_EQ(texts(codes, &lower), c.codes) << c.kind;
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(texts(names).size(), c.codes.size());
        SafeArrayDestroy(codes);
        SafeArrayDestroy(names);
    }

    SAFEARRAY* codes = nullptr;
    SAFEARRAY* names = nullptr;
    ASSERT_EQ(object_->AllNames(QT_KINDFLAG_SPOTS, &codes, &names), S_OK);
    // The vector counts from 0 although the array counts from 1, so index 1 is the second spot
    // code, 1301.
    EXPECT_EQ(texts(names)[1], u"極洋");
    // Kind 0 leaves the arrays as they are.
    SAFEARRAY* kept = codes;
    EXPECT_EQ(object_->AllNames(static_cast<_KindFlag>(0), &codes, &names), S_OK);
    // Compares pointers, not contents: the arrays of the previous call must neither be replaced
    // nor freed, and they are destroyed once below.
    EXPECT_EQ(codes, kept);
    SafeArrayDestroy(codes);
    SafeArrayDestroy(names);
}

TEST_F(NamesTest, DeliveriesAndStrikes) {
    SAFEARRAY* deliveries = nullptr;
    ASSERT_EQ(object_->AllDeliveries(Text(u"1001"), 0, &deliveries), S_OK);
    LONG lower = 0;
    EXPECT_EQ(numbers(deliveries, &lower),
              (std::vector<double>{windate(2000, 3, 10), windate(2000, 6, 9), windate(2000, 9, 8)}));
    EXPECT_EQ(lower, 1);
    SafeArrayDestroy(deliveries);

    deliveries = nullptr;
    // The strike is part of the key and its sign counts: -18000 and 18000 are separate strikes of
    // 8301, as the list further down shows.
    ASSERT_EQ(object_->AllDeliveries(Text(u"8301"), -18000, &deliveries), S_OK);
    EXPECT_EQ(numbers(deliveries), (std::vector<double>{windate(2000, 3, 10)}));
    SafeArrayDestroy(deliveries);

    SAFEARRAY* strikes = nullptr;
    // The day of the delivery does not matter, only its month.
    ASSERT_EQ(object_->AllStrikes(Text(u"8301"), windate(2000, 3, 1), &strikes), S_OK);
    // Ascending by signed value, so -19000 comes before -18000.
    EXPECT_EQ(numbers(strikes, &lower), (std::vector<double>{-19000, -18000, 18000}));
    EXPECT_EQ(lower, 1);
    SafeArrayDestroy(strikes);

    // No data, an unknown or empty code: S_OK and the argument untouched.
    for (const char16_t* code : {u"8301", u"9999", u""}) {
        SAFEARRAY* untouched = nullptr;
        EXPECT_EQ(object_->AllStrikes(Text(code), windate(2000, 5, 1), &untouched), S_OK);
        EXPECT_EQ(untouched, nullptr);
        EXPECT_EQ(object_->AllDeliveries(Text(code), 1, &untouched), S_OK);
        EXPECT_EQ(untouched, nullptr);
    }
}

TEST_F(NamesTest, ErrorInfoSupportAndDispatchByName) {
    HRESULT hr = E_FAIL;
    auto support = object_.query<ISupportErrorInfo>(&hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(INames::iid), S_OK);
    // S_FALSE is a success code, so a check with SUCCEEDED could not tell this answer from S_OK.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IPrices::iid), S_FALSE);

    // GetIDsOfNames takes pointers to writable characters, hence a string object and not a
    // literal. The lower-case spelling checks that names are matched without regard to case.
    std::u16string name = u"allstrikes";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // Clients that bind by number keep this identifier, so it must not change.
    EXPECT_EQ(id, 0x45);
}

} // namespace
