#pragma once
// Series with one result sequence in the document's SequenceSet: every built-in indicator row
// after the four prices and the constant line, and the user indicators. The result is computed once by the build and outlives the base
// and intermediate sequences, which die with the build; destroying the series erases the result
// from the set by its kept position.
#include "model/bar_chart.h"
#include "model/polyline_chart.h"
#include "model/series_context.h"

#include <sstream>

namespace chart {

// The state and queries shared by both drawing variants.
class SingleSeriesData {
public:
    SingleSeriesData(ChartSeries& self, const SeriesContext& context);
    ~SingleSeriesData();
    SingleSeriesData(const SingleSeriesData&) = delete;
    SingleSeriesData& operator=(const SingleSeriesData&) = delete;

    // Copies the definition and its visible flag (also when the build fails, for saving).
    void CopyDefinition(const SeriesDefinition& definition);
    // Without a title of its own the name is the text of the title stream.
    void SetGeneratedTitle(const std::ostringstream& title);
    // Registers a computed result in the set and keeps it; inputs it still owns are released.
    void Keep(ledra::RealSequence* result);

    bool SelectOwnPens(SeriesPen& pen, SeriesBrush& brush, bool printing) const;
    bool ValueAt(double& value, int column) const;
    bool GetRange(double& min, double& max, int fromColumn, int toColumn) const;
    int Query(int what, std::vector<ledra::RealSequence*>& sequences) const;
    bool IsPercentage() const;

    ChartSeries& self;
    SeriesContext context;
    ledra::SequenceSet::RealList::iterator position;
    ledra::RealSequence* result = nullptr;
    SeriesDefinition definition;
};

template <class B> class SingleSeries : public B {
public:
    explicit SingleSeries(const SeriesContext& context) : data_(*this, context) {}

    void SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing) override {
        if (!data_.SelectOwnPens(pen, brush, printing)) ChartSeries::SelectPens(pen, brush, printing);
    }
    bool IsBuilt() const override { return data_.result != nullptr; }
    const std::string& GetName() const override { return data_.definition.title; }
    void SetName(const char* name) override { data_.definition.title = name ? name : ""; }
    bool GetRange(double& min, double& max, int fromColumn, int toColumn) override {
        return data_.GetRange(min, max, fromColumn, toColumn);
    }
    int Query(int what, std::vector<ledra::RealSequence*>& sequences) override { return data_.Query(what, sequences); }
    bool IsPercentage() const override { return data_.IsPercentage(); }
    bool ValueAt(double& value, int column) const override { return data_.ValueAt(value, column); }
    SeriesDefinition* Definition() override { return &data_.definition; }

protected:
    SingleSeriesData data_;
};

} // namespace chart
