#pragma once
// A user indicator plug-in as a chart series (a negative indicator id): the plug-in named by the
// definition's ProgID computed over the six price series of the definition's instrument.
#include "model/single_series.h"

#include <ledra/activex_indicator.h>

namespace chart {

// Hands p1, p2, p3 to the plug-in, as many as it takes (at most 3); the first refusal is shown
// with the library's message for "Param1", "Param2" or "Param3" and returned.
HRESULT SetPlugInParameters(ledra::ActiveXIndicator& indicator, const SeriesDefinition& definition);

bool BuildUserIndicator(SingleSeriesData& data, const SeriesDefinition& definition, int chartStep);

template <class B = PolylineChart> class ActiveXIndicatorSeries : public SingleSeries<B> {
public:
    using SingleSeries<B>::SingleSeries;
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        return BuildUserIndicator(this->data_, definition, chartStep);
    }
};

} // namespace chart
