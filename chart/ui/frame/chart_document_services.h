#pragma once
// The chart frame's services that come from its chart document and the application: series,
// step and title from the document, the preferences and window lists from the application,
// names from the database, messages and the replacement sheet. The chart view's kind gives the
// rest (its panes, user lines and the table).
#include "document/chart_document.h"
#include "frame/chart_frm.h"
#include "view/stored_chart_profile.h"

#include <optional>

namespace chart {

class ChartDocumentServices : public ChartFrameServices {
public:
    ChartDocumentServices(document::ChartDocument& document, wxWindow* parent);

    std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition) override;
    std::unique_ptr<ChartSeries> AskSeries(ChartSeries* from) override;
    void SetStep(int step) override { document_.doc().SetStep(step); }
    void UpdateAllViews(long hint) override;
    void SetChartTitle(const ledra::StockCode& code, const char* name) override;
    bool GetStockName(const ledra::StockCode& code, std::string& name) override;
    void ShowMessage(const std::string& text, const char* caption) override;
    bool GetReplaceName() override;
    bool GetReplaceNameWithCode() override;
    bool GetConfirmFailedReplacement() override;
    ChartProfile& Profile() override { return profile_; }
    WindowList<ChartFrameWindow>* ChartFrames() override;
    NameGroupWindow* CurrentNameGroup() override;
    bool AskReplacement(SeriesInstrument& old, SeriesInstrument& replacement) override;
    bool IsStockAvailable(const SeriesInstrument& stock) override;

private:
    document::ChartDocument& document_;
    wxWindow* parent_;
    StoredChartProfile profile_;
    std::unique_ptr<class ReplaceStockSheet> sheet_;
    bool retry_ = false; // the last replacement was not found: the sheet comes back as it was
};

} // namespace chart
