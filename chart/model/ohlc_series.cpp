/*
 * Loads the six price sequences of one instrument, keeps them in the shared sequence set and
 * answers range, query and value requests from them. Build must succeed first: it fills the
 * sequences array, and a null Open entry tells the destructor and the reading methods that there
 * is nothing to work on. The readers turn chart columns into sequence positions through the set.
 */
#include "model/ohlc_series.h"

#include <limits>
#include <sstream>

namespace chart {

OHLCSeriesData::OHLCSeriesData(ChartSeries& owner, const SeriesContext& c) : self(owner), context(c) {
    definition.Reset();
}

OHLCSeriesData::~OHLCSeriesData() {
    if (!sequences[Open]) return;
    // The six follow each other in the set from the first.
    auto it = first;
    // The iterator steps on before erase removes the entry it stood at.
    for (int k = 0; k < Count; ++k)
        context.set->erase(it++);
    // Deleted only after all six have left the set, so the set never lists a dead sequence.
    for (ledra::RealSequence* s : sequences)
        delete s;
}

bool OHLCSeriesData::Build(const SeriesDefinition& d, int chartStep) {
    std::ostringstream title;
    std::array<ledra::RealSequence*, Count> made{};
    bool ok = context.sources->SixSeriesSource(made[Open], made[High], made[Low], made[Close], made[Volume],
                                               made[OpenInterest], d, title, chartStep);
    // Definition, visibility and title are kept even when the sources fail, so a failed series
    // still has a name to show.
    definition = d;
    self.SetVisible(d.visible);
    if (definition.title.empty()) definition.title = title.str();
    if (!ok) return false;
    sequences = made;
    first = context.set->append(*sequences[Open]);
    for (int k = 1; k < Count; ++k)
        context.set->append(*sequences[k]);
    return true;
}

bool OHLCSeriesData::GetRange(double& min, double& max, int fromColumn, int toColumn) const {
    if (!sequences[Open]) return false;
    const ledra::SequenceSet& set = *context.set;
    if (fromColumn < 0 || fromColumn >= toColumn || toColumn > set.num_dates()) return false;
    int from = set.datepos(fromColumn);
    // toColumn is exclusive: columns 3 to 5 read from datepos(3) up to datepos(4) + 1, so datepos
    // is never asked for a column past the last.
    int to = set.datepos(toColumn - 1) + 1;
    float low = sequences[Low]->min(from, to);
    float high = sequences[High]->max(from, to);
    if (low == std::numeric_limits<float>::max() || high == std::numeric_limits<float>::lowest()) return false;
    min = low;
    max = high;
    return true;
}

int OHLCSeriesData::Query(int what, std::vector<ledra::RealSequence*>& out) const {
    if (what != 1 || !sequences[Open]) return 0;
    for (int k = Open; k <= Close; ++k)
        out.push_back(sequences[k]);
    return 4;
}

bool OHLCSeriesData::GetOHLCV(double& open, double& high, double& low, double& close, double& volume,
                              int column) const {
    const ledra::RealSequence* o = sequences[Open];
    if (!o) return false;
    const ledra::SequenceSet& set = *context.set;
    if (column < 0 || column >= set.num_dates()) return false;
    int pos = set.datepos(column);
    if (!o->is_inbound(pos) || !o->is_valid(pos)) return false;
    open = o->get(pos);
    high = sequences[High]->get(pos);
    low = sequences[Low]->get(pos);
    close = sequences[Close]->get(pos);
    volume = sequences[Volume]->get(pos);
    return true;
}

} // namespace chart
