#include "model/migrate_indicator_index.h"

#include "model/indicator_catalog.h"

namespace chart {

namespace {

constexpr int MigratedVersion = 6;
constexpr int OldBarChart = 1;

// Each step tests the id as changed so far: where rows were inserted in the catalogue.
struct Insertion {
    int from;
    int added;
};
constexpr Insertion Insertions[] = {{2, 3}, {8, 3}, {25, 1}, {34, 1}, {40, 2}, {44, 2}};

// The ids the renumbering shifts: the size of the catalogue when the old formats gave way. It
// belongs to those formats, not to today's catalogue: rows added since must not change how an
// old file's id is read.
constexpr int OldFormatIdBound = 48;

} // namespace

bool MigrateIndicatorIndex(int& id, double& p1, double& p2, double& /*p3*/, int version, bool searchMode) {
    if (version >= MigratedVersion) return false;
    bool barChart = false;
    if (id == OldBarChart && !searchMode) {
        id = indicator::FourPrices;
        barChart = true;
    }
    // An id beyond that catalogue (a damaged file) names no row before or after: it stays as read.
    if (id < OldFormatIdBound)
        for (const Insertion& insertion : Insertions)
            if (id >= insertion.from) id += insertion.added;
    // Old files kept the close's and the volume's multiplier in p1; p1 is now the delay.
    if (id == indicator::Close || id == indicator::VolumeBars || id == indicator::VolumeLine) {
        p2 = id == indicator::Close ? p1 : 1.0;
        p1 = 0;
    }
    return barChart;
}

} // namespace chart
