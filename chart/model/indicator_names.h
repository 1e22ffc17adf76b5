#pragma once
// The lists that offer the catalogue: the chart's series dialog lists every row in id order; the
// search-condition dialog lists the rows a condition can use, some under texts of their own (the
// volume bars' row is the quoted close in a condition program, the volume line's row the volume).
// User indicators follow either list. A list position is mapped to its id here, never assumed.
#include "model/indicator_catalog.h"

#include <string>
#include <vector>

namespace chart {

// The chart's list texts, position = id.
std::vector<std::string> ChartListNames();

// The search list: how many rows it offers (user indicators follow from that position), the id
// at a position (-1 beyond the rows), the position of an id (-1 for a row it does not offer).
int SearchListSize();
int SearchListId(int position);
int SearchListPosition(int id);
bool IsSearchListed(int id);
// The search list's texts in position order.
std::vector<std::string> SearchListNames();

} // namespace chart
