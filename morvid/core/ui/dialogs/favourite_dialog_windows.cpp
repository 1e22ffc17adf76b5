/*
 * Lays out two dialogs with wx sizers and leaves their decisions to rule objects, which reach the
 * controls through the base window's windows_. Both editor constructors make the rules first and
 * then share one layout in Build, whose reaction callbacks carry user events back to those rules.
 * The picker gets a code from its rules, parks it in chosen_ and hands it out once the modal loop
 * ends. Rules are initialised just before showing, by ShowModal in the editor and by Choose in the
 * picker.
 */
#include "favourite_dialog_windows.h"

#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace morvid {

using namespace favourite_ids;
using common::selection::ControlBuilder;
using platform::ui::to_wx;

FavoriteDialogWindow::FavoriteDialogWindow(wxWindow* parent, DialogServices services,
                                           std::vector<std::uint16_t>& favourites)
    : SelectionDialog(parent, "お気に入り銘柄設定", Dialog) {
    rules_ = std::make_unique<CFavoriteDialog>(std::move(services), windows_, favourites);
    Build("※お気に入り銘柄のうち最先頭の銘柄（*つき）が、起動時に表示されます。");
}

FavoriteDialogWindow::FavoriteDialogWindow(wxWindow* parent, const MakeRules& make_rules, const std::string& note)
    : SelectionDialog(parent, "お気に入り銘柄設定", Dialog) {
    // make_rules has to return an object: ShowModal and the callbacks set up in Build use rules_
    // without testing it for null.
    rules_ = make_rules(windows_);
    Build(note);
}

void FavoriteDialogWindow::Build(const std::string& note) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* chosen = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 on this label takes the spare width, which pushes the count and its unit to the
    // right edge of the list.
    heading->Add(make.Label(0, "お気に入り(&F)："), 1, wxALIGN_CENTER_VERTICAL);
    heading->Add(make.Label(Count, "0"), 0, wxALIGN_CENTER_VERTICAL);
    heading->Add(make.Label(0, "銘柄 "), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    chosen->Add(heading, 0, wxEXPAND | wxBOTTOM, 2);
    chosen->Add(make.List(Favourites), 1, wxEXPAND);
    auto* order = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("並べかえ"));
    order->Add(make.Button(Top, "先頭"), 0, wxALL, 2);
    order->Add(make.Button(Up, "上へ"), 0, wxALL, 2);
    order->Add(make.Button(Down, "下へ"), 0, wxALL, 2);
    order->Add(make.Button(Sort, "整列"), 0, wxALL, 2);
    chosen->Add(order, 0, wxEXPAND | wxTOP, 4);
    columns->Add(chosen, 1, wxEXPAND);

    auto* moves = new wxBoxSizer(wxVERTICAL);
    // Equal stretch above and below keeps the two move buttons at mid-height between the lists.
    moves->AddStretchSpacer();
    moves->Add(make.Button(Add, "←追加(&A)←"), 0, wxEXPAND | wxBOTTOM, 6);
    moves->Add(make.Button(Remove, "→削除(&D)→"), 0, wxEXPAND);
    moves->AddStretchSpacer();
    columns->Add(moves, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* others = new wxBoxSizer(wxVERTICAL);
    others->Add(make.Label(0, "その他の銘柄(&L)："), 0, wxBOTTOM, 2);
    others->Add(make.List(Others), 1, wxEXPAND);
    columns->Add(others, 1, wxEXPAND);
    body->Add(columns, 1, wxEXPAND);
    body->Add(make.Label(0, note.c_str()), 0, wxTOP, 8);

    common::instrument::WxDialogControls::Reactions reactions;
    reactions.click = [this](int id) { rules_->OnClicked(id); };
    reactions.double_click = [this](int id) { rules_->OnDoubleClick(id); };
    reactions.selection = [this](int id) { rules_->OnSelectionChange(id); };
    Finish(
        body, reactions,
        [this] {
            // The editor's rules have no say in closing: true is returned whatever OnOK did, while
            // the picker's handler returns false for code 0.
            rules_->OnOK();
            return true;
        },
        true);
}

int FavoriteDialogWindow::ShowModal() {
    rules_->OnInitDialog();
    return SelectionDialog::ShowModal();
}

FavoriteExecDialogWindow::FavoriteExecDialogWindow(wxWindow* parent, DialogServices services)
    : SelectionDialog(parent, "お気に入り銘柄から開く", ChoiceDialog), rules_(std::move(services), windows_) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Label(0, "お気に入り銘柄(&F)："), 0, wxBOTTOM, 2);
    body->Add(make.List(Choice), 1, wxEXPAND);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.double_click = [this](int) {
        // A double click ends the dialog without testing the code; if the rules gave 0, Choose
        // returns 0, the same as for a cancel.
        chosen_ = rules_.OnOK();
        EndOk();
    };
    Finish(
        body, reactions,
        [this] {
            chosen_ = rules_.OnOK();
            return chosen_ != 0;
        },
        true);
}

std::int32_t FavoriteExecDialogWindow::Choose() {
    rules_.OnInitDialog();
    return SelectionDialog::ShowModal() == wxID_OK ? chosen_ : 0;
}

} // namespace morvid
