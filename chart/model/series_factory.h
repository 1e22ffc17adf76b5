#pragma once
// The series factory: the series class of a definition's indicator id, built once with the
// chart step on the document's SequenceSet.
#include "model/chart_series.h"
#include "model/series_context.h"

#include <memory>

namespace chart {

// Id 0 the four prices (bars or candles by the "UseBarchart" preference), 1 the constant line,
// 2 to 47 the catalogue rows, negative a user indicator; none for any other id. The series is
// returned whether or not its build succeeded: callers test IsBuilt. The wait cursor shows
// throughout.
std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition, int chartStep,
                                          const SeriesContext& context);

} // namespace chart
