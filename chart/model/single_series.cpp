/*
 * Holds a series' one computed sequence and answers value, range and title queries from it. Keep
 * registers the sequence in the document's set and takes ownership; until then result is null and
 * the queries report nothing. Columns count the set's merged dates, and datepos turns them into
 * the positions the sequence uses.
 */
#include "model/single_series.h"

namespace chart {

SingleSeriesData::SingleSeriesData(ChartSeries& owner, const SeriesContext& c) : self(owner), context(c) {
    definition.Reset();
}

SingleSeriesData::~SingleSeriesData() {
    // Without a result, position was never set and must not be used. The set lets go of the
    // sequence before it is deleted.
    if (!result) return;
    context.set->erase(position);
    delete result;
}

void SingleSeriesData::CopyDefinition(const SeriesDefinition& d) {
    definition = d;
    self.SetVisible(d.visible);
}

void SingleSeriesData::SetGeneratedTitle(const std::ostringstream& title) {
    if (definition.title.empty()) definition.title = title.str();
}

void SingleSeriesData::Keep(ledra::RealSequence* computed) {
    // computed must not be null.
    ReleasePeriodInput(*computed);
    result = computed;
    position = context.set->append(*result);
}

bool SingleSeriesData::SelectOwnPens(SeriesPen& pen, SeriesBrush& brush, bool printing) const {
    return SelectDefinitionPens(definition, pen, brush, printing);
}

bool SingleSeriesData::ValueAt(double& value, int column) const {
    if (!result) return false;
    const ledra::SequenceSet& set = *context.set;
    if (column < 0 || column >= set.num_dates()) return false;
    int pos = set.datepos(column);
    // The merged dates can reach beyond this sequence, so the bounds test comes before is_valid
    // and get.
    if (!result->is_inbound(pos) || !result->is_valid(pos)) return false;
    value = result->get(pos);
    return true;
}

bool SingleSeriesData::GetRange(double& min, double& max, int fromColumn, int toColumn) const {
    if (!result) return false;
    const ledra::SequenceSet& set = *context.set;
    if (fromColumn < 0 || fromColumn >= toColumn || toColumn > set.num_dates()) return false;
    int first = set.datepos(fromColumn);
    // toColumn is exclusive: columns 10 to 20 end at the position of column 19, and range gets one
    // past that.
    int last = set.datepos(toColumn - 1);
    if (first >= result->end() || last < result->begin()) return false;
    float low = 0;
    float high = 0;
    if (!result->range(low, high, first, last + 1)) return false;
    min = low;
    max = high;
    return true;
}

int SingleSeriesData::Query(int what, std::vector<ledra::RealSequence*>& sequences) const {
    if (what != 1 || !result) return 0;
    sequences.push_back(result);
    return 1;
}

bool SingleSeriesData::IsPercentage() const {
    // The cast of a null result gives null, so an unbuilt series is no percentage.
    return dynamic_cast<const ledra::PercentageSequence*>(result) != nullptr;
}

} // namespace chart
