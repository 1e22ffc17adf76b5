#pragma once
// CHiashi4Doc: the daily open-high-low-close sheet (and candle chart) of one instrument, always
// for one contract month of a futures code.
#include "hiashi_doc.h"

#include <vector>

namespace morvid {

class CHiashi4Doc : public CHiashiDoc {
public:
    using CHiashiDoc::CHiashiDoc;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    int LoadData() override;
    void FillView(TextSink* view) override;
    std::string GetLineStatus(TextSink* view, int line) override;
    // On a sheet the date of its current line, on a chart the date of the bar under the cursor.
    void GetCurrentDate(ledra::Date& date) override;
    // The status text of a data row: date, open, high, low, close and volume.
    std::string RowText(int row) const;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    std::string FormatPriceText(std::int32_t value) const;

    // Whether the contract month is asked when opening for the value from the context.
    bool AsksContractMonth(std::int32_t value, const PContext* context) const;

    std::vector<std::int32_t> opens, highs, lows, closes, volumes, exrights;
    std::int32_t highest = 0;
    std::int32_t lowest = 0;
};

// The date of a sheet's first cell "yy/mm/dd" (two-digit years as 1950..2049); none when the
// text does not start with one.
ledra::Date ParseSheetDate(const std::string& text);

} // namespace morvid
