/*
 * Gives the defaults a series falls back on where it does not override them: drawing hooks and
 * setters that do nothing, queries that answer with nothing, and pens taken from the owning pane.
 * SelectDefinitionPens is the counterpart for series that carry a definition: they try it first
 * and turn to the pane when it returns false.
 */
#include "model/chart_series.h"

namespace chart {

bool SelectDefinitionPens(const SeriesDefinition& definition, SeriesPen& pen, SeriesBrush& brush, bool printing) {
    std::uint32_t color = printing ? definition.print_color : definition.screen_color;
    // Returns before pen or brush is touched, so after false the caller still has to fill both.
    if (color == SeriesDefinition::AutomaticColor) return false;
    pen.style = platform::ui::PenStyle::Solid;
    pen.width = printing ? definition.print_pen_width : definition.screen_pen_width;
    pen.color = color;
    brush.color = color;
    return true;
}

void ChartSeries::BeginDraw(platform::ui::Canvas&, int, int) {}

void ChartSeries::EndDraw(platform::ui::Canvas&, int, int) {}

void ChartSeries::SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing) {
    // Needs pane to be set; it is null until a pane holds the series.
    pane->GetPens(pen, brush, pane->IndexOfSeries(this), printing);
}

bool ChartSeries::Build(const SeriesDefinition&, int) {
    return false;
}

bool ChartSeries::IsBuilt() const {
    return false;
}

const std::string& ChartSeries::GetName() const {
    static const std::string none;
    return none;
}

void ChartSeries::SetName(const char*) {}

void ChartSeries::WriteValue(std::ostream&, int) {}

ChartSeries::~ChartSeries() = default;

int ChartSeries::Query(int, std::vector<ledra::RealSequence*>&) {
    return 0;
}

bool ChartSeries::IsPercentage() const {
    return false;
}

SeriesDefinition* ChartSeries::Definition() {
    return nullptr;
}

} // namespace chart
