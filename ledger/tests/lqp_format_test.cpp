// The ledger file's lines: the fixed columns as written and as read, the header, and the number
// fields that must keep their columns.
#include "engine/lqp_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace tallybook {
namespace {

// Pins down the text form of a deal in a ledger file, where each field is found by its column and
// not by counting commas. FirstDeal and kFirstDealLine are the same deal as a record and as text;
// the tests change one of them and compare what comes out. FormatLqpLine writes a line,
// ParseLqpLine reads one leniently, and ReadLqpLine also reports a field that can't be accepted.
// The header check and the number helpers beneath the fields are tested at the end.
DealRecord FirstDeal() {
    DealRecord deal;
    deal.code = "1301";
    deal.kind = SpotKind;
    deal.multiplier = 1;
    deal.sides[SellSide] = {ledra::Date(2024, 3, 15), 1000, 100};
    deal.sides[BuySide] = {ledra::Date(2024, 3, 1), 900, 100};
    deal.openingSide = BuySide;
    deal.fixedFee = 0;
    deal.fee = 0.1f;
    deal.closed = 1;
    deal.remark = "test";
    return deal;
}

// Columns counted from 0: code 0-9, delivery 11-18, strike 20-27, kind 29, multiplier 31-36, sell
// date 38-45, sell price 47-61, sell quantity 63-72, buy date 74-81, buy price 83-97, buy quantity
// 99-108, opening side 110, fixed-fee flag 112, fee 114-125, closed flag 127, and the remark from
// 129 to the end. The positions used in the tests below all come from this layout.
const std::string kFirstDealLine = "      1301,        ,       0,0,     1,24/03/15,           1000,       100,24/03/01,"
                                   "            900,       100,1,0,       0.100,1,test";

TEST(LqpLine, WritesTheFixedColumnsAndReadsThemBack) {
    EXPECT_EQ(FormatLqpLine(FirstDeal()), kFirstDealLine);
    EXPECT_EQ(ParseLqpLine(kFirstDealLine), FirstDeal());
    // The carriage return left over from a CR LF file must not become part of the remark.
    EXPECT_EQ(ParseLqpLine(kFirstDealLine + "\r"), FirstDeal());
}

TEST(LqpLine, CommasStandWhereTheReaderSkipsThem) {
    const std::string line = FormatLqpLine(FirstDeal());
    for (std::size_t column : {10, 19, 28, 30, 37, 46, 62, 73, 82, 98, 109, 111, 113, 126, 128})
        EXPECT_EQ(line.at(column), ',') << column;
    // 129 fixed columns plus the four letters of "test"; the remark is the only part whose length
    // varies.
    EXPECT_EQ(line.size(), 129u + 4u);
}

TEST(LqpLine, ACallKeepsItsNegativeStrikeInItsColumns) {
    DealRecord call = FirstDeal();
    call.code = "NK";
    call.kind = CallKind;
    // With its sign the strike takes six of the eight columns, so two blanks remain in front of
    // it.
    call.strike = -20000;
    call.delivery = ledra::Date(2026, 12, 11);
    const std::string line = FormatLqpLine(call);
    EXPECT_EQ(line.substr(11, 8), "26/12/11");
    EXPECT_EQ(line.substr(20, 8), "  -20000");
    EXPECT_EQ(ParseLqpLine(line), call);
}

TEST(LqpLine, ReadsByPositionAlone) {
    struct Case {
        const char* what;
        std::string line;
        DealRecord expected;
    };
    DealRecord threeDigitExponent = FirstDeal();
    // The text "1e+006" put into the sell price columns is 1000000.
    threeDigitExponent.sides[SellSide].price = 1000000;
    DealRecord open = FirstDeal();
    open.closed = 0;
    // Cut at column 127 the line has neither closed flag nor remark. The lenient reader takes the
    // missing flag as 1, which is what FirstDeal already holds, so only the remark differs.
    DealRecord noFlag = FirstDeal();
    noFlag.remark.clear();
    // The line stops at "26/1", which is too short for a date, so the delivery stays unset. The
    // side and the fee flag are expected as 0 and the closed flag as 1.
    DealRecord shortLine;
    shortLine.code = "1301";
    shortLine.openingSide = 0;
    shortLine.fixedFee = 0;
    shortLine.closed = 1;
    const Case cases[] = {
        {"a three-digit exponent", kFirstDealLine.substr(0, 47) + "         1e+006" + kFirstDealLine.substr(62),
         threeDigitExponent},
        {"an open deal", kFirstDealLine.substr(0, 127) + "0,test", open},
        {"no closed flag and no remark: closed", kFirstDealLine.substr(0, 127), noFlag},
        {"a line that ends inside the delivery", "      1301,26/1", shortLine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLqpLine(c.line), c.expected) << c.what;
}

TEST(LqpLine, AnEmptyLineReadsAsAClosedDealWithoutCode) {
    const DealRecord empty = ParseLqpLine("");
    EXPECT_TRUE(empty.code.empty());
    EXPECT_EQ(empty.closed, 1);
    EXPECT_EQ(empty.multiplier, 0u);
}

TEST(LqpLine, RemarksLoseTheBytesThatWouldBreakTheirLine) {
    DealRecord deal = FirstDeal();
    // The explicit length 19 (5 + 2 + 6 + 1 + 5) keeps the text after the zero byte; without it
    // the string would end at "second".
    deal.remark = std::string("first\r\nsecond\0third", 19);
    const std::string line = FormatLqpLine(deal);
    EXPECT_EQ(line.substr(129), "firstsecondthird");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(LqpLine, PricesKeepEveryDigitThatTheFloatHolds) {
    struct Case {
        float value;
        const char* field; // "%15g" as written
    };
    // Six significant digits, the default of %g, would turn 1234567 into 1.23457e+06 and lose the
    // last digit, so the writer must use more where the value needs them. 16777217 is 2^24 + 1,
    // which a float can't hold; the literal itself is already 16777216.
    const Case cases[] = {
        {1000, "           1000"},        {1234567, "        1234567"},     {0.1f, "            0.1"},
        {12345.5f, "        12345.5"},    {39500, "          39500"},     {1e20f, "          1e+20"},
        {123456.7f, "       123456.7"},   {0.5f, "            0.5"},     {16777217.0f, "       16777216"},
    };
    for (const Case& c : cases) {
        DealRecord deal = FirstDeal();
        deal.sides[SellSide].price = c.value;
        const std::string line = FormatLqpLine(deal);
        EXPECT_EQ(line.substr(47, 15), c.field) << c.value;
        // Exact equality is intended: the text must read back as the very same float, not a near
        // one.
        EXPECT_EQ(ParseLqpLine(line).sides[SellSide].price, c.value) << c.value;
    }
}

TEST(LqpLine, NumberFieldsNeverOutgrowTheirColumns) {
    // The extremes of length and form. The shortest text of -FLT_MAX, -3.4028235e+38, has 14
    // characters: it fits the 15 price columns but neither the 8 of the strike nor the 10 of a
    // quantity.
    const float values[] = {FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            -1.17549435e-38f,
                            -123456.789f,
                            0.000123456789f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        DealRecord deal = FirstDeal();
        deal.strike = value;
        deal.sides[SellSide].price = value;
        deal.sides[BuySide].quantity = value;
        deal.fee = value;
        // Ten digits for a field of six columns, yet still within a 32-bit unsigned number.
        deal.multiplier = 4000000000u;
        const std::string line = FormatLqpLine(deal);
        // Only the layout is checked here, not the value a squeezed field holds. One character too
        // many would shift each later field and spoil a reader that goes by position.
        ASSERT_EQ(line.size(), 133u) << value;
        for (std::size_t column : {10, 19, 28, 30, 37, 46, 62, 73, 82, 98, 109, 111, 113, 126, 128})
            EXPECT_EQ(line.at(column), ',') << value << " at " << column;
    }
}

TEST(LqpLine, AFieldFitsWhenItsShortestTextDoes) {
    EXPECT_TRUE(FitsGeneralField(-20000, kStrikeColumns));
    // "-20000.123" needs ten characters and the strike has eight columns, so the value counts as
    // not fitting instead of being rounded silently.
    EXPECT_FALSE(FitsGeneralField(-20000.123f, kStrikeColumns));
    EXPECT_TRUE(FitsGeneralField(0.5f, kQuantityColumns));
    EXPECT_FALSE(FitsGeneralField(1.2345678e20f, kQuantityColumns));
    EXPECT_TRUE(FitsFeeField(99999992.0f)); // the largest float below 10^8: "99999992.000"
    // Three decimals are fixed, so "100000000.000" takes 13 characters, one more than the fee's 12
    // columns.
    EXPECT_FALSE(FitsFeeField(1e8f));
}

// The first deal's line with the columns from `first` on replaced by `text` (right-aligned in
// `width` columns).
std::string WithField(std::size_t first, std::size_t width, const std::string& text) {
    // The comparison comes before the subtraction because the sizes are unsigned: a text longer
    // than the field would otherwise ask for an enormous run of blanks. Such a text would still
    // lengthen the line, so callers keep within the width.
    std::string field = std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    return kFirstDealLine.substr(0, first) + field + kFirstDealLine.substr(first + width);
}

TEST(LqpLine, AFieldThatDoesNotSayWhatItHoldsIsNamed) {
    struct Case {
        const char* what;
        std::string line;
        LqpFault fault;
    };
    // A fault holds the field, whether the line ended inside it, and its text without the padding.
    // 1e39 is beyond the largest float, about 3.4e38. 1e+38 is a valid float, but times a quantity
    // of 100 it would pass that limit, so it is refused too. The line cut at 60 leaves "10" of
    // "1000", a plausible number that must be reported as cut and not read as a price.
    const Case cases[] = {
        {"a month that is none", WithField(38, 8, "24/13/45"), {LqpField::SellDate, false, "24/13/45"}},
        {"the 30th of February", WithField(74, 8, "24/02/30"), {LqpField::BuyDate, false, "24/02/30"}},
        {"a delivery with more after it", WithField(11, 8, "26/12x"), {LqpField::Delivery, false, "26/12x"}},
        {"a price that is nan", WithField(47, 15, "nan"), {LqpField::SellPrice, false, "nan"}},
        {"a price that is inf", WithField(83, 15, "inf"), {LqpField::BuyPrice, false, "inf"}},
        {"a price beyond a float", WithField(47, 15, "1e39"), {LqpField::SellPrice, false, "1e39"}},
        {"a price no profit can be reckoned from", WithField(47, 15, "1e+38"), {LqpField::SellPrice, false, "1e+38"}},
        {"a negative quantity", WithField(99, 10, "-100"), {LqpField::BuyQuantity, false, "-100"}},
        {"a quantity with letters", WithField(63, 10, "100abc"), {LqpField::SellQuantity, false, "100abc"}},
        {"a negative multiplier", WithField(31, 6, "-1"), {LqpField::Multiplier, false, "-1"}},
        {"a multiplier of 0", WithField(31, 6, "0"), {LqpField::Multiplier, false, "0"}},
        {"a strike that is no number", WithField(20, 8, "x"), {LqpField::Strike, false, "x"}},
        {"a kind that is no number", WithField(29, 1, "k"), {LqpField::Kind, false, "k"}},
        {"a kind that is no deal kind", WithField(29, 1, "9"), {LqpField::Kind, false, "9"}},
        {"a kind that is not used", WithField(29, 1, "2"), {LqpField::Kind, false, "2"}},
        {"an opening side that is neither", WithField(110, 1, "2"), {LqpField::OpeningSide, false, "2"}},
        {"an opening side that is no number", WithField(110, 1, "-"), {LqpField::OpeningSide, false, "-"}},
        {"a fixed-fee flag that is neither", WithField(112, 1, "7"), {LqpField::FixedFee, false, "7"}},
        {"a fee that is nan", WithField(114, 12, "nan"), {LqpField::Fee, false, "nan"}},
        {"a line cut inside the sell price", kFirstDealLine.substr(0, 60), {LqpField::SellPrice, true, "10"}},
        {"a line cut before its closed flag", kFirstDealLine.substr(0, 127), {LqpField::Closed, true, ""}},
    };
    for (const Case& c : cases) {
        const LqpLineRead read = ReadLqpLine(c.line);
        // The fault is dereferenced next, so a case without one has to stop the test here.
        ASSERT_TRUE(read.fault) << c.what;
        EXPECT_EQ(*read.fault, c.fault) << c.what;
    }
}

TEST(LqpLine, EveryFormAWrittenLineTakesReads) {
    DealRecord open = FirstDeal();
    open.closed = 0;
    // An open deal whose closing side has no date and no amounts, which must be read as a valid
    // state and not as damage.
    open.sides[SellSide] = {};
    DealRecord call = FirstDeal();
    call.kind = CallKind;
    call.strike = -20000;
    call.delivery = ledra::Date(2026, 12, 11);
    call.multiplier = 1000;
    call.sides[SellSide].price = 1e6f;
    call.sides[SellSide].quantity = 1000;
    for (const DealRecord& deal : {FirstDeal(), open, call}) {
        // Each line gets a carriage return, so the strict reader is checked for CR LF files as
        // well.
        const LqpLineRead read = ReadLqpLine(FormatLqpLine(deal) + "\r");
        EXPECT_FALSE(read.fault) << FormatLqpLine(deal);
        EXPECT_EQ(read.deal, deal);
    }
    // Blank dates and numbers, no date as the ledger shows it, an eight-digit date and a
    // three-digit exponent read too.
    EXPECT_FALSE(ReadLqpLine(WithField(38, 8, "")).fault);
    EXPECT_FALSE(ReadLqpLine(WithField(11, 8, "00/00/00")).fault);
    EXPECT_FALSE(ReadLqpLine(WithField(38, 8, "20240315")).fault);
    EXPECT_FALSE(ReadLqpLine(WithField(47, 15, "1e+006")).fault);
    // 128 characters end right after the closed flag. The comma and the remark behind it may be
    // missing; the flag itself may not.
    EXPECT_FALSE(ReadLqpLine(kFirstDealLine.substr(0, 128)).fault);
    // The three factors multiply to 1e14 here and to 1e16 in the next line, so the limit lies
    // between the two.
    EXPECT_TRUE(AmountFits(1e7f, 1e4f, 1000));
    EXPECT_FALSE(AmountFits(1e7f, 1e4f, 100000));
}

TEST(LqpHeader, TakesACountBeforeTheVersion) {
    struct Case {
        const char* line;
        int count;
        int failure;
    };
    // The failure is a message number, 14 for the version and 15 for the count, and the count is
    // then -1. A text without ";LQP1" fails on the version even if it starts with a valid count.
    // Further text after a second semicolon is ignored, and a count too large for an int stops at
    // 2147483647.
    const Case cases[] = {
        {"1;LQP1", 1, 0},   {"12;LQP1\r", 12, 0}, {"0;LQP1", 0, 0},     {"5;LQP1;more", 5, 0},
        {"x;LQP1", -1, 15}, {";LQP1", -1, 15},    {"1;LQP2", -1, 14},   {"1;lqp1", -1, 14},
        {"", -1, 14},       {"1", -1, 14},        {"99999999999;LQP1", 2147483647, 0},
    };
    for (const Case& c : cases) {
        LqpHeaderCheck header = CheckLqpHeader(c.line);
        EXPECT_EQ(header.count, c.count) << c.line;
        EXPECT_EQ(header.failure, c.failure) << c.line;
    }
    EXPECT_EQ(LqpHeaderLine(0), "0;LQP1");
    EXPECT_EQ(LqpHeaderLine(1), "1;LQP1");
}

TEST(LqpNumbers, ReadLikeTheFilesOfEveryVersion) {
    struct Case {
        const char* text;
        float value;
    };
    // This reader takes the leading number and ignores the rest: "12abc" is 12 and an empty text
    // is 0. ReadLqpLine has to be stricter, since it refuses "100abc" as a quantity.
    const Case cases[] = {{"  1e+006", 1e6f}, {"1e+06", 1e6f}, {" 0.100", 0.1f}, {"", 0},
                          {"12abc", 12},      {"-20000", -20000}, {"+5", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    EXPECT_EQ(ShortestFloatText(0.1f, 1), "0.1");
    // The second argument never costs digits: 1234567 keeps all seven with 6 as well as with 1,
    // and 20000 gains no zeros from it.
    EXPECT_EQ(ShortestFloatText(1234567, 6), "1234567");
    EXPECT_EQ(ShortestFloatText(1234567, 1), "1234567");
    EXPECT_EQ(ShortestFloatText(20000, 6), "20000");
}

} // namespace
} // namespace tallybook
