#pragma once
// The renumbering of indicator ids stored by format versions before 6, used by chart files and by
// search-condition files.
namespace chart {

// Renumbers id and moves an old close or volume multiplier from p1 to p2. Nothing for version 6
// or later, nor for negative ids. Returns true when the id was the old four-price bar chart of a
// chart (not in searchMode): it becomes id 0 and the caller turns the "UseBarchart" preference on.
bool MigrateIndicatorIndex(int& id, double& p1, double& p2, double& p3, int version, bool searchMode);

} // namespace chart
