#pragma once
// The chart document's chart view in the program: a wxView whose frame is a chart frame and whose
// window shows the document's panes in an IndicatorView. It serves the frame (the document's
// services with its panes, lines and table) and closes the document's property tree with itself.
#include "frame/chart_document_services.h"
#include "frame/chart_property_view.h"
#include "frame/lines_by_date.h"
#include "view/chart_view_services.h"
#include "view/indicator_view.h"

#include <wx/docview.h>
#include <wx/weakref.h>

#include <memory>

namespace chart {

class ChartFrm;

class ChartDocumentView : public wxView, private ChartViewDocument {
public:
    ChartDocumentView();
    ~ChartDocumentView() override;

    // The document's link to a chart document view; false for other views.
    static bool Classify(wxView& view, DocViewLink& link);
    IndicatorView& indicator() { return *indicator_; }
    ChartFrm* frame() const;

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    // The frame's title and the title of print jobs follow the document's name.
    void OnChangeFilename() override;

private:
    class Services;
    // ChartViewDocument
    void UpdateAllViews(long hint) override;
    void SetModifiedFlag() override;

    std::unique_ptr<ChartDocColumns> columns_;
    std::unique_ptr<IndicatorView> indicator_;
    std::unique_ptr<Services> services_;
    LinesByDate keptLines_;
    wxWeakRef<ChartPropertyView> tree_;
    wxWeakRef<wxWindow> chartWindow_;
    wxWeakRef<wxWindow> chartFrame_;
};

} // namespace chart
