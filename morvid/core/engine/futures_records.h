#pragma once
// The records of the futures engine: the date code of its bar table, a contract's day, a bar
// of the table (the contract followed and, during a roll, the contract being left), a
// simulated holding, and the trading parameters the engine runs with.
#include <cstdint>
#include <functional>
#include <vector>

namespace morvid {

// (year - 1900) x 65536 + month x 256 + day; two-digit years below 50 are 2000 and later.
constexpr std::int32_t DateCode(int year, int month, int day) {
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    return (year - 1900) * 65536 + month * 256 + day;
}
constexpr int DateCodeYear(std::int32_t code) {
    return code / 65536 + 1900;
}
constexpr int DateCodeMonth(std::int32_t code) {
    return (code >> 8) & 0xFF;
}
constexpr int DateCodeDay(std::int32_t code) {
    return code & 0xFF;
}

// The futures engine's marks of a repeated turn by the normal rule (its rule bit comes with
// the merge of the sub-engines), kept in the bar's flags beside SIG_RULE_NORMAL.
inline constexpr std::uint32_t SIG_FUTURES_AGAIN_NORMAL = 0x10000;

// One day of one contract, in the contract's price units.
struct ContractDay {
    double unit = 0; // money per price unit of the contract
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0; // 0: no data (a day without a close is never loaded)
    double value = 0;       // passed through from the loader
    std::int32_t number = 0;
    std::int32_t month = 0; // contract month, a date code

    bool has_data() const { return close != 0; }
    double price() const { return close * unit; }
};

struct FuturesBar {
    std::int32_t date = 0;
    std::uint32_t flags = 0;
    double level1 = 0;
    double level2 = 0; // 0 while slot 2 is empty
    ContractDay day1;  // the contract followed
    ContractDay day2;  // the contract being left, until the roll date
    std::int32_t contract1 = -1;
    std::int32_t contract2 = -1;
    std::int32_t position = 0; // signed thirds after the bar: above 0 long, below 0 short
    double open_equity = 0;    // the last bar only: equity with every holding closed
    double realized = 0;
    double drawdown = 0;
    double max_drawdown = 0;
    double max_run_up = 0;
    std::int32_t roll_flag = 0; // the roll happened on the bar before
};

inline constexpr std::int32_t TRADE_TAG_ROLL = 512;

struct FuturesTrade {
    std::int32_t contract = 0;
    std::int32_t open_date = 0;
    std::int32_t close_date = 0;
    double sell = 0; // a short's opening price, a long's closing price
    double buy = 0;  // a long's opening price, a short's closing price
    std::int32_t tag = 0;
    double profit = 0;
};

// What the futures engine reads of a code's trading parameters.
struct FuturesParameters {
    std::int32_t tick = 1; // tick code: the standard step
    double multiplier = 1; // money per price unit
    double commission = 0; // per holding and side
    int month_cycle = 1;   // roll months: 0 every month, 1 odd months, 2 even months
    int roll_day = 15;     // day of the month of the roll
};

// Fills the days of one contract month (a date code): their date codes and day records in
// date order. 0 when the contract has no data.
using ContractLoader =
    std::function<int(std::int32_t month, std::vector<std::int32_t>& dates, std::vector<ContractDay>& days)>;
// A loader in two steps, for a caller that can tell where a contract month's days begin and end
// before it reads them, and so reads only those the bar table keeps.
struct ContractReader {
    // The dates (codes) of the first and last days load gives of the month without an end; 0
    // when it gives none.
    std::function<int(std::int32_t month, std::int32_t& first, std::int32_t& last)> span;
    // The month's days dated before end (every day for 0) as a ContractLoader's come out once
    // the engine has kept those a level can be computed from: in rising date order, one a date,
    // each with a close above 0, a finite unit above 0 and a real date, of the month asked, in
    // place of what dates and days held. 0 when none is.
    std::function<int(std::int32_t month, std::int32_t end, std::vector<std::int32_t>& dates,
                      std::vector<ContractDay>& days)>
        load;
};
// The prices of a contract month on a date (both date codes): non-zero with unit, open, high,
// low and close filled when the contract traded that day.
using ContractPriceCallback = std::function<int(std::int32_t month, std::int32_t date, ContractDay& prices)>;

} // namespace morvid
