/*
 * Answers range, value, title and pens from one stored copy of the definition, which Build
 * replaces and which Definition hands out for changing. The base class is a template parameter, so
 * the same line can sit on another base that derives from ChartSeries and offers a matching
 * ValueAt.
 */
#pragma once
// The horizontal line at p1 (indicator id 1): built without an instrument, a value at every
// column, no sequence.
#include "model/indicator_catalog.h"
#include "model/polyline_chart.h"

#include <sstream>

namespace chart {

template <class B = PolylineChart> class ConstantSeries : public B {
public:
    ConstantSeries() { definition_.Reset(); }

    void SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing) override {
        // The qualified call goes to the pane's pens directly, past any override in B.
        if (!SelectDefinitionPens(definition_, pen, brush, printing)) ChartSeries::SelectPens(pen, brush, printing);
    }
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        definition_ = definition;
        this->SetVisible(definition.visible);
        // A title that came with the definition is kept; only an empty one is generated.
        if (definition_.title.empty()) {
            std::ostringstream title;
            if (LabelWriter writer = IndicatorCatalog[indicator::Constant].labelWriter)
                writer(title, chartStep, definition.p1, definition.p2, definition.p3);
            definition_.title = title.str();
        }
        return true;
    }
    bool IsBuilt() const override { return true; }
    const std::string& GetName() const override { return definition_.title; }
    void SetName(const char* name) override { definition_.title = name ? name : ""; }
    bool GetRange(double& min, double& max, int, int) override {
        // Both ends are the same, so the range has no height, whatever columns are asked for.
        min = max = definition_.p1;
        return true;
    }
    bool ValueAt(double& value, int) const override {
        value = definition_.p1;
        return true;
    }
    SeriesDefinition* Definition() override { return &definition_; }

private:
    SeriesDefinition definition_;
};

} // namespace chart
