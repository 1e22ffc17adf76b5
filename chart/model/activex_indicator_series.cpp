/*
 * Builds a chart series from a plug-in: the sources make six input series, the indicator is
 * initialised on them, takes its parameters, is computed over the whole day range and is handed to
 * the series data. A failure at any step returns false before Keep is reached.
 */
#include "model/activex_indicator_series.h"

#include <array>
#include <memory>
#include <sstream>

namespace chart {

HRESULT SetPlugInParameters(ledra::ActiveXIndicator& indicator, const SeriesDefinition& d) {
    const double values[3] = {d.p1, d.p2, d.p3};
    const char* names[3] = {"Param1", "Param2", "Param3"};
    long count = std::min(indicator.num_params(), 3L);
    for (long k = 0; k < count; ++k) {
        HRESULT hr = k == 0   ? indicator.set_param1(values[0])
                     : k == 1 ? indicator.set_param2(values[1])
                              : indicator.set_param3(values[2]);
        if (FAILED(hr)) {
            indicator.show_ole_error(hr, names[k]);
            return hr;
        }
    }
    return 0;
}

bool BuildUserIndicator(SingleSeriesData& data, const SeriesDefinition& d, int step) {
    std::ostringstream title;
    std::array<ledra::RealSequence*, 6> made{};
    bool ok =
        data.context.sources->SixSeriesSource(made[0], made[1], made[2], made[3], made[4], made[5], d, title, step);
    // The bases die with the build; the result keeps its values.
    std::array<std::unique_ptr<ledra::RealSequence>, 6> bases;
    // Ownership is taken before ok is tested, so series made ahead of a failure are freed too.
    for (std::size_t k = 0; k < made.size(); ++k)
        bases[k].reset(made[k]);
    data.CopyDefinition(d);
    if (!ok) return false;
    // Declared after bases, so an early return destroys the indicator before the series it was
    // given.
    auto indicator = std::make_unique<ledra::ActiveXIndicator>();
    HRESULT hr = indicator->init(d.progId.c_str(), made[0], made[1], made[2], made[3], made[4], made[5]);
    if (SUCCEEDED(hr)) hr = SetPlugInParameters(*indicator, d);
    if (FAILED(hr)) return false;
    if (d.title.empty()) {
        std::string description;
        if (SUCCEEDED(indicator->get_description(description))) title << description;
        data.SetGeneratedTitle(title);
    }
    // The values must be computed here, while the six inputs still exist.
    if (indicator->set(0, ledra::Stock::Days) < 0) return false;
    data.Keep(indicator.release());
    return true;
}

} // namespace chart
