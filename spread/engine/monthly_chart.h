#pragma once
// The monthly bar charts: the closes of every contract month on the document's current day, one
// column per contract (one code), or per merged month of two codes.
#include <ledra/date.h>
#include <ledra/futures_spread.h>

#include <ostream>

namespace corspr {

// The contract months of two codes merged in ascending order, each slot with the index of the
// month's contract in either code, -1 where that code has none.
struct MergedMonths {
    static constexpr int MaxSlots = 24;
    int count = 0;
    ledra::Month months[MaxSlots];
    int index1[MaxSlots] = {};
    int index2[MaxSlots] = {};
};

// December 2027 stands for the end of a code's contracts, so a contract of that month ends the list.
MergedMonths merge_months(const ledra::Month* months1, int count1, const ledra::Month* months2, int count2);
MergedMonths merge_months(const ledra::FuturesSpread& spread1, const ledra::FuturesSpread& spread2);

// The close of contract index at the position, when the contract holds the position and traded.
bool monthly_close(const ledra::FuturesSpread& spread, int index, int position, double& close);

// A merged slot's close of code 1 (series 0) or code 2 (series 1) times that code's trade ratio.
bool monthly_value2(const ledra::FuturesSpread& spread1, int ratio1, const ledra::FuturesSpread& spread2, int ratio2,
                    const MergedMonths& merged, int series, int slot, int position, double& value);

// One code: the lowest and highest price of all its contracts.
void monthly_range(const ledra::FuturesSpread& spread, double& minimum, double& maximum);
// Two codes, each range times its trade ratio; a code without any trade adds nothing.
void monthly_range2(const ledra::FuturesSpread& spread1, int ratio1, const ledra::FuturesSpread& spread2, int ratio2,
                    double& minimum, double& maximum);

// The column label: the month number; no vertical line.
int monthly_date_label(std::ostream& out, ledra::Month month);

// "yy/mm close", the close in the stream's general format or "*".
void monthly_cursor_text(std::ostream& out, const ledra::FuturesSpread& spread, int index, int position);
// "yy/mm close1, close2" of a merged slot, without the ratios.
void monthly_cursor_text2(std::ostream& out, const ledra::FuturesSpread& spread1, const ledra::FuturesSpread& spread2,
                          const MergedMonths& merged, int slot, int position);

} // namespace corspr
