/*
 * Joins a drawing base class D with the price data behind it, so that the same data can be drawn
 * in different styles. OHLCSeries forwards the series calls to its OHLCSeriesData member, which
 * does the work. Only the choice of pens is made in the template itself.
 */
#pragma once
// The four prices of one instrument with volume and open interest (indicator id 0), drawn as
// bars or candles. The six sequences stay consecutive in the document's SequenceSet.
#include "model/ohlc_chart.h"
#include "model/series_context.h"

#include <array>

namespace chart {

// Owns the sequences it lists in the set and deletes them on destruction, hence no copying.
class OHLCSeriesData {
public:
    // Build appends in this order, and Query relies on Open to Close being adjacent.
    enum { Open, High, Low, Close, Volume, OpenInterest, Count };

    OHLCSeriesData(ChartSeries& self, const SeriesContext& context);
    ~OHLCSeriesData();
    OHLCSeriesData(const OHLCSeriesData&) = delete;
    OHLCSeriesData& operator=(const OHLCSeriesData&) = delete;

    bool Build(const SeriesDefinition& definition, int chartStep);
    bool GetRange(double& min, double& max, int fromColumn, int toColumn) const;
    int Query(int what, std::vector<ledra::RealSequence*>& sequences) const;
    bool GetOHLCV(double& open, double& high, double& low, double& close, double& volume, int column) const;

    ChartSeries& self;
    SeriesContext context;
    // Where Open stands in the set; meaningful only once sequences[Open] is not null.
    ledra::SequenceSet::RealList::iterator first;
    // All null until Build succeeds, then all six are set together.
    std::array<ledra::RealSequence*, Count> sequences{};
    SeriesDefinition definition;
};

template <class D> class OHLCSeries : public D {
public:
    // The data object gets a reference to a series still under construction and only stores it at
    // this point.
    explicit OHLCSeries(const SeriesContext& context) : D(*context.preferences), data_(*this, context) {}

    void SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing) override;
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        return data_.Build(definition, chartStep);
    }
    bool IsBuilt() const override { return data_.sequences[OHLCSeriesData::Open] != nullptr; }
    const std::string& GetName() const override { return data_.definition.title; }
    void SetName(const char* name) override { data_.definition.title = name ? name : ""; }
    bool GetRange(double& min, double& max, int fromColumn, int toColumn) override {
        return data_.GetRange(min, max, fromColumn, toColumn);
    }
    int Query(int what, std::vector<ledra::RealSequence*>& sequences) override { return data_.Query(what, sequences); }
    bool GetOHLCV(double& open, double& high, double& low, double& close, double& volume, int column) const override {
        return data_.GetOHLCV(open, high, low, close, volume, column);
    }
    SeriesDefinition* Definition() override { return &data_.definition; }

private:
    OHLCSeriesData data_;
};

// Pens from the definition come first; the ChartSeries defaults, not those of D, apply when it
// supplies none.
template <class D> void OHLCSeries<D>::SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing) {
    if (!SelectDefinitionPens(data_.definition, pen, brush, printing)) ChartSeries::SelectPens(pen, brush, printing);
}

} // namespace chart
