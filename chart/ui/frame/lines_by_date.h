#pragma once
// Keeps the user lines of a chart's panes on their dates while the chart's columns change meaning
// (a change of step): before, each line is stored as the chart file stores it, as dates and
// offsets against the old columns; after, it is read back against the new columns. A line whose
// date has no column any more is dropped, as when a file is read.
#include <model/pane_record.h>

#include <string>
#include <vector>

namespace chart {

class LinesByDate {
public:
    void Keep(const std::vector<PaneRecord*>& panes, const ColumnDates& dates);
    // The same panes, in the same order; names and scales stay as they are now.
    void Restore(const std::vector<PaneRecord*>& panes, const ColumnDates& dates);

private:
    std::vector<std::string> stored_;
};

} // namespace chart
