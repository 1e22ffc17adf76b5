#pragma once
// The wx window of a chart view: the view window with the chart host's services. GTK's window
// scroll ignores its rectangle, so a rectangle scroll repaints the rectangle (the paint is
// double-buffered and draws everything), which leaves no stale strip beside it.
#include "view/chart_view.h"

#include <platform/ui/command_menu.h>
#include <platform/ui/view_window.h>

#include <wx/timer.h>

#include <functional>

namespace chart {

class ChartViewWindow : public platform::ui::ViewWindow, public ChartHost {
public:
    // Where the cursor text goes; by default the status bar of the top-level frame, while the
    // window in front shows this chart's document (its own window or its table).
    using StatusSink = std::function<void(const std::string& text)>;

    ChartViewWindow(wxWindow* parent, ChartView& view, ChartProfile* profile, ChartViewDocument* document = nullptr,
                    ChartTree* tree = nullptr, platform::ui::ViewDocument* viewDocument = nullptr);

    void set_status_sink(StatusSink sink) { statusSink_ = std::move(sink); }
    // Writes the cursor's read-out to the status bar now, its window being brought to the front;
    // false when the chart has none to show.
    bool show_read_out();
    // Tab: the chart frame makes its property tree the active view.
    void set_tree_activator(std::function<void()> activate) { treeActivator_ = std::move(activate); }
    // The chart's context menu with the view's marks and states.
    static platform::ui::CommandMenu ContextMenu(const ChartView& view);

    void invalidate(std::optional<platform::ui::Rect> rect, bool erase) override;
    void scroll_rect(int dx, int dy, const platform::ui::Rect& rect) override;
    void set_status_text(const std::string& text) override;
    bool edit_pane_scale(ChartPane& pane, PaneScaleForm& form) override;
    void capture_mouse() override;
    void release_mouse() override;
    void set_timer(int id, int milliseconds) override;
    void kill_timer(int id) override;
    void popup_context_menu(platform::ui::Point client) override;
    void activate_tree() override;

private:
    unsigned MouseFlags(const wxMouseEvent& event) const;
    bool DocumentInFront() const;

    ChartView& chartView_;
    StatusSink statusSink_;
    std::function<void()> treeActivator_;
    wxTimer timer_;
    bool showingReadOut_ = false;
    bool readOutShown_ = false;
};

} // namespace chart
