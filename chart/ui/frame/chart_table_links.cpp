/*
 * Answers the table's requests by looking up the chart frame anew at each call, so no frame
 * pointer is held between calls. Without a frame the getters return null and activation does
 * nothing.
 */
#include "frame/chart_table_links.h"

#include "frame/chart_frm.h"

#include <wx/utils.h>

namespace chart {

// Takes the first view that has a chart frame already created; other views are passed over.
ChartFrm* ChartTableLinks::Frame() const {
    for (wxView* view : document_.GetViewsVector())
        if (ChartFrm* frame = ChartFrm::FromView(view); frame && frame->IsCreated()) return frame;
    return nullptr;
}

ChartView* ChartTableLinks::GetChartView() {
    ChartFrm* frame = Frame();
    return frame ? frame->GetChartView() : nullptr;
}

PropertyTree* ChartTableLinks::GetPropertyTree() {
    ChartFrm* frame = Frame();
    return frame ? &frame->GetPropertyTree() : nullptr;
}

bool ChartTableLinks::IsShiftDown() {
    return wxGetKeyState(WXK_SHIFT);
}

void ChartTableLinks::ActivateChartFrame() {
    if (ChartFrm* frame = Frame()) frame->Activate();
}

} // namespace chart
