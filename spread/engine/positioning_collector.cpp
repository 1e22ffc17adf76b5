#include "engine/positioning_collector.h"

#include "engine/positioning_searcher.h"

#include <algorithm>
#include <cstdlib>

namespace corspr {

int PositioningCollector::is_matching(const ledra::Stock& first, const ledra::Stock& second) {
    return searcher_.IsAborted() ? 0 : VaskoSearcher::is_matching(first, second);
}

int PositioningCollector::is_matching(const ledra::Stock& first) {
    return searcher_.IsAborted() ? 0 : VaskoSearcher::is_matching(first);
}

int PositioningCollector::show_positioning(const ledra::Positioning& p, const ledra::Stock& first,
                                           const ledra::Stock& second) {
    if (searcher_.IsAborted()) return -1;
    const int a = std::max(p.begin(), begin());
    const int d = std::min(p.end(), end());
    bool listed = false;
    for (int i = a; i < d; ++i) {
        if (!p.is_valid(i) || p.get(i) == 0) continue;
        if (!listed) {
            if (searcher_.AddRow(SearchResultRow()) < 0 || searcher_.AddRow(SearchResultRow()) < 0) return -1;
            listed = true;
        }
        SearchResultRow row;
        row.code1 = first.code();
        row.date1 = first.delivery();
        row.code2 = second.code();
        row.date2 = second.delivery();
        const int v = p.get(i);
        row.ratio1 = row.ratio2 = std::abs(v);
        row.markedPosition = i;
        row.signal = v;
        if (searcher_.AddRow(row) < 0) return -1;
    }
    return 0;
}

} // namespace corspr
