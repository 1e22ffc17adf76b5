#include "engine/monthly_chart.h"

#include "engine/chart_scale.h"
#include "engine/stock_doubles.h"

#include <algorithm>

namespace corspr {

using ledra::FuturesSpread;
using ledra::Month;

MergedMonths merge_months(const Month* months1, int count1, const Month* months2, int count2) {
    const Month sentinel(2027, 12);
    MergedMonths merged;
    int i = 0, j = 0;
    while (merged.count < MergedMonths::MaxSlots) {
        const Month m1 = i < count1 ? months1[i] : sentinel;
        const Month m2 = j < count2 ? months2[j] : sentinel;
        const int slot = merged.count;
        if (m1 == m2) {
            if (m1 == sentinel) break;
            merged.months[slot] = m1;
            merged.index1[slot] = i++;
            merged.index2[slot] = j++;
        } else if (m1 < m2) {
            merged.months[slot] = m1;
            merged.index1[slot] = i++;
            merged.index2[slot] = -1;
        } else {
            merged.months[slot] = m2;
            merged.index1[slot] = -1;
            merged.index2[slot] = j++;
        }
        ++merged.count;
    }
    return merged;
}

MergedMonths merge_months(const FuturesSpread& spread1, const FuturesSpread& spread2) {
    Month months1[MergedMonths::MaxSlots];
    Month months2[MergedMonths::MaxSlots];
    const int count1 = std::min(spread1.get_num_futures(), MergedMonths::MaxSlots);
    const int count2 = std::min(spread2.get_num_futures(), MergedMonths::MaxSlots);
    for (int i = 0; i < count1; ++i)
        months1[i] = Month(spread1.get_delivery(i));
    for (int j = 0; j < count2; ++j)
        months2[j] = Month(spread2.get_delivery(j));
    return merge_months(months1, count1, months2, count2);
}

bool monthly_close(const FuturesSpread& spread, int index, int position, double& close) {
    if (index < 0 || index >= spread.get_num_futures()) return false;
    const ledra::Stock& s = spread.get_futures(index);
    if (!s || !s.is_inbound(position) || !s.is_traded(position)) return false;
    close = c(s, position);
    return true;
}

bool monthly_value2(const FuturesSpread& spread1, int ratio1, const FuturesSpread& spread2, int ratio2,
                    const MergedMonths& merged, int series, int slot, int position, double& value) {
    if (slot < 0 || slot >= merged.count || series < 0 || series > 1) return false;
    const bool first = series == 0;
    if (!monthly_close(first ? spread1 : spread2, first ? merged.index1[slot] : merged.index2[slot], position, value))
        return false;
    value *= first ? ratio1 : ratio2;
    return true;
}

void monthly_range(const FuturesSpread& spread, double& minimum, double& maximum) {
    minimum = min_price(spread);
    maximum = max_price(spread);
}

void monthly_range2(const FuturesSpread& spread1, int ratio1, const FuturesSpread& spread2, int ratio2, double& minimum,
                    double& maximum) {
    minimum = NoMinimum;
    maximum = NoMaximum;
    bool any = false;
    const FuturesSpread* spreads[] = {&spread1, &spread2};
    const int ratios[] = {ratio1, ratio2};
    for (int k = 0; k < 2; ++k) {
        double low, high;
        monthly_range(*spreads[k], low, high);
        if (spreads[k]->get_num_futures() == 0 || low > high) continue;
        ratio_range(ratios[k], low, high, low, high);
        minimum = any ? std::min(minimum, low) : low;
        maximum = any ? std::max(maximum, high) : high;
        any = true;
    }
}

int monthly_date_label(std::ostream& out, Month month) {
    out << month.month();
    return 0;
}

namespace {

void write_close(std::ostream& out, const FuturesSpread& spread, int index, int position) {
    double close;
    if (monthly_close(spread, index, position, close))
        out << close;
    else
        out << '*';
}

} // namespace

void monthly_cursor_text(std::ostream& out, const FuturesSpread& spread, int index, int position) {
    if (index < 0 || index >= spread.get_num_futures()) return;
    out << Month(spread.get_delivery(index)) << ' ';
    write_close(out, spread, index, position);
}

void monthly_cursor_text2(std::ostream& out, const FuturesSpread& spread1, const FuturesSpread& spread2,
                          const MergedMonths& merged, int slot, int position) {
    if (slot < 0 || slot >= merged.count) return;
    out << merged.months[slot] << ' ';
    write_close(out, spread1, merged.index1[slot], position);
    out << ", ";
    write_close(out, spread2, merged.index2[slot], position);
}

} // namespace corspr
