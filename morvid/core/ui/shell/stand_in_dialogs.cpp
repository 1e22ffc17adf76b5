/*
 * Every command here opens the same modal notice under its own title and, once that closes,
 * returns an empty key or the cancelled code, so callers go on as if the user had backed out.
 */
#include "stand_in_dialogs.h"

#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace morvid {

using platform::ui::to_wx;

namespace {

constexpr int CANCELLED = 2;

} // namespace

void StandInDialogs::Show(const char* title) {
    // The owner is asked for at each showing, so the dialog gets the parent that is current then,
    // or none when no owner function was given.
    wxDialog dialog(owner_ ? owner_() : nullptr, wxID_ANY, to_wx(title));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dialog, wxID_ANY, to_wx("この設定画面はまだありません。")), 0, wxALL, 16);
    top->Add(new wxButton(&dialog, wxID_CANCEL, to_wx("キャンセル")), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    dialog.SetSizerAndFit(top);
    dialog.ShowModal();
}

void StandInDialogs::EditFont() {
    Show("フォント");
}

void StandInDialogs::EditOptions(int) {
    Show("オプション設定");
}

void StandInDialogs::EditFavourites() {
    Show("お気に入り銘柄の設定");
}

void StandInDialogs::EditCodeProperties() {
    Show("銘柄のプロパティ");
}

OpenKey StandInDialogs::ChooseFavourite() {
    Show("お気に入り銘柄から開く");
    return {};
}

OpenKey StandInDialogs::AskOpenValue() {
    Show("開く");
    return {};
}

int StandInDialogs::BatchDialog() {
    Show("バッチ処理");
    return CANCELLED;
}

} // namespace morvid
