// Series read from arrays of doubles and arrays made from series; the date and code
// conversions of the bridge.
#include <ledra/activex_indicator.h>
#include <ledra/safe_array_sequence.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using ledra::ActiveXIndicator;
using ledra::Date;
using ledra::SafeArraySequence;

// The array's mark for a position without a value; a sequence uses its invalid flag for the same
// purpose.
constexpr double none = 1e100;

// Makes an array whose first index is lower, so that element i lies at position lower + i. The
// caller owns it and has to destroy it.
SAFEARRAY* doubles(LONG lower, const std::vector<double>& values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_R8, lower, static_cast<ULONG>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        LONG index = lower + static_cast<LONG>(i);
        double v = values[i];
        SafeArrayPutElement(a, &index, &v);
    }
    return a;
}

// The array's last index is inclusive and the sequence's end is not: three elements from 5 occupy
// 5 to 7 and give an end of 8.
TEST(SafeArraySequenceRead, RangeIsTheArraysBoundsAndNoValueIsInvalid)
{
    SAFEARRAY* a = doubles(5, {1.5, none, 3.25});
    SafeArraySequence s(a);
    EXPECT_EQ(s.set(0, 8192), 0);
    EXPECT_EQ(s.begin(), 5);
    EXPECT_EQ(s.end(), 8);
    EXPECT_EQ(s.exp(), 0);
    EXPECT_TRUE(s.is_valid(5));
    EXPECT_FALSE(s.is_valid(6));
    EXPECT_FLOAT_EQ(s.get(5), 1.5f);
    EXPECT_FLOAT_EQ(s.get(7), 3.25f);
    // The sequence is still in scope here, so it must neither free the array itself nor touch it
    // when it is destroyed.
    SafeArrayDestroy(a);
}

// An array has to lie wholly inside [0, 8192). Three elements from 8189 end exactly at 8192 and
// pass; from 8190 they would reach 8193, and the read fails instead of being cut short. A null
// array and one of strings fail in the same way.
TEST(SafeArraySequenceRead, ArraysThatDoNotFitTheWindowFail)
{
    struct Case {
        const char* name;
        LONG lower;
        int count;
        int result;
    } cases[] = {
        {"ends at the window's end", 8189, 3, 0},
        {"runs past the window", 8190, 3, -1},
        {"starts before the window", -1, 3, -1},
    };
    for (const Case& c : cases) {
        SAFEARRAY* a = doubles(c.lower, std::vector<double>(c.count, 2.0));
        SafeArraySequence s(a);
        EXPECT_EQ(s.set(0, 8192), c.result) << c.name;
        SafeArrayDestroy(a);
    }
    SafeArraySequence without(nullptr);
    EXPECT_EQ(without.set(0, 8192), -1);
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    SafeArraySequence of_texts(texts);
    EXPECT_EQ(of_texts.set(0, 8192), -1);
    SafeArrayDestroy(texts);
}

// A test sequence in which NaN in the list stands for a gap: that position stays inside the range
// but keeps its invalid flag.
class Values : public ledra::RealSequence {
public:
    Values(int first, const std::vector<float>& v)
    {
        begin_ = first;
        end_ = first + static_cast<int>(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (std::isnan(v[i])) continue;
            values_[first + i] = v[i];
            invalid_[first + i] = 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

// The range [10, 13) becomes bounds 10 and 12, and the gap at 11 is written as 1e100. The returned
// array belongs to the caller.
TEST(SequenceToSafeArray, BoundsFromTheRangeAndNoValueWhereInvalid)
{
    Values s(10, {4, NAN, 6.5f});
    SAFEARRAY* a = ActiveXIndicator::sequence_to_safearray(s);
    ASSERT_NE(a, nullptr);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(a, 1, &lower);
    SafeArrayGetUBound(a, 1, &upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 12);
    std::vector<double> read;
    for (LONG i = lower; i <= upper; ++i) {
        double v = 0;
        SafeArrayGetElement(a, &i, &v);
        read.push_back(v);
    }
    EXPECT_EQ(read, (std::vector<double>{4, none, 6.5}));
    SafeArrayDestroy(a);
}

// The conversion must count calendar days and not pass through local time, where an offset could
// move midnight into a neighbouring day. The zones run from 14 hours ahead of UTC to 12 behind; in
// TZ strings a minus sign means east.
TEST(WinDate, DaysSinceTheEpochInEveryTimeZone)
{
    const char* saved = std::getenv("TZ");
    // Copied because the setenv calls below may overwrite or free the text getenv points to.
    const std::string previous = saved ? saved : "";
    for (const char* zone : {"UTC0", "JST-9", "EST5EDT", "<+14>-14", "<-12>12"}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(ActiveXIndicator::date_to_windate(Date(1970, 1, 1)), 25569.0) << zone;
        EXPECT_EQ(ActiveXIndicator::date_to_windate(Date(2005, 3, 11)), 38422.0) << zone;
        EXPECT_EQ(ActiveXIndicator::windate_to_date(25569.75), Date(1970, 1, 1)) << zone;
    }
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(ActiveXIndicator::date_to_windate(Date()), 0.0);
}

// The time of day is dropped, so 38422.999 is still 11 March. Values outside 1944 to 2071 give the
// empty Date. Huge values and NaN have to be caught before the conversion to an integer, which is
// undefined for them.
TEST(WinDate, BackToDates)
{
    const struct {
        double windate;
        Date date;
    } cases[] = {
        {0, Date()},
        {25569.75, Date(1970, 1, 1)},
        {38422, Date(2005, 3, 11)},
        {38422.999, Date(2005, 3, 11)},
        {16072, Date(1944, 1, 1)},
        {16071, Date()}, // before the first year a Date holds
        {62823, Date(2071, 12, 31)},
        {62824, Date()},
        {-700000, Date()},
        {1e300, Date()},
        {NAN, Date()},
    };
    for (const auto& c : cases) EXPECT_EQ(ActiveXIndicator::windate_to_date(c.windate), c.date) << c.windate;
}

// Each character is cut to its low byte: U+3042 becomes 0x42, 'B', and U+0141 becomes 0x41, 'A'.
// The cut to seven characters comes before the market letter is split off, so "7203.t" yields 't'
// and "1234567.t" yields none.
TEST(BstrToStockCode, LowBytesOfTheFirstSevenCharacters)
{
    const struct {
        const OLECHAR* text;
        const char* code;
        unsigned char market;
    } cases[] = {
        {u"ABCDEFGHIJ", "ABCDEFG", 0},
        {u"7203.t", "7203", 't'},
        {u"1234567.t", "1234567", 0}, // the market letter lies beyond the seventh character
        {u"\u3042\u0141", "BA", 0},
        {u"", "", 0},
        {nullptr, "", 0},
    };
    for (const auto& c : cases) {
        const ledra::StockCode code = ActiveXIndicator::bstr_to_stockcode(c.text);
        EXPECT_STREQ(code.c_str(), c.code);
        // The market letter is left in a static member, so it has to be read before the next
        // conversion. The zeros expected after 't' show that it is reset, not carried over.
        EXPECT_EQ(ledra::StockCode::last_market, c.market) << c.code;
    }
}

} // namespace
