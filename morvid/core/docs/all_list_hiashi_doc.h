#pragma once
// CAllListHiashiDoc: the daily list: one sheet row per code (and contract month) traded on a
// chosen day, of all codes (open value 0) or of the favourites (1).
#include "base_document.h"

#include "core/data/stock_list_data.h"

#include <memory>

namespace morvid {

class CAllListHiashiDoc : public CBaseDocument {
public:
    using CBaseDocument::CBaseDocument;

    int OpenWithValue(std::int32_t value, PContext* context) override;
    void OnInitialFill(TextSink* view) override;
    void OnLineAction(TextSink* view, int row) override;
    std::string GetLineStatus(TextSink* view, int row) override;
    std::string GetDefaultFileName() override;
    void PrepareContextMenu(TextSink* view, std::vector<int>& menu) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;

    // The item a row shows, searched from the last item back; -1 when none.
    int ItemOfRow(int row) const;

    PStockListData* day_data() const { return day_data_.get(); }
    ledra::Date date() const { return date_; }

private:
    std::unique_ptr<PStockListData> day_data_;
    ledra::Date date_;
};

} // namespace morvid
