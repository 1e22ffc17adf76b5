#pragma once
// The series of the built-in catalogue rows that compute one result sequence: built from the
// row's price source and library indicator as the row's recipe says (indicator_catalog.cpp).
#include "model/indicator_catalog.h"
#include "model/single_series.h"

namespace chart {

// The build of catalogue row `row` into `data`: true when the series has its values. The title
// and the definition copy are set also when it fails (except where a row fails before).
[[nodiscard]] bool BuildIndicatorRow(int row, SingleSeriesData& data, const SeriesDefinition& definition,
                                     int chartStep);

// p truncated toward zero; false for NaN and values beyond int.
[[nodiscard]] bool IntParameter(double p, int& value);
// p as the nearest float; false for NaN and values beyond the float range.
[[nodiscard]] bool FloatParameter(double p, float& value);

// The series of one row, drawn as a line or (B = BarChart) as bars.
template <class B = PolylineChart> class IndicatorSeries : public SingleSeries<B> {
public:
    IndicatorSeries(int row, const SeriesContext& context) : SingleSeries<B>(context), row_(row) {}
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        return BuildIndicatorRow(row_, this->data_, definition, chartStep);
    }

private:
    int row_;
};

} // namespace chart
