/*
 * Lays out the code settings dialog and connects its controls to a rules object that decides what
 * they do. A ConfigDialogWindow constructor makes the rules first, then Build creates the controls
 * and hands both to FinishWith, which routes selections, clicks and OK to the rules. ShowModal
 * lets the rules initialise the controls, fits the window and translates the toolkit's result into
 * the dialog's own ids. FinishWith has to run before ShowModal, because it sets the rules pointer
 * that ShowModal uses.
 */
#include "config_dialog_window.h"

#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

#include <algorithm>

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace morvid {

using namespace config_ids;
using platform::ui::to_wx;

namespace {

// A labelled edit with its unit: "label [edit] unit".
wxSizer* Field(common::selection::ControlBuilder& make, const char* label, int id, const char* unit) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // An empty label or unit adds no control, so a field can also follow a radio button that
    // already serves as its label.
    if (*label) row->Add(make.Label(0, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(make.Edit(id), 0, wxALIGN_CENTER_VERTICAL);
    if (*unit) row->Add(make.Label(0, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    return row;
}

DialogServices WithReadOnly(DialogServices services, common::instrument::WxDialogControls& windows) {
    // The callback holds a reference to the window table, which therefore has to outlive the
    // services. Here it is a member inherited from the base class, destroyed after the rules that
    // receive the services.
    services.set_read_only = [&windows](int id, bool read_only) {
        // An id with no window, or with one that is not a text control, casts to null and is
        // ignored.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(windows.window(id))) edit->SetEditable(!read_only);
    };
    return services;
}

// Ends a code settings dialog with a result of its own (32774, 1016), shown modal or not.
void EndConfigDialog(wxDialog& dialog, int result) {
    // EndModal is valid only while a modal loop runs. Otherwise the result is left in the return
    // code and the window is hidden, not destroyed.
    if (dialog.IsModal())
        dialog.EndModal(result);
    else {
        dialog.SetReturnCode(result);
        dialog.Hide();
    }
}

} // namespace

StepSettingWindow::StepSettingWindow(wxWindow* parent, const char* title, std::vector<int> ending_buttons)
    : SelectionDialog(parent, title, Dialog), ending_buttons_(std::move(ending_buttons)) {}

void StepSettingWindow::FinishWith(wxSizer* body, StepSettingRules& rules) {
    // Borrowed, not owned. The reactions read this pointer at the time of each event, so the rules
    // must live as long as the window can deliver events.
    rules_ = &rules;
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.selection = [this](int id) { rules_->OnSelectionChange(id); };
    reactions.click = [this](int id) {
        if (id == SameWindow) {
            // A result of 0 means the rules refused the values, and the dialog stays open; a
            // nonzero one becomes the dialog's result.
            if (const int result = rules_->OnOK(SameWindow)) EndConfigDialog(*this, result);
            return;
        }
        // Ends without storing: the caller puts the kept records back.
        if (std::find(ending_buttons_.begin(), ending_buttons_.end(), id) != ending_buttons_.end())
            return EndConfigDialog(*this, id);
        // Clicks that end nothing are left to the rules, which take the id to tell the buttons
        // apart.
        rules_->OnClicked(id);
    };
    Finish(
        body, reactions, [this] { return rules_->OnOK(Ok) != 0; }, true);
    // Comes after Finish, which makes the OK button. Registering it under Ok lets it be reached by
    // the dialog's own id as well as by the toolkit's.
    windows_.add(Ok, FindWindow(wxID_OK));
}

int StepSettingWindow::ShowModal() {
    // The order matters: the rules set up the controls first, then BeforeShow can use what they
    // prepared, and the layout and fit come last so that the size suits the final contents.
    rules_->OnInitDialog();
    BeforeShow();
    windows_.layout();
    Fit();
    const int result = SelectionDialog::ShowModal();
    // The toolkit's own OK id is not the one callers expect, so it is mapped to Ok.
    if (result == wxID_OK) return Ok;
    const bool ending = result == SameWindow ||
                        std::find(ending_buttons_.begin(), ending_buttons_.end(), result) != ending_buttons_.end();
    // The same-window id and the ending buttons pass through unchanged; any other result counts as
    // Cancel.
    return ending ? result : Cancel;
}

ConfigDialogWindow::ConfigDialogWindow(wxWindow* parent, DialogServices services)
    : StepSettingWindow(parent, "銘柄のプロパティ") {
    // This is the class's own owning pointer, distinct from the base's private one of the same
    // name, which FinishWith sets. The rules must exist before Build, which passes them on by
    // reference.
    rules_ = std::make_unique<CMorvidConfigDialog>(WithReadOnly(std::move(services), windows_), windows_);
    Build();
}

ConfigDialogWindow::ConfigDialogWindow(wxWindow* parent, DialogServices services, std::int32_t code,
                                       const PKizami& setting)
    : StepSettingWindow(parent, "銘柄のプロパティ") {
    // The same steps as in the all-codes form; the code and its setting passed to the rules make
    // the difference.
    rules_ =
        std::make_unique<CMorvidConfigDialog>(WithReadOnly(std::move(services), windows_), windows_, code, setting);
    Build();
}

void ConfigDialogWindow::Build() {
    // The builder gets this window as the parent and windows_ as the table, through which the
    // rules later reach the controls by id.
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxHORIZONTAL);

    auto* codes = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("銘柄指定(&L)："));
    auto* list = make.List(List);
    list->SetMinSize(wxSize(200, 330));
    codes->Add(list, 1, wxEXPAND | wxALL, 4);
    codes->Add(make.Label(CodeLabel, ""), 0, wxALL, 4);
    body->Add(codes, 0, wxEXPAND | wxRIGHT, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* steps = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("キザミ："));
    auto* fixed = new wxBoxSizer(wxHORIZONTAL);
    fixed->Add(make.Radio(Fixed, "固定(&F)", true), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    fixed->Add(Field(make, "１分", FixedStep, "円"), 0, wxALIGN_CENTER_VERTICAL);
    steps->Add(fixed, 0, wxALL, 2);
    steps->Add(make.Radio(Standard, "標準(&S)", false), 0, wxALL, 2);
    auto* variable = new wxBoxSizer(wxHORIZONTAL);
    variable->Add(make.Radio(Variable, "変動(&D)", false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // No label is passed, since the radio button beside it already names the field.
    variable->Add(Field(make, "", Divisor, "分の１"), 0, wxALIGN_CENTER_VERTICAL);
    steps->Add(variable, 0, wxALL, 2);
    auto* step_buttons = new wxBoxSizer(wxHORIZONTAL);
    step_buttons->Add(make.Button(Optimize, "キザミ最適化(&O)"), 0, wxRIGHT, 6);
    step_buttons->Add(make.Button(Default, "設定をデフォルトに戻す"));
    steps->Add(step_buttons, 0, wxALL, 2);
    right->Add(steps, 0, wxEXPAND | wxBOTTOM, 6);

    auto* trading = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("取引："));
    // Two columns with gaps of 4 down and 12 across, so the four fields fall into two rows in the
    // order they are added.
    auto* grid = new wxFlexGridSizer(2, 4, 12);
    grid->Add(Field(make, "呼値(&A)：", Tick, "円"));
    grid->Add(Field(make, "倍率(&T)：", Multiplier, "倍"));
    grid->Add(Field(make, "手数料(&C)：", Fee, "円"));
    grid->Add(Field(make, "値幅制限(&W)：", PriceLimit, "円"));
    trading->Add(grid, 0, wxALL, 2);
    right->Add(trading, 0, wxEXPAND | wxBOTTOM, 6);

    auto* months = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("限月の処理："));
    auto* interval = new wxBoxSizer(wxHORIZONTAL);
    interval->Add(make.Label(0, "発甫間隔(&G)："), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    interval->Add(make.Choice(Interval), 0, wxALIGN_CENTER_VERTICAL);
    interval->Add(make.Label(0, "ヶ月毎"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    months->Add(interval, 0, wxALL, 2);
    auto* overlap = new wxBoxSizer(wxHORIZONTAL);
    overlap->Add(make.Label(0, "新旧線併記期間(&N)："), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    overlap->Add(make.Choice(Overlap), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    overlap->Add(Field(make, "", OverlapDay, "日まで"), 0, wxALIGN_CENTER_VERTICAL);
    months->Add(overlap, 0, wxALL, 2);
    months->Add(make.Label(0, "※ 過去データ分は自動調整されます。"), 0, wxALL, 2);
    right->Add(months, 0, wxEXPAND | wxBOTTOM, 6);

    auto* modes = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("Morvidモード(&M)："));
    modes->Add(make.Radio(ModeStandard, "標準", true), 0, wxALL, 2);
    modes->Add(make.Radio(ModeMonths, "限月別", false), 0, wxALL, 2);
    modes->Add(make.Radio(ModeFar, "先限つなぎ足", false), 0, wxALL, 2);
    modes->Add(make.Radio(ModeNear, "期近つなぎ足", false), 0, wxALL, 2);
    right->Add(modes, 0, wxEXPAND | wxBOTTOM, 6);

    auto* extra = new wxBoxSizer(wxHORIZONTAL);
    extra->Add(make.Check(Save, "この設定を保存"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    extra->Add(make.Label(OkCaption, "別ウィンドウで開く"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    extra->Add(make.Button(SameWindow, "同じウィンドウに表示"), 0, wxALIGN_CENTER_VERTICAL);
    right->Add(extra, 0, wxEXPAND);
    body->Add(right, 1, wxEXPAND);

    // Runs once all the controls above exist, because it works on the window table. It is static
    // and needs nothing from the rules object.
    CMorvidConfigDialog::SetUpTemplate(windows_);
    // The base keeps a pointer to this object, so rules_ must not be replaced after this call.
    FinishWith(body, *rules_);
}

void ConfigDialogWindow::BeforeShow() {
    // An empty title from the rules keeps the caption given in the constructor.
    if (!rules_->title().empty()) SetTitle(to_wx(rules_->title()));
}

} // namespace morvid
