#pragma once
// What the recipe of a computed catalogue row builds its library indicator from: the base series
// its source fetched, the definition's parameters read as the library's nodes take them, and the
// intermediate nodes the result reads (kept alive until the build ends).
#include "model/indicator_catalog.h"
#include "model/series_definition.h"

#include <ledra/sequence.h>

#include <memory>
#include <vector>

namespace chart {

// Reads parameters from a file as the library's nodes take them: a value that no int or float
// holds fails the build (`valid` turns false and stays so).
struct ParameterReader {
    bool valid = true;
    int Whole(double p);
    float Real(double p);
};

struct RowInputs {
    ledra::RealSequence* high;
    ledra::RealSequence* low;
    ledra::RealSequence* close;
    ledra::RealSequence* volume;
    const SeriesDefinition& definition;
    int step;
    ParameterReader& read;
    std::vector<std::unique_ptr<ledra::SequenceNetworkNode>>& intermediates;

    // Parameter n (1 to 3) as a whole number (a period) or as a real.
    int whole(int n) { return read.Whole(parameter(n)); }
    float real(int n) { return read.Real(parameter(n)); }
    double parameter(int n) const { return n == 1 ? definition.p1 : n == 2 ? definition.p2 : definition.p3; }

    template <class T> T& keep(std::unique_ptr<T> node) {
        T& kept = *node;
        intermediates.push_back(std::move(node));
        return kept;
    }
};

// The chart steps a year holds, as the volatility's annualisation takes them.
int PeriodsPerYear(int step);

} // namespace chart
