/*
 * Builds the tab-separated text of sheet rows and the small date and month texts beside them. A
 * row with a code gets its label from the code tables and then takes the same path as a row with a
 * ready label, where each number is scaled in turn. No state is kept between calls.
 */
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/engine/number_format.h"

#include <cstdio>

namespace morvid {

std::string ScaledText(std::int32_t value, double factor) {
    std::string text;
    // The cast makes a negative value a large positive one: -1 is scaled as 4294967295. A zero
    // return gives "0", whatever the buffer holds.
    if (FormatScaled(text, static_cast<std::uint32_t>(value), factor) == 0) return "0";
    return text;
}

std::string ShortDateText(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", year % 100, month, day);
    return text;
}

std::string MonthMark(int month) {
    static const char* const marks[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩", "⑪", "⑫"};
    // The range is tested before the index is used: 3 reads marks[2], while 0 and 13 give an empty
    // text.
    return month >= 1 && month <= 12 ? marks[month - 1] : "";
}

std::string PriceRowText(const std::string& label, double price_factor, std::int32_t open, std::int32_t high,
                         std::int32_t low, std::int32_t close, double volume_factor, std::int32_t volume,
                         std::int32_t rate) {
    std::string row = label;
    for (std::int32_t v : {open, high, low, close}) {
        row += '\t';
        row += ScaledText(v, price_factor);
    }
    row += '\t';
    row += ScaledText(volume, volume_factor);
    row += '\t';
    std::string ratio;
    // A negative rate is dropped before the cast could turn it into a huge ratio. Without a ratio
    // the row keeps its closing tab, so the last cell is present but empty.
    if (rate >= 0 && RatioText(ratio, static_cast<unsigned>(rate))) row += "  " + ratio;
    return row;
}

std::string CodePriceRowText(const CodeTables& tables, std::int32_t open_value, double price_factor, std::int32_t open,
                             std::int32_t high, std::int32_t low, std::int32_t close, double volume_factor,
                             std::int32_t volume, std::int32_t rate) {
    return PriceRowText(tables.FormatOpenValueLabel(open_value, LABEL_CONTRACT_MONTH), price_factor, open, high, low,
                        close, volume_factor, volume, rate);
}

} // namespace morvid
