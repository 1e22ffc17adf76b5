#pragma once
// CHiashiDoc: a document over the daily bars of one open value, with the display-period
// commands and the commands that open related windows.
#include "base_document.h"

#include "core/data/stock_hiashi_data.h"

#include <memory>

namespace morvid {

class CHiashiDoc : public CBaseDocument {
public:
    using CBaseDocument::CBaseDocument;

    // SetOpenValue and LoadData must both succeed, then the context is applied.
    int OpenWithValue(std::int32_t value, PContext* context) override;
    void FillContext(PContext& context) override;
    void ApplyContext(PContext* context) override;
    virtual int SetOpenValue(std::int32_t value);
    // Creates the source for the open value; 0 when one exists already.
    virtual int LoadData();
    virtual CBaseDocument* OpenRelated(int template_index, std::int32_t value);

    bool OnCommand(int id) override;

    PStockHiashiData* source() const { return source_.get(); }

protected:
    std::unique_ptr<PStockHiashiData> source_;
};

} // namespace morvid
