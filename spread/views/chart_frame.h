#pragma once
// What a chart asks of the frame around it: the status read-out, whether the frame is maximized,
// and, in a two-pane frame, the panes' common period, scrolling, cursor and printing.
#include <string>

namespace corspr {

class ChartWindow;
class DualChartPanes;

class ChartFrame {
public:
    virtual ~ChartFrame() = default;
    // The main window's status bar, repainted at once.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual bool IsMaximized() const { return false; }
    // The two-pane frame the chart sits in; null when it stands alone.
    virtual DualChartPanes* dual() { return nullptr; }
};

} // namespace corspr
