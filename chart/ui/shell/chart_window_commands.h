#pragma once
// The command ids of a chart window: its frame's commands and its property tree's. The frame and
// the tree handle them; the chart's context menu and the main toolbar show some of them. No
// toolkit types, so the headless engines include it as well.

namespace chart {

// Command ids of the chart frame.
enum ChartFrameCommand : int {
    IdWidthLargest = 32777,
    IdWidthLarge = 32778,
    IdWidthMedium = 32779,
    IdWidthSmall = 32780,
    IdWidthSmallest = 32782,
    IdStepDaily = 32814,
    IdStepWeekly = 32815,
    IdStepMonthly = 32813,
    IdStepYearly = 32839,
    IdReplaceStock = 57641,
    IdNextStock = 32821,
    IdPreviousStock = 32822,
};

// Command ids of the property tree (edit menu and popup).
enum PropertyTreeCommand : int {
    IdSettings = 32784,
    IdHide = 32783,
    IdAdd = 32773,
    IdInsert = 32774,
    IdDelete = 32772,
    IdRename = 32808,
    IdUp = 32789,
    IdDown = 32790,
};

} // namespace chart
