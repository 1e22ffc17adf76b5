#pragma once
// Joins the chart's document, views and frame to the charting shell: the chart template makes a
// chart document shown in a chart frame (property tree beside the chart), asking its step and
// series through the sheets, with the application's preferences.
namespace chart {

// Called once by the program before the toolkit starts.
void wire_chart_templates();

} // namespace chart
