#pragma once
// The series factory: the series class of a definition's indicator id, built once with the
// chart step on the document's SequenceSet.
#include "model/chart_series.h"
#include "model/series_context.h"

#include <memory>

namespace chart {

// The series class of the catalogue row of a built-in id (its row names it), of a user indicator
// for a negative id; none for any other id. The series is returned whether or not its build
// succeeded: callers test IsBuilt. The wait cursor shows throughout.
std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition, int chartStep,
                                          const SeriesContext& context);

// The series classes the catalogue rows name, not yet built.
// The four prices, as bars or candles by the "UseBarchart" preference.
std::unique_ptr<ChartSeries> MakeFourPriceSeries(int id, const SeriesContext& context);
// The horizontal line at p1.
std::unique_ptr<ChartSeries> MakeConstantSeries(int id, const SeriesContext& context);
// The row's result sequence drawn as a line, or as bars.
std::unique_ptr<ChartSeries> MakeLineSeries(int id, const SeriesContext& context);
std::unique_ptr<ChartSeries> MakeBarSeries(int id, const SeriesContext& context);

} // namespace chart
