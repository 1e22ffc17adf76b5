/*
 * Builds the wxWidgets windows for the settings, open and favourite choice dialogs and joins them
 * to their rule objects. The constructors lay out the controls under the ids the rules use, and
 * the rules reach them through windows_, so behaviour is decided there and not here. Controls must
 * exist before the rules touch them, which is why the finishing call stands last. Ask and Choose
 * run their window modally and answer an empty text unless it ended with OK.
 */
#include "stock_dialog_windows.h"

#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/valtext.h>

namespace morvid::stock {

using namespace stock_config_ids;
using platform::ui::to_wx;

namespace {

constexpr const char* TITLE = "Morvid  キザミ設定";
// One label for each entry of BandSteps, in the same order, because Build pairs them by index: the
// first goes with field 1103, the last with 1109. A band added there needs a label here, or the
// loop reads past the end.
constexpr const char* BAND_LABELS[] = {"～2,000円", "～3,000円", "～３万円", "～５万円", "～10万円", "～100万円", "100万円超～"};

} // namespace

StockConfigWindow::StockConfigWindow(wxWindow* parent, DialogServices services, StockProfile& profile)
    : StepSettingWindow(parent, TITLE, {OptimizeAll}) {
    // The rules need windows_ from the base class and must exist before Build, which passes them
    // to FinishWith.
    rules_ = std::make_unique<StockConfigDialog>(std::move(services), windows_, profile);
    Build();
}

StockConfigWindow::StockConfigWindow(wxWindow* parent, DialogServices services, StockProfile& profile,
                                     const std::string& code, const PKizami& setting)
    : StepSettingWindow(parent, TITLE, {OptimizeAll}) {
    rules_ = std::make_unique<StockConfigDialog>(std::move(services), windows_, profile, code, setting);
    Build();
}

void StockConfigWindow::Build() {
    common::selection::ControlBuilder make(this, windows_);
    // Each inner sizer belongs to the sizer it is added to, and body goes to FinishWith at the
    // end, so nothing is deleted here.
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    // The two lists lie at the same place: one is shown at a time.
    auto* codes = new wxBoxSizer(wxVERTICAL);
    auto* choice = new wxBoxSizer(wxHORIZONTAL);
    choice->Add(make.Radio(ShowFavourites, "お気に入り銘柄のみ(&V)", true), 0, wxRIGHT, 12);
    choice->Add(make.Radio(ShowAll, "全銘柄(&A)", false));
    codes->Add(choice, 0, wxBOTTOM, 4);
    // A sizer gives no room to a hidden window, so whichever list is shown fills the space of
    // both.
    for (int id : {AllCodes, FavouriteCodes}) {
        auto* list = make.List(id);
        list->SetMinSize(wxSize(220, 330));
        codes->Add(list, 1, wxEXPAND);
    }
    // Starts empty; the single-code form writes the code's label into it and shows it in place of
    // the lists.
    codes->Add(make.Label(CodeLabel, ""), 0, wxTOP, 4);
    columns->Add(codes, 0, wxEXPAND | wxRIGHT, 10);

    auto* steps = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("キザミ"));
    steps->Add(make.Radio(Fixed, "固定(&F)", true), 0, wxALL, 2);
    // Captions share the id 0, so they cannot be told apart by id; a text that the rules change
    // needs an id of its own.
    steps->Add(make.Label(0, "１分あたり円"), 0, wxLEFT | wxTOP, 20);
    // Two columns with gaps of 2 down and 12 across. The loop adds a label and then its field, so
    // each pass fills one row and seven bands give seven rows.
    auto* bands = new wxFlexGridSizer(2, 2, 12);
    for (std::size_t i = 0; i < BandSteps.size(); ++i) {
        bands->Add(make.Label(0, BAND_LABELS[i]), 0, wxALIGN_CENTER_VERTICAL);
        bands->Add(make.Edit(BandSteps[i]), 0, wxALIGN_CENTER_VERTICAL);
    }
    steps->Add(bands, 0, wxLEFT | wxBOTTOM, 20);
    steps->Add(make.Radio(Standard, "標準(&S)", false), 0, wxALL, 2);
    auto* variable = new wxBoxSizer(wxHORIZONTAL);
    variable->Add(make.Radio(Variable, "変動(&D)", false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    variable->Add(make.Edit(Divisor), 0, wxALIGN_CENTER_VERTICAL);
    variable->Add(make.Label(0, "分の１"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    steps->Add(variable, 0, wxALL, 2);
    auto* step_buttons = new wxBoxSizer(wxHORIZONTAL);
    step_buttons->Add(make.Button(Optimize, "変動キザミ最適化(&O)"), 0, wxRIGHT, 6);
    step_buttons->Add(make.Button(Default, "設定をデフォルトに戻す"));
    steps->Add(step_buttons, 0, wxALL, 2);
    columns->Add(steps, 1, wxEXPAND);
    body->Add(columns, 1, wxEXPAND | wxBOTTOM, 8);

    auto* batch = new wxBoxSizer(wxHORIZONTAL);
    batch->Add(make.Button(OptimizeAll, "バッチ処理ダイアログに移動"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    batch->Add(make.Label(OptimizeNote, "←全銘柄の最適キザミ計算・デフォルト設定を行います。"), 0,
               wxALIGN_CENTER_VERTICAL);
    body->Add(batch, 0, wxBOTTOM, 8);

    auto* extra = new wxBoxSizer(wxHORIZONTAL);
    extra->Add(make.Check(Save, "この値を保存する"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    // This caption and the next are read by the single-code form as the new texts of its OK and
    // same-window buttons; SetUpTemplate hides them.
    extra->Add(make.Label(OkCaption, "別ウィンドウで開く"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    extra->Add(make.Label(SameWindowCaption, "同じウィンドウに表示"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    extra->Add(make.Button(SameWindow, "保存せず変更"), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(extra, 0, wxEXPAND);

    // Works on the controls by id, so it has to follow the creation of all of them.
    StockConfigDialog::SetUpTemplate(windows_);
    FinishWith(body, *rules_);
}

StockOpenWindow::StockOpenWindow(wxWindow* parent, DialogServices services,
                                 std::shared_ptr<const StockCodeTables> codes, std::function<void()> close_splash)
    : CodeOpenWindow(parent, std::move(services), std::move(close_splash)) {
    // The rules list and check codes from this table, so it must be set before their OnInitDialog;
    // without it the list would be empty.
    rules_.code_table = std::move(codes);
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("銘柄コード(&C)"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* code = make.Edit(open_ids::CodeEdit, STOCK_CODE_EDIT_LENGTH);
    // Lets only letters and digits be typed. Lower case passes and is raised by the rules when
    // they read the field.
    code->SetValidator(wxTextValidator(wxFILTER_ALPHANUMERIC));
    row->Add(code, 0, wxRIGHT, 6);
    row->Add(make.Edit(open_ids::Name), 1);
    body->Add(row, 0, wxEXPAND | wxALL, 4);
    auto* list = make.List(open_ids::List);
    list->SetMinSize(wxSize(260, 240));
    body->Add(list, 1, wxEXPAND | wxALL, 4);
    FinishWith(body);
}

// The code is read only after OK, when the rules have found it in the table.
std::string StockOpenWindow::Ask() {
    return ShowModal() == wxID_OK ? rules_.code() : std::string();
}

StockFavouriteChoiceWindow::StockFavouriteChoiceWindow(wxWindow* parent, std::shared_ptr<const StockCodeTables> codes,
                                                       std::vector<std::string> favourites)
    : SelectionDialog(parent, "お気に入り銘柄から開く", favourite_ids::ChoiceDialog),
      rules_(windows_, std::move(codes), std::move(favourites)) {
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Label(0, "お気に入り銘柄(&F)："), 0, wxBOTTOM, 2);
    auto* list = make.List(favourite_ids::Choice);
    list->SetMinSize(wxSize(240, 200));
    body->Add(list, 1, wxEXPAND);
    common::instrument::WxDialogControls::Reactions reactions;
    // The choice has to be stored before the window ends, since Choose reads chosen_ once
    // ShowModal returns. The id is ignored, as there is only one list.
    reactions.double_click = [this](int) {
        chosen_ = rules_.OnOK();
        EndOk();
    };
    Finish(
        body, reactions,
        [this] {
            chosen_ = rules_.OnOK();
            // Accepts OK without a selection too; chosen_ is then empty and Choose answers as if
            // cancelled.
            return true;
        },
        true);
}

std::string StockFavouriteChoiceWindow::Choose() {
    // Fills the list on every call, before the window shows, and puts the selection back on the
    // first favourite.
    rules_.OnInitDialog();
    return SelectionDialog::ShowModal() == wxID_OK ? chosen_ : std::string();
}

} // namespace morvid::stock
