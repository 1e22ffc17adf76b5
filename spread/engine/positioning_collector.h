#pragma once
// The searcher the search iterates with: lists each pair's signals inside the range as rows of
// the search document.
#include "engine/vasko_searcher.h"

namespace corspr {

class PositioningSearcher;

class PositioningCollector : public VaskoSearcher {
public:
    PositioningCollector(int from, int to, PositioningSearcher& searcher)
        : VaskoSearcher(from, to), searcher_(searcher) {}

    int is_matching(const ledra::Stock& first, const ledra::Stock& second) override;
    int is_matching(const ledra::Stock& first) override;
    // Two blank rows, then one row per signal of [begin, end); -1 when the table is full or the
    // search was aborted.
    int show_positioning(const ledra::Positioning& p, const ledra::Stock& first, const ledra::Stock& second) override;

private:
    PositioningSearcher& searcher_;
};

} // namespace corspr
