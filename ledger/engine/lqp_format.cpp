/*
 * Converts deals to and from the fixed-column lines of the ledger file and judges whether a line
 * can be taken as it reads. ParseLqpLine reads leniently and always yields a deal; ReadLqpLine
 * adds a strict second pass, FirstFault, over the same columns. The writing side fits values to
 * the column widths, because one field too wide would shift all that follow it. Numbers are
 * printed with printf forms and read in a fixed C locale. The field helpers share the column
 * table, so a change of layout must reach the table, the width constants and FormatLqpLine
 * together.
 */
#include "lqp_format.h"

#include <ledra/date.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <sstream>
#include <utility>

namespace tallybook {

namespace {

// Column positions of a deal line: first and one past the last byte of each field.
struct Columns {
    std::size_t first, end;
};
// One separator column lies between neighbouring fields: the code takes 0 to 9, column 10 is the
// comma, and the delivery starts at 11. The spans must agree with the widths used for writing, as
// 83 to 98 gives the 15 of kPriceColumns.
constexpr Columns kCode{0, 10}, kDelivery{11, 19}, kStrike{20, 28}, kKind{29, 30}, kMultiplier{31, 37},
    kSellDate{38, 46}, kSellPrice{47, 62}, kSellQuantity{63, 73}, kBuyDate{74, 82}, kBuyPrice{83, 98},
    kBuyQuantity{99, 109}, kOpeningSide{110, 111}, kFixedFee{112, 113}, kFee{114, 126}, kClosed{127, 128};
constexpr std::size_t kRemarkColumn = 129;

// A line that ends inside the field yields the part that is there. The test for a line ending
// earlier is needed because substr throws when its start lies beyond the end.
std::string_view Field(std::string_view line, Columns c) {
    if (c.first >= line.size()) return {};
    return line.substr(c.first, c.end - c.first);
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Numbers are read in the C locale whatever the program's locale is.
locale_t CLocale() {
    // Created on first use and kept for the life of the program, as later reads share it.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// The lenient reader: text without a number gives 0, anything after the digits is ignored ("12x"
// reads as 12), and a value beyond an int is held at the nearest limit. StrictInteger refuses the
// last two cases.
int ReadInteger(std::string_view text) {
    std::string copy(text);
    long value = strtol_l(copy.c_str(), nullptr, 10, CLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

ledra::Date ReadDate(std::string_view text) {
    std::string copy(WithoutLeadingBlanks(text));
    return ledra::Date(copy.c_str());
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The strict readers of a file's fields: blank, or what the field says and nothing but blanks
// after it.
bool ReadsAsDate(std::string_view text) {
    // "00/00/00" is how the ledger shows no date: it stands for none as blanks do.
    if (IsBlank(text) || WithoutLeadingBlanks(text) == "00/00/00") return true;
    std::istringstream in{std::string(text)};
    ledra::Date date;
    in >> date;
    if (!date) return false;
    in.clear();
    std::string rest;
    // What follows the date must be blank, so a date with other characters behind it is refused
    // and not silently shortened.
    std::getline(in, rest);
    return IsBlank(rest);
}

std::optional<long> StrictInteger(std::string_view text) {
    std::string copy(WithoutLeadingBlanks(text));
    if (copy.empty()) return 0;
    char* end = nullptr;
    // strtol sets errno only on an error, so a leftover ERANGE from an earlier call would refuse a
    // good number.
    errno = 0;
    const long value = strtol_l(copy.c_str(), &end, 10, CLocale());
    if (end == copy.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    // `end` points to the first character not read; only blanks may stand from there on.
    if (!IsBlank(std::string_view(copy).substr(static_cast<std::size_t>(end - copy.c_str())))) return std::nullopt;
    return value;
}

// "nan", "inf" and numbers beyond a float read, but are no value a deal can hold.
std::optional<float> StrictDecimal(std::string_view text) {
    std::string copy(WithoutLeadingBlanks(text));
    if (copy.empty()) return 0.0f;
    char* end = nullptr;
    const float value = strtof_l(copy.c_str(), &end, CLocale());
    if (end == copy.c_str() || !std::isfinite(value)) return std::nullopt;
    if (!IsBlank(std::string_view(copy).substr(static_cast<std::size_t>(end - copy.c_str())))) return std::nullopt;
    return value;
}

// Kind: one of the deal kinds; Flag: 0 or 1 (the opening side, the fixed-fee flag). Any other
// value would be taken as something it does not say (a kind 9 as a spot deal) and written back
// changed on the next save.
enum class FieldRule { Text, Date, Kind, Flag, Multiplier, Number, NotNegative };

// Ties a field to its columns and to the rule its text must meet, so that FirstFault can check a
// whole line in one loop.
struct FieldCheck {
    LqpField field;
    Columns columns;
    FieldRule rule;
};

// Every field up to the closed flag, in column order; a line must reach the flag.
constexpr FieldCheck kFieldChecks[] = {
    {LqpField::Code, kCode, FieldRule::Text},
    {LqpField::Delivery, kDelivery, FieldRule::Date},
    {LqpField::Strike, kStrike, FieldRule::Number},
    {LqpField::Kind, kKind, FieldRule::Kind},
    {LqpField::Multiplier, kMultiplier, FieldRule::Multiplier},
    {LqpField::SellDate, kSellDate, FieldRule::Date},
    {LqpField::SellPrice, kSellPrice, FieldRule::NotNegative},
    {LqpField::SellQuantity, kSellQuantity, FieldRule::NotNegative},
    {LqpField::BuyDate, kBuyDate, FieldRule::Date},
    {LqpField::BuyPrice, kBuyPrice, FieldRule::NotNegative},
    {LqpField::BuyQuantity, kBuyQuantity, FieldRule::NotNegative},
    {LqpField::OpeningSide, kOpeningSide, FieldRule::Flag},
    {LqpField::FixedFee, kFixedFee, FieldRule::Flag},
    {LqpField::Fee, kFee, FieldRule::NotNegative},
    {LqpField::Closed, kClosed, FieldRule::Text},
};

// Blank numbers read as 0 here, so a blank flag passes as 0 while a blank multiplier fails its
// lower limit of 1.
bool Follows(FieldRule rule, std::string_view text) {
    switch (rule) {
    case FieldRule::Text:
        return true;
    case FieldRule::Date:
        return ReadsAsDate(text);
    case FieldRule::Kind: {
        const std::optional<long> kind = StrictInteger(text);
        return kind && (*kind == SpotKind || *kind == FuturesKind || *kind == CallKind || *kind == PutKind);
    }
    case FieldRule::Flag: {
        const std::optional<long> flag = StrictInteger(text);
        return flag && (*flag == 0 || *flag == 1);
    }
    case FieldRule::Multiplier: {
        // At least 1: a "-1" would read as four thousand million.
        const std::optional<long> multiplier = StrictInteger(text);
        return multiplier && *multiplier >= 1;
    }
    case FieldRule::Number:
        return StrictDecimal(text).has_value();
    case FieldRule::NotNegative: {
        const std::optional<float> number = StrictDecimal(text);
        return number && *number >= 0;
    }
    }
    return false;
}

// `deal` must be the parsed form of the same line: the fields are checked on the text, the amounts
// on the deal's values. The first fault in column order wins, and the amounts are looked at only
// after every field has passed.
std::optional<LqpFault> FirstFault(std::string_view line, const DealRecord& deal) {
    for (const FieldCheck& check : kFieldChecks) {
        const std::string_view text = Field(line, check.columns);
        // Length comes before the rule, so a field cut short is reported as truncated even if its
        // remains would read. A line of 40 bytes whose earlier fields are good breaks off in the
        // sell date, columns 38 to 45, with two bytes of it left.
        if (line.size() < check.columns.end)
            return LqpFault{check.field, true, std::string(WithoutLeadingBlanks(text))};
        if (!Follows(check.rule, text)) return LqpFault{check.field, false, std::string(WithoutLeadingBlanks(text))};
    }
    // Every field reads: the amounts must stay what a profit can be reckoned from.
    const std::pair<DealSideIndex, Columns> prices[] = {{SellSide, kSellPrice}, {BuySide, kBuyPrice}};
    // An amount too large is reported at the side's price field, though the quantity or the
    // multiplier may be what makes it so.
    for (const auto& [side, columns] : prices)
        if (!AmountFits(deal.sides[side].price, deal.sides[side].quantity, deal.multiplier))
            return LqpFault{side == SellSide ? LqpField::SellPrice : LqpField::BuyPrice, false,
                            std::string(WithoutLeadingBlanks(Field(line, columns)))};
    return std::nullopt;
}

// No date is written as eight blanks, not as the zeros that DateText shows; either form is
// accepted when read.
std::string DateField(ledra::Date date) {
    if (!date) return std::string(8, ' ');
    std::ostringstream out;
    out << date;
    return out.str();
}

// Pads but never cuts: a text wider than `width` comes back whole, so keeping it within its
// columns is up to the caller.
std::string RightAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would need, which can exceed the buffer, so it
    // is capped at the 511 characters kept. A negative result means an error and gives an empty
    // text.
    return std::string(text, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

std::string GeneralText(float value, int digits) {
    return Printed("%.*g", digits, static_cast<double>(value));
}

// NaN never equals itself, so it needs a test of its own; without one no text of a NaN would count
// as reading back.
bool ReadsBack(const std::string& text, float value) {
    float back = ReadDecimal(text);
    return std::isnan(value) ? std::isnan(back) : back == value;
}

std::string MultiplierField(std::uint32_t multiplier) {
    // Files hold a signed field: what was read back from one is written as it was read.
    std::string text = Printed("%6d", static_cast<int>(multiplier));
    // A stored 4294967295 prints as -1 and fits, while 1000000 needs seven columns and is written
    // as 999999.
    return text.size() <= 6 ? text : Printed("%6u", kLargestMultiplier);
}

std::string FeeField(float fee) {
    std::string text = Printed("%12.3f", static_cast<double>(fee));
    // Too large for three decimals: a general form the reader takes as well.
    return text.size() <= static_cast<std::size_t>(kFeeColumns) ? text : GeneralField(fee, kFeeColumns);
}

} // namespace

std::string LqpHeaderLine(int count) {
    return Printed("%d;%s", count, kLqpVersion);
}

LqpHeaderCheck CheckLqpHeader(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t semicolon = line.find(';');
    std::string_view count = line.substr(0, semicolon);
    std::string_view version;
    if (semicolon != std::string_view::npos) {
        version = line.substr(semicolon + 1);
        // Anything after a second semicolon is ignored, so "3;LQP1;x" passes.
        version = version.substr(0, version.find(';'));
    }
    // The version is judged before the count, so a line without a semicolon fails with 14 even
    // when it begins with a number.
    if (version != kLqpVersion) return {-1, 14};
    // Only the first character is tested, which rules out a sign, a blank or a missing count.
    if (count.empty() || count[0] < '0' || count[0] > '9') return {-1, 15};
    // The count only serves this check: the deals are the lines that follow.
    return {ReadInteger(count), 0};
}

std::string FormatLqpLine(const DealRecord& deal) {
    std::string line;
    line.reserve(160 + deal.remark.size());
    line += RightAligned(WithoutLineBreaks(deal.code), 10);
    line += ',' + DateField(deal.delivery);
    line += ',' + GeneralField(deal.strike, kStrikeColumns);
    // The 1 in "%1d" is only a minimum width; the cut to one character keeps the later columns in
    // place. The other one-column fields are treated alike.
    line += ',' + Printed("%1d", deal.kind).substr(0, 1);
    line += ',' + MultiplierField(deal.multiplier);
    // Sides are written in array order, which must put the sell side first, since the reader takes
    // columns 38 to 72 for the sale.
    for (const DealSide& side : deal.sides) {
        line += ',' + DateField(side.date);
        line += ',' + GeneralField(side.price, kPriceColumns);
        line += ',' + GeneralField(side.quantity, kQuantityColumns);
    }
    line += ',' + Printed("%1d", deal.openingSide).substr(0, 1);
    line += ',' + Printed("%1d", deal.fixedFee).substr(0, 1);
    line += ',' + FeeField(deal.fee);
    line += ',' + Printed("%1d", deal.closed).substr(0, 1);
    // The remark comes last because it has no fixed width; the reader takes everything from column
    // 129 on, commas included.
    line += ',' + WithoutLineBreaks(deal.remark);
    return line;
}

// Reports no errors: unreadable numbers become 0 or the part that reads. Callers that must not
// accept this use ReadLqpLine.
DealRecord ParseLqpLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    DealRecord deal;
    deal.code = std::string(WithoutLeadingBlanks(Field(line, kCode)));
    deal.delivery = ReadDate(Field(line, kDelivery));
    deal.strike = ReadDecimal(Field(line, kStrike));
    deal.kind = ReadInteger(Field(line, kKind));
    deal.multiplier = static_cast<std::uint32_t>(ReadInteger(Field(line, kMultiplier)));
    deal.sides[SellSide] = {ReadDate(Field(line, kSellDate)), ReadDecimal(Field(line, kSellPrice)),
                            ReadDecimal(Field(line, kSellQuantity))};
    deal.sides[BuySide] = {ReadDate(Field(line, kBuyDate)), ReadDecimal(Field(line, kBuyPrice)),
                           ReadDecimal(Field(line, kBuyQuantity))};
    deal.openingSide = ReadInteger(Field(line, kOpeningSide));
    deal.fixedFee = ReadInteger(Field(line, kFixedFee));
    deal.fee = ReadDecimal(Field(line, kFee));
    // Only an exact "0" means open; any other text, blanks included, reads as closed.
    deal.closed = Field(line, kClosed) == "0" ? 0 : 1;
    deal.remark = line.size() > kRemarkColumn ? std::string(line.substr(kRemarkColumn)) : std::string();
    return deal;
}

LqpLineRead ReadLqpLine(std::string_view line) {
    // ParseLqpLine drops the CR only from its own view. FirstFault measures the line, and with the
    // CR left on, a line of 127 bytes would seem to reach its closed flag.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LqpLineRead read{ParseLqpLine(line), std::nullopt};
    read.fault = FirstFault(line, read.deal);
    return read;
}

// The product is taken in double, where it cannot overflow as a float product could. A price of
// 1e9 with a quantity of 1e6 and a multiplier of 1 just fits; a NaN fails the comparison and so
// does not fit.
bool AmountFits(float price, float quantity, std::uint32_t multiplier) {
    const double amount = static_cast<double>(price) * static_cast<double>(quantity) * static_cast<double>(multiplier);
    return std::fabs(amount) <= kLargestAmount;
}

// Tries one more digit each time until the text reads back. 16777216 becomes 16777200 with six
// digits and 16777220 with seven, so it is written with eight.
std::string ShortestFloatText(float value, int minDigits) {
    for (int digits = minDigits; digits < 9; ++digits) {
        std::string text = GeneralText(value, digits);
        if (ReadsBack(text, value)) return text;
    }
    // Nine significant digits read back as any float.
    return GeneralText(value, 9);
}

std::string GeneralField(float value, int width) {
    const std::size_t columns = static_cast<std::size_t>(width);
    std::string text = ShortestFloatText(value, 6);
    // Fewer digits than six only when nothing else fits: the columns must hold.
    for (int digits = 5; text.size() > columns && digits >= 1; --digits)
        text = GeneralText(value, digits);
    return RightAligned(std::move(text), columns);
}

// Tells beforehand whether GeneralField can keep the value exactly: in eight columns 1234567 fits,
// while 0.1234567 needs nine characters and does not.
bool FitsGeneralField(float value, int width) {
    return ShortestFloatText(value, 6).size() <= static_cast<std::size_t>(width);
}

// The three decimals and the point take four of the twelve columns, leaving eight for the whole
// part: 99999992 fits, 100000000 does not.
bool FitsFeeField(float fee) {
    return Printed("%12.3f", static_cast<double>(fee)).size() <= static_cast<std::size_t>(kFeeColumns);
}

float ReadDecimal(std::string_view text) {
    std::string copy(WithoutLeadingBlanks(text));
    return strtof_l(copy.c_str(), nullptr, CLocale());
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0') kept += c;
    return kept;
}

} // namespace tallybook
