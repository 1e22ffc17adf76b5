/*
 * Builds the windows for opening a code, entering a date and picking a contract month, each over
 * its own rules object. The rules are constructed before the controls and initialised only when
 * the window is about to be shown, by which time the controls are there. The open window ends with
 * CodeOpenWindow::FinishWith, which adds the shared text, selection, double-click and focus
 * handling, while the other two call Finish directly. In all three, the OK handler returns the
 * answer of the rules' OnOK.
 */
#include "open_dialog_window.h"

#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace morvid {

using common::selection::ControlBuilder;
using platform::ui::to_wx;

OpenDialogWindow::OpenDialogWindow(wxWindow* parent, DialogServices services, std::function<void()> close_splash)
    : CodeOpenWindow(parent, std::move(services), std::move(close_splash)) {
    using namespace open_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* code = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("銘柄コード(&C)"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* code_text = make.Edit(CodeEdit, CodeLength);
    // Filters typed characters down to digits; the name edit beside it has no such filter, since
    // it takes text.
    code_text->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    row->Add(code_text, 0, wxRIGHT, 6);
    row->Add(make.Edit(Name), 1);
    code->Add(row, 0, wxEXPAND | wxALL, 4);
    code->Add(make.List(List), 1, wxEXPAND | wxALL, 4);
    body->Add(code, 1, wxEXPAND | wxBOTTOM, 6);
    auto* modes = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("Morvidモード(&M)："));
    modes->Add(make.Radio(ModeStandard, "標準(&S)", true), 0, wxALL, 2);
    modes->Add(make.Radio(ModeMonths, "限月別(&P)", false), 0, wxALL, 2);
    modes->Add(make.Radio(ModeFar, "先限つなぎ足(&F)", false), 0, wxALL, 2);
    modes->Add(make.Radio(ModeNear, "期近つなぎ足(&L)", false), 0, wxALL, 2);
    body->Add(modes, 0, wxEXPAND | wxBOTTOM, 6);
    auto* month = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("限月(&G)："));
    month->Add(make.Combo(Month), 1, wxALL, 4);
    body->Add(month, 0, wxEXPAND);
    // These two modes are created and then hidden and disabled, so their ids still lead to real
    // controls when the rules address them.
    for (int id : {ModeFar, ModeNear}) {
        windows_.show(id, false);
        windows_.enable(id, false);
    }
    common::instrument::WxDialogControls::Reactions reactions;
    // Set only the click reaction here: FinishWith assigns text, selection and double_click itself
    // and would overwrite them.
    reactions.click = [this](int id) { rules_.OnClicked(id); };
    FinishWith(body, reactions);
}

DaylyDialogWindow::DaylyDialogWindow(wxWindow* parent, DialogServices services, ledra::Date date,
                                     const std::string& title, std::function<void()> close_splash)
    : SelectionDialog(parent, title.empty() ? "場帳－全銘柄日足" : title.c_str(), daily_ids::Dialog),
      rules_(std::move(services), windows_, date) {
    using namespace daily_ids;
    // The rules get the title as passed, even when empty; only the window caption falls back to
    // the default text.
    rules_.title = title;
    rules_.close_splash = std::move(close_splash);
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(make.Label(0, "日付(&D)："), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    for (auto [id, unit] : {std::pair{Year, "年"}, std::pair{Month, "月"}, std::pair{Day, "日"}}) {
        auto* edit = make.Edit(id, 0, wxTE_RIGHT);
        // The year gets 64 pixels and the month and day 44 each; -1 leaves the height at its
        // default.
        edit->SetMinSize(wxSize(id == Year ? 64 : 44, -1));
        body->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        body->Add(make.Label(0, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    }
    Finish(
        body, {}, [this] { return rules_.OnOK(); }, true);
}

int DaylyDialogWindow::ShowModal() {
    rules_.OnInitDialog();
    return SelectionDialog::ShowModal();
}

DeliveryDialogWindow::DeliveryDialogWindow(wxWindow* parent, DialogServices services,
                                           std::function<void()> close_splash)
    : SelectionDialog(parent, "限月の指定", delivery_ids::Dialog), rules_(std::move(services), windows_) {
    using namespace delivery_ids;
    rules_.close_splash = std::move(close_splash);
    ControlBuilder make(this, windows_);
    auto* body = new wxFlexGridSizer(2, 6, 6);
    body->Add(make.Label(0, "銘柄："), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(make.Label(CodeLabel, ""), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(make.Label(0, "限月(&G)："), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(make.Combo(Month), 0, wxALIGN_CENTER_VERTICAL);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.double_click = [this](int id) {
        // A double click closes the window only if the rules accept it, so one on another control
        // can be turned down.
        if (rules_.OnDoubleClick(id)) EndOk();
    };
    Finish(
        body, reactions, [this] { return rules_.OnOK(); }, true);
}

ledra::Date DeliveryDialogWindow::AskMonth(std::int32_t code, ledra::Date preset) {
    // The code and preset go in before OnInitDialog, so that initialisation can use them.
    rules_.Prepare(code, preset);
    rules_.OnInitDialog();
    // The code label was created empty, so the layout and window size are worked out again once
    // initialisation has had its chance to fill the controls.
    windows_.layout();
    Fit();
    return SelectionDialog::ShowModal() == wxID_OK ? rules_.month() : ledra::Date();
}

} // namespace morvid
