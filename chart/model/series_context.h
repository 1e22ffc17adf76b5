#pragma once
// What a series needs of its chart document and of the application to build: the document's
// SequenceSet (which merges the dates of all its series), the application's price sources and
// preferences, and the wait cursor. All of them outlive the series built on them: a series erases
// its sequences from the set when it is destroyed.
#include "model/price_sources.h"
#include "model/series_preferences.h"

#include <ledra/sequence_set.h>

namespace chart {

struct SeriesContext {
    ledra::SequenceSet* set = nullptr;
    PriceSources* sources = nullptr;
    const SeriesPreferences* preferences = nullptr;
    SeriesUi* ui = nullptr; // null: no wait cursor
};

} // namespace chart
