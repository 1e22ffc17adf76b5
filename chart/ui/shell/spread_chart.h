#pragma once
// The two-stock spread chart: the sheet "2銘柄選択" with one instrument page per leg, the
// record of the two legs filled from it, and the builder that fills the new daily chart (both legs'
// closes scaled by their multipliers in one pane, their spread in a second).
#include "model/chart_doc.h"
#include "selection/name_selection_page.h"

#include <platform/settings_store.h>
#include <platform/ui/property_sheet.h>

#include <functional>

namespace chart {

// Whether the two pages name the same instrument (code, kind, delivery and strike).
bool SameSpreadLeg(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second);
// The record of the two legs: the instruments, and their multipliers as p1 and p2.
SeriesDefinition SpreadLegsDefinition(const selection::NameSelectionPage& first,
                                      const selection::NameSelectionPage& second);
// The builder on the legs' record: 0 when the chart was filled, -1 when a series could not be made.
int BuildSpreadChart(ChartDoc& document, const SeriesDefinition& legs);

// The sheet until a valid choice or Cancel; true when `legs` holds the choice.
bool AskSpreadLegs(wxWindow* parent, const platform::Profile& profile,
                   const std::function<int(platform::ui::PropertySheet&)>& run, SeriesDefinition& legs);

} // namespace chart
