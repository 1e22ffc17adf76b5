/*
 * Builds the six wxWidgets dialogs whose behaviour lives in the rules classes. Each constructor
 * creates its controls through a ControlBuilder working on the dialog's windows_, arranges them in
 * a vertical body, and hands body and rules to Complete as its last step. The rules address
 * controls by id alone, so an id they use needs a control here. The rules object belongs to the
 * caller and holds the answers once the dialog has closed.
 */
#include "selection_dialogs.h"

#include "common/selection/control_builder.h"

#include <platform/ui/phrase_label.h>
#include <platform/ui/wx_text.h>

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace cordtmgr {

using common::selection::ControlBuilder;

namespace {
// Places the windows from left to right at their natural size, with a gap of 6 pixels after each,
// the last included. The sizer belongs to whichever sizer it is added to. A braced list is
// evaluated in order, so the windows are also created from left to right, and wxWidgets takes the
// tab order from that.
wxBoxSizer* row_of(std::initializer_list<wxWindow*> windows) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : windows)
        row->Add(w, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
    return row;
}
} // namespace

NameSelectionDlg::NameSelectionDlg(wxWindow* parent, NameSelection& rules)
    : RulesDialog(parent, "銘柄選択", name_ids::Dialog) {
    using namespace name_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    // Labels with id 0 are never addressed by the rules; those that are greyed along with their
    // field get an id of their own, such as MonthLabel.
    body->Add(row_of({make.Label(0, "銘柄ｺｰﾄﾞ(&C):"), make.Edit(Code, 7), make.Combo(Names)}), 0, wxBOTTOM, 6);
    // The radios follow the order of NameSelection::Kind. The two continuous ones have no caption
    // because OnInitDialog hides them, yet they must exist, since the rules still address them.
    body->Add(row_of({make.Radio(Spot, "現物(&S)", true), make.Radio(Futures, "先物(&F)", false),
                      make.Radio(FrontContinuous, "", false), make.Radio(BackContinuous, "", false),
                      make.Radio(Call, "コール(&C)", false), make.Radio(Put, "プット(&P)", false)}),
              0, wxBOTTOM, 6);
    body->Add(row_of({make.Label(MonthLabel, "限月(&D):"), make.Combo(Month), make.Label(StrikeLabel, "行使価格(&K):"),
                      make.Combo(Strike)}));
    Complete(body, rules, true);
}

// Has no kind radios, because NameDateSelection lists futures only.
NameDateSelectionDlg::NameDateSelectionDlg(wxWindow* parent, NameDateSelection& rules)
    : RulesDialog(parent, "銘柄選択", name_date_ids::Dialog) {
    using namespace name_date_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    // Read once, here, so the caller has to set the label before building the dialog; an empty one
    // takes up no row.
    if (!rules.label.empty()) body->Add(make.Label(0, rules.label.c_str()), 0, wxBOTTOM, 6);
    body->Add(row_of({make.Label(0, "銘柄ｺｰﾄﾞ(&C):"), make.Edit(Code, 7), make.Combo(Names)}), 0, wxBOTTOM, 6);
    body->Add(row_of({make.Label(DateLabel, "日付(&D):"), make.Edit(Date)}));
    Complete(body, rules, true);
}

DateSelectionDlg::DateSelectionDlg(wxWindow* parent, DateSelection& rules) : RulesDialog(parent, "日付選択") {
    using namespace date_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    // The prompt ("既に yy/mm/dd までのデータがあります。…") breaks between its phrases.
    constexpr int promptWidth = 360;
    // Built without text: DateSelection::OnInitDialog fills it in through the Prompt id.
    auto* prompt =
        new platform::ui::PhraseLabel(this, common::instrument::WxDialogControls::WindowId(Prompt), {}, promptWidth);
    // ControlBuilder doesn't make this label, so it is entered in windows_ by hand for the rules
    // to find it.
    windows_.add(Prompt, prompt);
    // The label is still empty, so this keeps room for a prompt of more than one line.
    prompt->SetMinSize(wxSize(promptWidth, 40));
    body->Add(prompt, 0, wxEXPAND | wxBOTTOM, 8);
    body->Add(row_of({make.Label(0, "日付(&D):"), make.Edit(Date)}));
    Complete(body, rules, false);
}

