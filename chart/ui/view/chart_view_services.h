#pragma once
// What the chart view and its panes need beyond the plain view host: the chart window's own
// services, the property tree of a chart frame, the document and the profile. Each is a small
// interface so that the view's rules run headless.
#include <platform/ui/canvas.h>

#include <optional>
#include <string>
#include <string_view>

namespace chart {

class ChartPane;
class ChartSeries;
struct PaneScaleForm;

// The chart window's services the plain view host lacks.
class ChartHost {
public:
    virtual ~ChartHost() = default;
    // Nothing: the whole client area.
    virtual void invalidate(std::optional<platform::ui::Rect> rect, bool erase) = 0;
    // Moves the pixels inside `rect` by (dx, dy); what is uncovered inside it is repainted.
    virtual void scroll_rect(int dx, int dy, const platform::ui::Rect& rect) = 0;
    // The main window's status text (code page 932), repainted at once.
    virtual void set_status_text(const std::string& text) = 0;
    // Runs the scale dialog for a pane over the form; true on OK.
    virtual bool edit_pane_scale(ChartPane& pane, PaneScaleForm& form) = 0;
};

// The property tree of a chart frame. Items are opaque handles kept by panes and series.
class ChartTree {
public:
    virtual ~ChartTree() = default;
    // Inserts the pane's item after the item of `above` (first when null) and records it in the pane.
    virtual void InsertPaneItem(ChartPane& pane, ChartPane* above) = 0;
    // Inserts the series' item under its pane's item after the item of `previous` (first when null)
    // and records it in the series.
    virtual void InsertSeriesItem(ChartSeries& series, ChartSeries* previous) = 0;
    virtual void DeleteItem(void* item) = 0;
    // Moves the item below its next sibling.
    virtual void MoveItemDown(void* item, bool select) = 0;
    virtual void SetItemName(void* item, const std::string& name) = 0;
};

// The document the view shows.
class ChartViewDocument {
public:
    virtual ~ChartViewDocument() = default;
    virtual void UpdateAllViews(long hint) = 0;
    virtual void SetModifiedFlag() = 0;
};

// The application profile (code page 932 texts).
class ChartProfile {
public:
    virtual ~ChartProfile() = default;
    virtual std::string GetString(std::string_view section, std::string_view entry) const = 0;
    virtual int GetInt(std::string_view section, std::string_view entry, int fallback) const = 0;
    virtual void WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;
    virtual void WriteInt(std::string_view section, std::string_view entry, int value) = 0;
};

} // namespace chart
