#pragma once
// "既定の色": one pen page per default pen of a chart (axis, scale, cursor, the ten lines), each
// loaded from and written back to its "Chart" profile value.
#include "common/chart_pens/chart_pen_values.h"

#include <platform/settings_store.h>
#include <platform/ui/property_sheet.h>

#include <functional>

namespace chart::selection {
class ColorSelectionPage;
}

namespace chart {

struct DefaultPen {
    const char* caption;
    const char* entry;
};
// In the sheet's order.
extern const DefaultPen kDefaultPens[13];

// A stored value as the page shows it: a missing or negative-style triple is automatic, width 1.
void LoadPenPage(const common::ChartPenValue& stored, bool found, selection::ColorSelectionPage& page);
// The page's pens as stored: automatic "-1 0 0", chosen with style 0.
common::ChartPenValue PenOfPage(const selection::ColorSelectionPage& page);

// Shows the sheet through `run`; on OK writes all thirteen values, on Cancel nothing.
void ShowDefaultPensSheet(wxWindow* parent, const platform::Profile& profile,
                          const std::function<int(platform::ui::PropertySheet&)>& run);

} // namespace chart
