#pragma once
// The pages the chart document's sheets take in this program: the step page of the preferences
// sheet (it stores the choice as the preferences do) and the full instrument page.
#include "document/chart_sheets.h"

#include <platform/settings_store.h>

namespace chart {

class LumetChartSheetPages : public document::ChartSheetPages {
public:
    explicit LumetChartSheetPages(const platform::Profile& profile) : profile_(profile) {}
    platform::ui::PropertyPage* CreateStepPage() override;
    int ChosenStep(platform::ui::PropertyPage& page) override;
    bool ChosenNoAskAgain(platform::ui::PropertyPage& page) override;
    std::unique_ptr<selection::NameSelectionPage> CreateNamePage(int step) override;

private:
    const platform::Profile& profile_;
};

} // namespace chart
