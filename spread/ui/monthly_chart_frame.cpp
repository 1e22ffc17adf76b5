/*
 * Makes the small floating window of the bar chart at the top left of the main window's client
 * area, and later shifts it sideways against that area's right edge.
 */
#include "ui/monthly_chart_frame.h"

#include <platform/ui/doc_view.h>

#include <wx/mdi.h>
#include <wx/settings.h>

namespace corspr {

namespace {

// The main window's client area on the screen: its tab area when it has one.
wxRect MainClientRect(wxFrame& main) {
    wxWindow* client = &main;
    if (auto* parent = dynamic_cast<wxMDIParentFrame*>(&main); parent && parent->GetClientWindow())
        client = parent->GetClientWindow();
    return wxRect(client->ClientToScreen(wxPoint(0, 0)), client->GetClientSize());
}

} // namespace

MonthlyChartBarFrame::MonthlyChartBarFrame(wxDocument* document, platform::ui::DocView& view, wxFrame* main)
    : wxDocChildFrameAny(document, &view, main, wxID_ANY, document->GetUserReadableName(),
                         MainClientRect(*main).GetTopLeft(), wxSize(320, 260),
                         wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW |
                             wxFRAME_FLOAT_ON_PARENT) {}

void MonthlyChartBarFrame::PlaceAtRightOf(wxFrame& main) {
    const wxRect client = MainClientRect(main);
    // A metric the platform does not know comes back as -1 and counts as 0. With a client area
    // from x 100 to 899, a frame 320 wide and an edge of 2, x becomes 899 + 1 - 320 - 4 = 576.
    const int edge = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_X, this), 0);
    Move(client.GetRight() + 1 - GetSize().x - 2 * edge, GetPosition().y);
}

} // namespace corspr
