#pragma once
// Dialog 143 "表示期間設定": the display period of a chart or sheet window.
#include "rules/zoom_rules.h"

#include "common/selection/selection_dialog.h"

namespace morvid {

class CZoomDialog : public common::selection::SelectionDialog, public ZoomRules {
public:
    CZoomDialog(wxWindow* parent, const TradingCalendar& calendar = DatabaseCalendar(), ZoomLayout layout = {});
    int ShowModal() override;
};

} // namespace morvid
