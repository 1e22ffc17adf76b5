/*
 * Builds each dialog completely in its constructor: controls are created as children of the
 * dialog, stacked in sizers, and SetSizerAndFit at the end sizes the window to them. The
 * properties and version dialogs share one helper for their button row, whose help button calls
 * back into the inherited help with the dialog's own topic; the start-up question lays out its own
 * row. Nothing here saves a setting: answers stay in the controls until the accessors read them.
 */
#include "small_dialogs.h"

#include <algorithm>

#include "engine/launcher_ids.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace launcher {

using platform::ui::to_wx;
using namespace dialog_ids;

namespace {

// The dialog owns the buttons as their parent, while the returned row belongs to the sizer it is
// added to. An empty help function leaves the help button out. OK and Cancel need no handler,
// because wxDialog itself answers the standard ids.
wxSizer* buttons(wxDialog* dialog, bool cancel, const std::function<void()>& help) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(dialog, wxID_OK, "OK"), 0, wxALL, 4);
    if (cancel) row->Add(new wxButton(dialog, wxID_CANCEL, to_wx("キャンセル")), 0, wxALL, 4);
    if (help) {
        auto* b = new wxButton(dialog, platform::ui::wx_id(DialogHelpButton), to_wx("ヘルプ(&H)"));
        // The function is copied into the handler, since the reference parameter is bound to a
        // temporary that is gone once the row has been built.
        b->Bind(wxEVT_BUTTON, [help](wxCommandEvent&) { help(); });
        row->Add(b, 0, wxALL, 4);
    }
    return row;
}

} // namespace

CPropertyDialog::CPropertyDialog(wxWindow* parent, int start_mode)
    : CDialogWithHtmlHelp(parent, Properties, to_wx("CorMenuのプロパティ")) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("起動時のウィンドウ"));
    // One radio button per start mode, in their order.
    const char* labels[] = {"常に通常のウィンドウ(&N)", "常にタスクトレイアイコン(&T)", "直前の終了時と同じ状態(&L)"};
    // The mode is at once the index into labels and modes_ and the offset from FirstStartMode, so
    // a new mode needs a label at the same position and a free id.
    for (int mode = AlwaysWindow; mode < StartModes; ++mode) {
        // The group style on the first button alone starts one group that the later buttons join,
        // which makes them exclude each other.
        modes_[mode] = new wxRadioButton(this, FirstStartMode + mode, to_wx(labels[mode]), wxDefaultPosition,
                                         wxDefaultSize, mode == AlwaysWindow ? wxRB_GROUP : 0);
        group->Add(modes_[mode], 0, wxALL, 4);
    }
    // A mode out of range is ignored rather than used as an index, and no button is then set here.
    if (start_mode >= AlwaysWindow && start_mode < StartModes) modes_[start_mode]->SetValue(true);
    top->Add(group, 0, wxEXPAND | wxALL, 8);
    top->Add(buttons(this, true, [this] { help(platform::ui::HelpContext, PropertiesTopic); }), 0,
             wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
}

// Falls back to the normal window when no button is checked, so the result is a valid mode in
// every case.
int CPropertyDialog::start_mode() const {
    for (int mode = AlwaysWindow; mode < StartModes; ++mode)
        if (modes_[mode]->GetValue()) return mode;
    return AlwaysWindow;
}

CVersionDialog::CVersionDialog(wxWindow* parent, const std::vector<std::pair<std::string, std::string>>& rows,
                               const std::string& menu_version, const std::string& library_version)
    : CDialogWithHtmlHelp(parent, Version, to_wx("Corvane 相場アプリケーション バージョン情報")) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 16);
    // Ids count up from two bases: the third row gets FirstProgramTitle + 2 and
    // FirstProgramVersion + 2. More rows must not run into the ids that follow.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid->Add(new wxStaticText(this, FirstProgramTitle + static_cast<int>(i), to_wx(rows[i].first)));
        grid->Add(new wxStaticText(this, FirstProgramVersion + static_cast<int>(i), to_wx(rows[i].second)));
    }
    top->Add(grid, 0, wxALL, 8);
    // A box is at least as wide as its caption with its frame: narrower, the toolkit draws the
    // frame wider than the room it was given, out past the dialog's edge.
    auto holds_caption = [](wxStaticBoxSizer* box) {
        const int caption = box->GetStaticBox()->GetTextExtent(box->GetStaticBox()->GetLabel()).x;
        // With a best width of 120 and a caption of 150, the minimum becomes 182; the -1 leaves
        // the height to the sizer. It has to be set before the final fit, which reads it.
        box->SetMinSize(wxSize(std::max(box->GetStaticBox()->GetBestSize().x, caption + 32), -1));
    };
    auto* menu = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("相場アプリケーションメニュー"));
    holds_caption(menu);
    menu->Add(new wxStaticText(this, MenuVersion, to_wx(menu_version)), 0, wxALL, 4);
    top->Add(menu, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* library = new wxStaticBoxSizer(wxVERTICAL, this, "libLedra");
    holds_caption(library);
    library->Add(new wxStaticText(this, LibraryVersion, to_wx(library_version)), 0, wxALL, 4);
    top->Add(library, 0, wxEXPAND | wxALL, 8);
    top->Add(buttons(this, false, [this] { help(platform::ui::HelpContext, VersionTopic); }), 0, wxALIGN_RIGHT | wxALL,
             4);
    SetSizerAndFit(top);
}

AskStartupDialog::AskStartupDialog(wxWindow* parent) : wxDialog(parent, AskStartup, to_wx("自動起動解除の確認")) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Wrapped before the control is made, so the final fit measures the broken lines.
    auto* text = new wxStaticText(
        this, wxID_ANY,
        platform::ui::wrap_text(this,
                                to_wx("Windowsの開始時(ログオン時)にCorMenuが自動的に起動するよう指定されています。"
                                      "この自動起動を解除しますか。"),
                                380));
    top->Add(text, 0, wxALL, 8);
    remove_ = new wxCheckBox(this, RemoveStartupEntry, to_wx("自動起動を解除する(&C)"));
    dont_ask_ = new wxCheckBox(this, DontAskAgain, to_wx("自動起動を解除せず、次回以降問い合わせない(&D)"));
    top->Add(remove_, 0, wxLEFT | wxRIGHT, 8);
    top->Add(dont_ask_, 0, wxALL, 8);
    // Not made by buttons(), whose Cancel label is spelt in full-width kana, unlike this one.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    row->Add(new wxButton(this, wxID_CANCEL, to_wx("ｷｬﾝｾﾙ")), 0, wxALL, 4);
    top->Add(row, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
}

} // namespace launcher
