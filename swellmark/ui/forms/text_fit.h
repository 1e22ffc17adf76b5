#pragma once
// Boxes grown to what their text needs. The windows are designed in twips for a face narrower and
// shorter than the one installed: each box that is too small for its measured text grows, and
// every edge after it moves on by as much, so the controls keep their order, the columns and rows
// they share stay lined up, and the window grows round them.
#include <map>
#include <vector>

namespace swellmark::forms {

// A box along one axis: from its first to its last edge (pixels as designed) and the length its
// text needs (0: no text, the designed length is kept).
struct Extent {
    int from = 0;
    int to = 0;
    int need = 0;
};

// Where each edge moves to: the first edge stays; each later one keeps at least its designed
// distance from the edge before it and lies far enough after the first edge of every box ending
// on it for that box's need. Edges given in `edges` are mapped as well.
std::map<int, int> stretched_edges(const std::vector<Extent>& boxes, const std::vector<int>& edges = {});

} // namespace swellmark::forms
