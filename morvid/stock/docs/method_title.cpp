/*
 * Builds a method window's title from the code's label and the step setting of its record.
 * Variable and standard steps add one text; fixed steps add one for each price band between the
 * lowest and highest close.
 */
#include "stock/docs/method_title.h"

#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_strings.h"
#include "stock/engine/pmorvid.h"

#include <cstdio>

namespace morvid::stock {

namespace {

template <typename... Args> std::string Format(int id, Args... args) {
    const std::string format(LoadStockString(id));
    char text[128];
    // A longer text is cut to 127 bytes, and the arguments must match the resource's placeholders.
    std::snprintf(text, sizeof text, format.c_str(), args...);
    return text;
}

} // namespace

std::string MethodTitle(const StockCodeTables& codes, const std::string& code, const PKizami& record,
                        std::int64_t lowClose, std::int64_t highClose) {
    std::string title = codes.FormatCodeLabel(code);
    if (record.kind == KIZAMI_VARIABLE)
        title += "  " + Format(IDS_VARIABLE_STEP, record.value);
    else if (record.kind != KIZAMI_FIXED)
        title += "  " + std::string(LoadStockString(IDS_STANDARD_STEP));
    if (record.kind != KIZAMI_FIXED || record.steps.empty()) return title;
    // A one-step record steps every band alike.
    auto step_of = [&record](int band) {
        return record.steps.size() == 1 ? record.steps[0] : record.steps[static_cast<std::size_t>(band)];
    };
    // With more than one step but fewer than BAND_COUNT, step_of could read past the end, so the
    // label stands alone.
    if (record.steps.size() != 1 && record.steps.size() < BAND_COUNT) return title;
    int first = 0, last = 0;
    BandRange(first, last, static_cast<double>(lowClose), static_cast<double>(highClose));
    title += Format(IDS_BAND_FIRST, step_of(first));
    // Closes within a single band add nothing here.
    for (int band = first + 1; band <= last; ++band)
        title += Format(IDS_BAND_NEXT, static_cast<int>(BandLower(band)), step_of(band));
    return title;
}

} // namespace morvid::stock
