/*
 * Places the edges in one ascending pass, each from edges already settled, so a box's growth
 * carries on to everything after it.
 */
#include "text_fit.h"

#include <algorithm>

namespace swellmark::forms {

std::map<int, int> stretched_edges(const std::vector<Extent>& boxes, const std::vector<int>& edges) {
    std::map<int, int> moved;
    for (const Extent& box : boxes) {
        moved[box.from] = box.from;
        moved[box.to] = box.to;
    }
    for (int edge : edges)
        moved[edge] = edge;
    std::multimap<int, const Extent*> ending;
    for (const Extent& box : boxes)
        ending.emplace(box.to, &box);
    auto previous = moved.end();
    for (auto it = moved.begin(); it != moved.end(); previous = it++) {
        if (previous == moved.end()) continue; // the first edge stays
        int at = previous->second + (it->first - previous->first);
        auto [first, last] = ending.equal_range(it->first);
        for (auto e = first; e != last; ++e) {
            const Extent& box = *e->second;
            // box.from is already final here, since it sorts lower; empty or reversed boxes are
            // skipped. Boxes 0-10 needing 15 and 10-20 needing 0 move 10 to 15 and 20 to 25.
            if (box.from < box.to) at = std::max(at, moved[box.from] + std::max(box.need, box.to - box.from));
        }
        it->second = at;
    }
    return moved;
}

} // namespace swellmark::forms
