#pragma once
// The wx window of a chart view: the view window with the chart host's services. GTK's window
// scroll ignores its rectangle, so a rectangle scroll repaints the rectangle (the paint is
// double-buffered and draws everything), which leaves no stale strip beside it.
#include "view/chart_view.h"

#include <platform/ui/view_window.h>

#include <functional>

namespace chart {

class ChartWindow : public platform::ui::ViewWindow, public ChartHost {
public:
    // Where the cursor text goes; by default the status bar of the top-level frame.
    using StatusSink = std::function<void(const std::string& text)>;

    ChartWindow(wxWindow* parent, ChartView& view, ChartProfile* profile, ChartViewDocument* document = nullptr,
                ChartTree* tree = nullptr, platform::ui::ViewDocument* viewDocument = nullptr);

    void set_status_sink(StatusSink sink) { statusSink_ = std::move(sink); }

    void invalidate(std::optional<platform::ui::Rect> rect, bool erase) override;
    void scroll_rect(int dx, int dy, const platform::ui::Rect& rect) override;
    void set_status_text(const std::string& text) override;
    bool edit_pane_scale(ChartPane& pane, PaneScaleForm& form) override;

private:
    StatusSink statusSink_;
};

} // namespace chart
