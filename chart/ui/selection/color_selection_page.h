#pragma once
// Dialog 139 as a sheet's page: the screen and print pens with their samples. The owner sets the
// six values before adding the page and reads them after OK.
#include "common/instrument/wx_dialog_controls.h"
#include "selection/color_selection.h"

#include <platform/ui/property_sheet.h>

namespace chart::selection {

class ColorSelectionPage : public platform::ui::PropertyPage, public ColorSelection {
public:
    // caption: the tab's text ("色" when empty).
    explicit ColorSelectionPage(std::string caption = {});

    void CreateControls() override;
    void OnInitPage() override;
    bool OnKillActive() override { return ColorSelection::OnKillActive(); }

    common::instrument::WxDialogControls& controls() { return controls_; }

private:
    common::instrument::WxDialogControls controls_;
};

} // namespace chart::selection
