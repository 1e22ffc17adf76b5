/*
 * Lays out the dialog that narrows the ledger by period, remark and open deals, while rules_ makes
 * the decisions. The constructor registers the controls by id in windows_, through which rules_
 * reaches them, so OnInitDialog has to come last. OK runs rules_.OnOK(), and the caller reads the
 * outcome from values().
 */
#include "ui/filter_dlg.h"

#include "ui/date_edit.h"
#include "ui/remark_ime.h"

#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace tallybook {

using namespace filter_ids;
using common::instrument::WxDialogControls;

CFilter::CFilter(wxWindow* parent, const platform::Profile& profile)
    : SelectionDialog(parent, "データの抽出", Dialog), rules_(windows_, profile) {
    common::selection::ControlBuilder make(this, windows_);
    const auto centre = wxALIGN_CENTER_VERTICAL;
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(make.Label(PeriodLabel, "期間(&D):"), 0, centre | wxRIGHT, 6);
    for (int id : {From, To}) {
        auto* date = new CDateEdit(this, WxDialogControls::WindowId(id));
        // The builder has no part in making the date edits, so they must be registered here or
        // rules_ could not find them.
        windows_.add(id, date);
        period->Add(date, 0, centre);
        if (id == From) period->Add(make.Label(0, "～"), 0, centre | wxLEFT | wxRIGHT, 6);
    }
    body->Add(period, 0, wxBOTTOM, 8);
    auto* remark = new wxBoxSizer(wxHORIZONTAL);
    remark->Add(make.Label(RemarkLabel, "備考(&R):"), 0, centre | wxRIGHT, 6);
    wxTextCtrl* remarkEdit = make.Edit(Remark);
    remark->Add(remarkEdit, 1, centre);
    body->Add(remark, 0, wxEXPAND | wxBOTTOM, 8);
    FollowRemarkImeRule(remarkEdit);
    body->Add(make.Check(OnlyOpen, "手仕舞いしていない取引のみ表示"));
    Finish(body, {}, [this] { return rules_.OnOK(); }, true);
    rules_.OnInitDialog();
}

} // namespace tallybook
