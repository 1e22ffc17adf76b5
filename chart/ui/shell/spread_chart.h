#pragma once
// The two-stock spread chart: the sheet "2銘柄選択" with one instrument page per leg, the shared
// builder record filled from it, and the builder that fills the new daily chart (both legs'
// closes scaled by their multipliers in one pane, their spread in a second).
#include "model/chart_doc.h"
#include "selection/name_selection_page.h"

#include <platform/settings_store.h>
#include <platform/ui/property_sheet.h>

#include <functional>

namespace chart {

// Whether the two pages name the same instrument (code, kind, delivery and strike).
bool SameSpreadLeg(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second);
// Resets the shared builder record and fills it from the two legs.
void FillSpreadDefinition(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second);
// The builder: 0 when the chart was filled, -1 when a series could not be made.
int BuildSpreadChart(ChartDoc* document);

// The sheet until a valid choice or Cancel; true when the shared record is filled.
bool AskSpreadLegs(wxWindow* parent, const platform::Profile& profile,
                   const std::function<int(platform::ui::PropertySheet&)>& run);

} // namespace chart
