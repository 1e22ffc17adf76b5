#pragma once
// CAllDeliveryHiashiDoc: the closes of every contract month of a futures code traded on a
// chosen date, side by side over the period in which they all traded.
#include "hiashi_doc.h"

#include "core/data/delivery_time_list.h"

#include <vector>

namespace morvid {

class CAllDeliveryHiashiDoc : public CHiashiDoc {
public:
    using CHiashiDoc::CHiashiDoc;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    int LoadData() override;
    void OnInitialFill(TextSink* view) override;
    void FillView(TextSink* view) override;
    std::string GetLineStatus(TextSink* view, int line) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    bool IsCommandEnabled(int id) override;

    // The header line: "年月日" and one cell per month.
    std::string HeaderText() const;
    // The trading-day position of each sheet row (days without futures trading have no row).
    const std::vector<int>& row_positions() const { return row_positions_; }

    ledra::Date first_date, last_date, chosen_date;
    PDeliveryTimeList months{tables()};
    std::vector<std::vector<std::int32_t>> columns;
    std::vector<double> scales;
    int first_position = 0;
    int last_position = -1;

private:
    std::vector<int> row_positions_;
};

} // namespace morvid
