#pragma once
// The instrument page's window: dialog 102's controls (the control ids are the window ids, the
// name-search button's id is mapped) bound to the page's rules. The owner keeps the page; the sheet
// shows and commits it.
#include "common/instrument/wx_dialog_controls.h"
#include "selection/name_selection_page.h"

#include <platform/ui/property_sheet.h>

namespace chart::selection {

class NameSelectionPageWindow : public platform::ui::PropertyPage {
public:
    // caption: the tab's text ("銘柄" when empty).
    explicit NameSelectionPageWindow(NameSelectionPage& page, std::string caption = {});
    ~NameSelectionPageWindow() override;

    void CreateControls() override;
    void OnInitPage() override;
    bool OnKillActive() override;
    void OnOK() override;

    NameSelectionPage& page() { return page_; }
    common::instrument::WxDialogControls& controls() { return controls_; }

private:
    NameSelectionPage& page_;
    common::instrument::WxDialogControls controls_;
};

} // namespace chart::selection
