#pragma once
// The chart table's links to its chart document: the document's date set, and the chart view and
// property tree of the document's chart frame.
#include "frame/indicator_table.h"

#include <wx/docview.h>

namespace chart {

class ChartFrm;

class ChartTableLinks : public IndicatorTableLinks {
public:
    ChartTableLinks(wxDocument& document, ledra::SequenceSet& set) : document_(document), set_(set) {}

    ledra::SequenceSet* GetSequenceSet() override { return &set_; }
    ChartView* GetChartView() override;
    PropertyTree* GetPropertyTree() override;
    bool IsShiftDown() override;
    void ActivateChartFrame() override;

private:
    ChartFrm* Frame() const;

    wxDocument& document_;
    ledra::SequenceSet& set_;
};

} // namespace chart
