#pragma once
// MonthlyChartBarFrame: the small tool window of the bar chart that accompanies an all-months or
// block table. It floats over the main window, owned by it, rather than taking a tab of its own
// (a tab would hide the table it accompanies); it has no menu bar, so activating it leaves the
// main window's menus as they are.
#include <wx/docview.h>
#include <wx/minifram.h>

namespace platform::ui {
class DocView;
}

namespace corspr {

class MonthlyChartBarFrame : public wxDocChildFrameAny<wxMiniFrame, wxFrame> {
public:
    MonthlyChartBarFrame(wxDocument* document, platform::ui::DocView& view, wxFrame* main);

    // Once the chart has fitted the frame to itself: the frame's right edge moves to the right
    // edge of the main window's client area (less twice the edge width), its top staying.
    void PlaceAtRightOf(wxFrame& main);
};

} // namespace corspr
