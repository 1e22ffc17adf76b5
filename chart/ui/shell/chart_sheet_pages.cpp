/*
 * Supplies the chart document's sheets with this program's pages, all built on one profile. The
 * Chosen calls cast without a check, so they need a page that CreateStepPage made.
 */
#include "shell/chart_sheet_pages.h"

#include "shell/preferences_sheet.h"

namespace chart {

platform::ui::PropertyPage* LumetChartSheetPages::CreateStepPage() {
    return new ChartStepPage(profile_);
}

int LumetChartSheetPages::ChosenStep(platform::ui::PropertyPage& page) {
    return static_cast<ChartStepPage&>(page).step();
}

bool LumetChartSheetPages::ChosenNoAskAgain(platform::ui::PropertyPage& page) {
    return static_cast<ChartStepPage&>(page).no_ask();
}

std::unique_ptr<selection::NameSelectionPage> LumetChartSheetPages::CreateNamePage(int step) {
    return std::make_unique<selection::NameSelectionPage>(profile_, step);
}

} // namespace chart
