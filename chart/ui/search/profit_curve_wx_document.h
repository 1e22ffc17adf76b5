#pragma once
// The performance report as a wx document: opening and saving go to ProfitCurveDoc, its
// questions to message boxes, its file dialog to wx, its changes to the views. The program's
// template makes its views (ProfitCurveView through the platform's DocView) and gives the pens.
#include "search/profit_curve_doc.h"

#include <platform/ui/doc_view.h>

#include <wx/docview.h>

namespace chart {

class ProfitCurveWxDocument : public platform::ui::Document, private ProfitCurveHost {
public:
    ProfitCurveWxDocument();

    ProfitCurveDoc& Doc() { return doc_; }

    bool OnOpenDocument(const wxString& filename) override;
    bool DoSaveDocument(const wxString& filename) override;
    // Command "加算(&D)...".
    void AddReports() { doc_.AddReports(); }

private:
    platform::MbAnswer Ask(const std::string& text, platform::MbButtons buttons, platform::MbIcon icon,
                           int default_button) override;
    std::optional<std::vector<std::string>> ChooseReports() override;
    void DocumentChanged() override;

    ProfitCurveDoc doc_;

    wxDECLARE_DYNAMIC_CLASS(ProfitCurveWxDocument);
};

} // namespace chart
