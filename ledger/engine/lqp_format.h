#pragma once
// The ledger file (.lqp): a header line "<count>;LQP1", then one line of fixed columns per deal.
// Lines end with LF when written; readers also take CR LF. Every field is read by its column
// positions alone, so a value must never be written wider than its columns.
//
// This file is fuzzed and compiled without the program's code page: its literals stay ASCII.
#include "deal_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallybook {

inline constexpr const char* kLqpVersion = "LQP1";

// Widths of the number fields whose values the deal dialog must keep inside their columns.
inline constexpr int kStrikeColumns = 8;
inline constexpr int kPriceColumns = 15;
inline constexpr int kQuantityColumns = 10;
inline constexpr int kFeeColumns = 12;
inline constexpr std::uint32_t kLargestMultiplier = 999999;

// "<count>;LQP1".
std::string LqpHeaderLine(int count);

struct LqpHeaderCheck {
    int count = -1;
    // 0 when the header is good, else the ledger message that says why not: 14 (another
    // version) or 15 (no count).
    int failure = 0;
};
// The header's count; a count of 0 (an empty ledger) is good.
LqpHeaderCheck CheckLqpHeader(std::string_view line);

// The largest amount (price x quantity x multiplier, in yen) a deal may hold: far beyond any
// deal, and well inside the 64-bit profit with its fees.
inline constexpr double kLargestAmount = 1e15;
// Whether a side's amount stays within kLargestAmount.
bool AmountFits(float price, float quantity, std::uint32_t multiplier);

// The fields of a deal line, in column order.
enum class LqpField {
    Code, Delivery, Strike, Kind, Multiplier, SellDate, SellPrice, SellQuantity, BuyDate, BuyPrice, BuyQuantity,
    OpeningSide, FixedFee, Fee, Closed
};

// Why a deal line cannot be read: the first field that does not say what its columns hold (a
// date that is no date, a number that is no finite number or lies outside what a deal can hold,
// a multiplier below 1), or, for a line that ends before its closed flag, the first field it
// ends in or before.
struct LqpFault {
    LqpField field = LqpField::Code;
    bool truncated = false;
    std::string text; // what the field's columns hold, leading blanks removed
    bool operator==(const LqpFault&) const = default;
};

struct LqpLineRead {
    DealRecord deal;
    std::optional<LqpFault> fault;
};

// The deal's line, without its line feed.
std::string FormatLqpLine(const DealRecord& deal);
// A line (without its line feed; a final CR is ignored) read column by column. A field the line
// ends before is empty; a missing closed flag reads as closed.
DealRecord ParseLqpLine(std::string_view line);
// The same reading, with the first field that a ledger must not take as it reads: a file is
// refused rather than read with a value it does not hold. Blank date and number fields read as 0.
LqpLineRead ReadLqpLine(std::string_view line);

// The float as "%g" writes it with the fewest significant digits, from `minDigits` up, that read
// back as the same float.
std::string ShortestFloatText(float value, int minDigits);
// A "%<width>g" field: the shortest text from six digits up that reads back, right-aligned;
// when that is wider than the columns, the closest value that fits.
std::string GeneralField(float value, int width);
// Whether the shortest text from six digits up fits `width` columns.
bool FitsGeneralField(float value, int width);
// Whether a fee fits its "%12.3f" columns.
bool FitsFeeField(float fee);

// A decimal number as the reader takes it: blanks first, then as much as reads as a number
// ("1e+006" included, in any locale); 0 when none.
float ReadDecimal(std::string_view text);

// A text without CR, LF and NUL, which would break or end its line.
std::string WithoutLineBreaks(std::string_view text);

} // namespace tallybook
