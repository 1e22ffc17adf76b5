/*
 * Builds the display-period dialog from wxWidgets controls and leaves its decisions to ZoomRules.
 * The controls are registered in windows_, through which the rules read and change them, while
 * clicks, OK and focus on a date field come back as OnClick, OnOK and OnDateFocused. The owner
 * sets the period and start date between construction and ShowModal, which fills the controls
 * before the dialog runs.
 */
#include "zoom_dialog.h"

#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace morvid {

using namespace zoom_ids;

// SelectionDialog has to stay the first base: ZoomRules is constructed with its windows_.
CZoomDialog::CZoomDialog(wxWindow* parent, const TradingCalendar& calendar, ZoomLayout layout)
    : SelectionDialog(parent, "表示期間設定", Dialog),
      ZoomRules(windows_, calendar, common::selection::box_caption(), layout) {
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* fixed = new wxBoxSizer(wxHORIZONTAL);
    fixed->Add(make.Radio(ThreeMonths, "&3ヶ月", true), 0, wxRIGHT, 12);
    if (layout.six_months) fixed->Add(make.Radio(SixMonths, "&6ヶ月", false), 0, wxRIGHT, 12);
    fixed->Add(make.Radio(OneYear, "1年(&Y)", false));
    body->Add(fixed, 0, wxBOTTOM, 8);
    auto* custom = new wxBoxSizer(wxHORIZONTAL);
    custom->Add(make.Radio(Custom, layout.custom_label, false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    custom->Add(make.Edit(From, 8), 0, wxALIGN_CENTER_VERTICAL);
    custom->Add(make.Label(0, "～"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    custom->Add(make.Edit(layout.to, 8), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(custom);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.click = [this](int id) { OnClick(id); };
    Finish(body, reactions, [this] { return OnOK(); });
    for (int id : {From, layout.to})
        windows_.window(id)->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& event) {
            OnDateFocused(id);
            // Lets wxWidgets go on with its own focus handling; without it the field may not take
            // the focus properly.
            event.Skip();
        });
}

int CZoomDialog::ShowModal() {
    // The owner sets the period and the start date after construction.
    ZoomRules::OnInitDialog();
    // The focus is given once the dialog is on the screen (GTK keeps none given before).
    CallAfter([this] {
        if (windows_.checked(Custom)) windows_.focus(From);
    });
    return SelectionDialog::ShowModal();
}

} // namespace morvid