TradingTermDlg::TradingTermDlg(wxWindow* parent, TradingTerm& rules)
    : RulesDialog(parent, "取引期間", term_ids::Dialog) {
    using namespace term_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(row_of({make.Label(0, "銘柄ｺｰﾄﾞ(&C):"), make.Edit(Code, 7), make.Combo(Names)}), 0, wxBOTTOM, 6);
    // The delivery has its own label id because TradingTerm greys label and edit together for
    // spot.
    body->Add(row_of({make.Radio(Spot, "現物(&S)", true), make.Radio(Futures, "先物(&F)", false),
                      make.Label(DeliveryLabel, "受渡日(&D):"), make.Edit(Delivery)}),
              0, wxBOTTOM, 6);
    // Both modes get the same edits; in code mode the rules disable them instead of the layout
    // leaving them out.
    body->Add(row_of({make.Label(0, "発会日(&I):"), make.Edit(First), make.Label(0, "納会日(&L):"), make.Edit(Last)}));
    Complete(body, rules, true);
}

StockInfoEditDialog::StockInfoEditDialog(wxWindow* parent, StockInfoEdit& rules)
    : RulesDialog(parent, "銘柄名変更", rename_ids::Dialog) {
    using namespace rename_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    // CodeLimit is also what StockInfoEdit cuts the preset code to, so the two stay in step.
    body->Add(row_of({make.Label(0, "銘柄ｺｰﾄﾞ(&C):"), make.Edit(Code, CodeLimit), make.Combo(Names)}), 0, wxBOTTOM, 6);
    // No limit is given here, unlike for the code: StockInfoEdit::OnText cuts the name, counting
    // CP932 bytes and not characters.
    auto* name = make.Edit(Name);
    // The -1 leaves the height at the control's default.
    name->SetMinSize(wxSize(240, -1));
    body->Add(row_of({make.Label(0, "銘柄名(&N):"), name}));
    Complete(body, rules, true);
}

CorDataPreferenceDialog::CorDataPreferenceDialog(wxWindow* parent, DownloadPreference& rules)
    : RulesDialog(parent, "データ管理の設定", preference_ids::Dialog) {
    using namespace preference_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Check(Stocks, "株式のデータを取得(&S)"));
    // The indent shows that this box belongs to the one above; DownloadPreference::OnClick enables
    // it only while Stocks is ticked.
    body->Add(make.Check(StocksWithOse, "旧大証、店頭株のデータも取得(&O)"), 0, wxLEFT, 20);
    body->Add(make.Check(Futures, "商品のデータを取得(&F)"));
    body->Add(make.Check(Nikkei, "日経平均先物、オプションのデータを取得(&N)"));
    body->Add(make.Check(Us, "米国主要株のデータを取得(&U)"));
    // The controls inside are children of the dialog, not of the box, so the box is created before
    // them, as wxWidgets asks for siblings that it surrounds.
    auto* proxy = new wxStaticBoxSizer(wxVERTICAL, this, platform::ui::to_wx("代理サーバの設定"));
    // Inside the box's border, the two edits one under the other in a column of their own.
    constexpr int inset = 8;
    proxy->Add(make.Check(UseProxy, "HTTP代理サーバを使用(&P)"), 0, wxLEFT | wxRIGHT | wxTOP, inset);
    // Two columns, 4 pixels between rows and 6 between columns. Cells fill row by row, so each
    // label must be added just before its edit.
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->Add(make.Label(ProxyHostLabel, "ホスト名(&H):"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(make.Edit(ProxyHost), 1, wxEXPAND);
    fields->Add(make.Label(ProxyServiceLabel, "サービス名(&V):"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(make.Edit(ProxyService), 1, wxEXPAND);
    // Columns count from 0, so this is the edits' column; it takes the spare width, and wxEXPAND
    // makes the edits fill it.
    fields->AddGrowableCol(1);
    proxy->Add(fields, 0, wxEXPAND | wxALL, inset);
    body->Add(proxy, 0, wxEXPAND | wxTOP | wxBOTTOM, 6);
    // Holds whole seconds as text; DownloadPreference::OnOK accepts 1 to 9999.
    body->Add(row_of({make.Label(0, "応答待ち時間(&T):"), make.Edit(Timeout), make.Label(0, "秒")}));
    body->Add(make.Check(AutoDisconnect, "終了時にダイヤルアップを切断(&D)"), 0, wxTOP, 6);
    Complete(body, rules, true);
}

} // namespace cordtmgr
