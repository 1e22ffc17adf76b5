/*
 * Implements the preferences sheet's pages, which load their state when constructed, show it in
 * OnInitPage and commit it in OnOK. The basic page edits a copy of the application's preferences
 * and replaces the original as a whole, while its print and start-up settings go straight to the
 * profile. The chart step page can also run without writing, leaving its caller to read the
 * result. A hosted page wraps a foreign window through two callbacks. ShowPreferencesSheet
 * assembles the pages, runs the sheet through the caller's function and deletes it.
 */
#include "shell/preferences_sheet.h"

#include "shell/indicator_plug_page.h"
#include "shell/start_up_files.h"

#include "ledgers/spread_property_page_window.h"
#include "model/series_definition.h"

#include <platform/message_box.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/group_caption.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>

namespace chart {

using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

// AskSpreadLegs in spread_chart.cpp reads this same key by its literal text, so a change here must
// be made there too.
constexpr const char* kChartStep = "ChartStep";
constexpr const char* kNoAskChartStep = "NoAskChartStep";

struct CheckItem {
    int id;
    const char* text;
};

// The order here is the order on the page. SummaryOnPrint has a box here but no entry in
// kFlagControls, because its value lives in the profile and not in LumetPreferences.
constexpr CheckItem kChecks[] = {
    {PreferencesPage::AdjustExrights, "権利落ち修正(&E)"},
    {PreferencesPage::UseBarchart, "四本値をローソク足でなくバーチャートで表示(&B)"},
    {PreferencesPage::ConfirmModification, "変更したチャートの保存確認(&M)"},
    {PreferencesPage::ConfirmFailedReplacement, "銘柄置換の失敗の通知(&T)"},
    {PreferencesPage::ReplaceName, "新規作成、銘柄置換時にタイトルに銘柄名を設定(&R)"},
    {PreferencesPage::ReplaceNameWithCode, "銘柄コードも追加(&A)"},
    {PreferencesPage::NameOnPropertyPane, "設定枠に銘柄名を表示(&P)"},
    {PreferencesPage::SummaryOnPrint, "印刷時に凡例を表示(&S)"},
};

struct FlagControl {
    int id;
    bool LumetPreferences::*member;
};

// Pairs each box with the preference it edits; OnInitPage and OnOK both walk this table, so
// loading and storing cannot drift apart. Every id here also needs an entry in kChecks, or Check
// would find no box to use.
constexpr FlagControl kFlagControls[] = {
    {PreferencesPage::AdjustExrights, &LumetPreferences::adjust_exrights},
    {PreferencesPage::UseBarchart, &LumetPreferences::use_barchart},
    {PreferencesPage::ConfirmModification, &LumetPreferences::confirm_modification},
    {PreferencesPage::ConfirmFailedReplacement, &LumetPreferences::confirm_failed_replacement},
    {PreferencesPage::ReplaceName, &LumetPreferences::replace_name},
    {PreferencesPage::ReplaceNameWithCode, &LumetPreferences::replace_name_with_code},
    {PreferencesPage::NameOnPropertyPane, &LumetPreferences::name_on_property_pane},
};

// Accepts a whole decimal int with spaces around it and an optional sign: " +12 " gives 12. Empty
// text, "12a", "1.5" and numbers too large for an int give nothing.
std::optional<int> parse_int(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ')
        view.remove_prefix(1);
    while (!view.empty() && view.back() == ' ')
        view.remove_suffix(1);
    // from_chars takes a minus sign but not a plus, so the plus is removed first.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The end check rejects trailing characters: for "12a" from_chars succeeds with 12 but stops
    // at the "a".
    if (view.empty() || error != std::errc() || end != view.data() + view.size()) return std::nullopt;
    return value;
}

} // namespace

// values_ is a copy of the target, so edits stay private to the page until OnOK. The three
// settings outside LumetPreferences count as on when the profile has no entry for them.
PreferencesPage::PreferencesPage(LumetPreferences& target, const platform::Profile& profile)
    : PropertyPage("基本機能"), target_(target), profile_(profile), values_(target),
      summaryOnPrint_(profile.get_int(kPreferencesSection, "SummaryOnPrint", 1) != 0),
      openLqg_(profile.get_int(kPreferencesSection, "OpenLqg", 1) != 0),
      openLqn_(profile.get_int(kPreferencesSection, "OpenLqn", 1) != 0),
      pathLqg_(profile_path(profile, kPreferencesSection, "PathLqg")),
      pathLqn_(profile_path(profile, kPreferencesSection, "PathLqn")) {
    chooseFile = [this](const char* extension, const char* filter, const std::string& initial) {
        wxFileDialog box(this, wxFileSelectorPromptStr, wxEmptyString, wxString::FromUTF8(initial), to_wx(filter),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        (void)extension;
        if (box.ShowModal() != wxID_OK) return std::optional<std::string>();
        return std::optional<std::string>(box.GetPath().utf8_string());
    };
}

// FindWindow searches nested children too, so the boxes inside the start-up group are found as
// well. The cast is unchecked: the id must belong to a check box, and CreateControls must have
// run.
wxCheckBox* PreferencesPage::Check(int id) const {
    return static_cast<wxCheckBox*>(FindWindow(wx_id(id)));
}

void PreferencesPage::CreateControls() {
    auto* body = new wxBoxSizer(wxVERTICAL);
    for (const CheckItem& item : kChecks) {
        auto* check = new wxCheckBox(this, wx_id(item.id), to_wx(item.text));
        // The code goes with the name: its box sits under the name's.
        body->AddSpacer(4);
        body->Add(check, 0, wxLEFT, item.id == ReplaceNameWithCode ? 24 : 4);
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    }
    auto* termRow = new wxBoxSizer(wxHORIZONTAL);
    termRow->Add(new wxStaticText(this, wxID_ANY, to_wx("価格帯別出来高の最長期間(&H)")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    term_ = new wxTextCtrl(this, wx_id(HistogramTerm));
    termRow->Add(term_, 0);
    body->Add(termRow, 0, wxALL, 4);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("起動時に開く"));
    // Builds one start-up line: check box, path field and browse button. edit refers to the member
    // that receives the new field, so that the other methods can reach it.
    auto row = [&](int check, const char* text, int path, int browse, const char* browseText, wxTextCtrl*& edit,
                   const char* extension, const char* filter) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* box = new wxCheckBox(group->GetStaticBox(), wx_id(check), to_wx(text));
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
        line->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        // Read-only, so the user can change the path only through the browse button.
        edit = new wxTextCtrl(group->GetStaticBox(), wx_id(path), wxEmptyString, wxDefaultPosition, wxSize(240, -1),
                              wxTE_READONLY);
        line->Add(edit, 1, wxRIGHT, 4);
        auto* button = new wxButton(group->GetStaticBox(), wx_id(browse), to_wx(browseText));
        // The click handler runs long after this lambda has returned, so it holds the field's
        // pointer by value.
        wxTextCtrl* target = edit;
        button->Bind(wxEVT_BUTTON,
                     [this, target, extension, filter](wxCommandEvent&) { Browse(target, extension, filter); });
        line->Add(button, 0);
        group->Add(line, 0, wxEXPAND | wxALL, 4);
    };
    row(OpenLqg, "チャート(&C)", PathLqg, BrowseLqg, "参照(&F)...", lqg_, ".lqg", "チャート (*.lqg)|*.lqg");
    row(OpenLqn, "銘柄群(&G)", PathLqn, BrowseLqn, "参照(&N)...", lqn_, ".lqn", "銘柄群 (*.lqn)|*.lqn");
    body->Add(group, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(body);
}

// Setting a check box from code sends no event, so the handlers bound in CreateControls do not run
// here and the enabling has to be brought up to date at the end.
void PreferencesPage::OnInitPage() {
    for (const FlagControl& flag : kFlagControls)
        Check(flag.id)->SetValue(values_.*flag.member);
    Check(SummaryOnPrint)->SetValue(summaryOnPrint_);
    Check(OpenLqg)->SetValue(openLqg_);
    Check(OpenLqn)->SetValue(openLqn_);
    term_->ChangeValue(std::to_string(values_.max_histogram_term));
    lqg_->ChangeValue(wxString::FromUTF8(pathLqg_));
    lqn_->ChangeValue(wxString::FromUTF8(pathLqn_));
    UpdateEnabling();
}

// Works from the boxes' present state alone, so any handler can call it after any change.
// Disabling a control keeps its contents: an unticked start-up file's path is still stored by
// OnOK.
void PreferencesPage::UpdateEnabling() {
    const bool lqg = Check(OpenLqg)->GetValue();
    const bool lqn = Check(OpenLqn)->GetValue();
    lqg_->Enable(lqg);
    FindWindow(wx_id(BrowseLqg))->Enable(lqg);
    lqn_->Enable(lqn);
    FindWindow(wx_id(BrowseLqn))->Enable(lqn);
    Check(ReplaceNameWithCode)->Enable(Check(ReplaceName)->GetValue());
}

// Only the field changes here; the profile gets the path in OnOK. A cancelled box leaves the field
// alone.
void PreferencesPage::Browse(wxTextCtrl* path, const char* extension, const char* filter) {
    if (auto chosen = chooseFile(extension, filter, path->GetValue().utf8_string()))
        path->ChangeValue(wxString::FromUTF8(*chosen));
}

// Refuses with false, after a warning, while the histogram term is not an integer. Before
// CreateControls there is no field, hence nothing to check.
bool PreferencesPage::OnKillActive() {
    if (!term_) return true;
    if (!parse_int(from_wx(term_->GetValue()))) {
        platform::message_box(platform::ui::framework_texts::NotAnInteger, {}, platform::MbButtons::Ok,
                              platform::MbIcon::Warning);
        term_->SetFocus();
        return false;
    }
    return true;
}

void PreferencesPage::OnOK() {
    for (const FlagControl& flag : kFlagControls)
        values_.*flag.member = Check(flag.id)->GetValue();
    // Text that does not parse keeps the earlier term.
    values_.max_histogram_term = parse_int(from_wx(term_->GetValue())).value_or(values_.max_histogram_term);
    // The application's preferences change in this single assignment, after all the controms have
    // been read into values_.
    target_ = values_;
    profile_.write_int(kPreferencesSection, "SummaryOnPrint", Check(SummaryOnPrint)->GetValue() ? 1 : 0);
    profile_.write_int(kPreferencesSection, "OpenLqg", Check(OpenLqg)->GetValue() ? 1 : 0);
    profile_.write_int(kPreferencesSection, "OpenLqn", Check(OpenLqn)->GetValue() ? 1 : 0);
    write_profile_path(profile_, kPreferencesSection, "PathLqg", lqg_->GetValue().utf8_string());
    write_profile_path(profile_, kPreferencesSection, "PathLqn", lqn_->GetValue().utf8_string());
}

// Without entries in the profile the page starts with daily charts and asking each time. With
// write off, OnOK updates only the members, and the caller reads them through step() and no_ask().
ChartStepPage::ChartStepPage(const platform::Profile& profile, bool write)
    : PropertyPage("新規チャート"), profile_(profile), write_(write),
      step_(profile.get_int(kPreferencesSection, kChartStep, DailyStep)),
      noAsk_(profile.get_int(kPreferencesSection, kNoAskChartStep, 0) != 0) {}

void ChartStepPage::CreateControls() {
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("新規チャートコマンドで作成するチャート"));
    const CheckItem steps[] = {{Daily, "日足(&D)"}, {Weekly, "週足(&W)"}, {Monthly, "月足(&M)"}, {Yearly, "年足(&N)"}};
    for (int i = 0; i < 4; ++i) {
        // wxRB_GROUP on the first button starts a group that the next three join, so exactly one
        // step can be chosen.
        steps_[i] = new wxRadioButton(group->GetStaticBox(), wx_id(steps[i].id), to_wx(steps[i].text),
                                      wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        group->Add(steps_[i], 0, wxALL, 4);
    }
    platform::ui::fit_group_caption(*group);
    body->Add(group, 0, wxEXPAND | wxALL, 4);
    // A second wxRB_GROUP keeps this pair independent of the steps: choosing how to ask does not
    // clear the chosen step.
    ask_ = new wxRadioButton(this, wx_id(AskEachTime), to_wx("新規作成時に毎回問い合わせ(&K)"), wxDefaultPosition,
                             wxDefaultSize, wxRB_GROUP);
    noAskButton_ = new wxRadioButton(this, wx_id(NoAsk), to_wx("問い合わせず毎回この種類を作成(&L)"));
    body->Add(ask_, 0, wxALL, 4);
    body->Add(noAskButton_, 0, wxALL, 4);
    SetSizerAndFit(body);
}

// From daily to monthly the step itself is the button's index, which holds only while those steps
// are numbered 0 to 2. A stored step below daily shows as daily.
void ChartStepPage::OnInitPage() {
    // Steps above monthly are all shown as yearly.
    // The buttons in the order of kSteps; a stored step beyond monthly shows as yearly.
    const int index = step_ < DailyStep ? 0 : step_ > MonthlyStep ? 3 : step_;
    steps_[index]->SetValue(true);
    (noAsk_ ? noAskButton_ : ask_)->SetValue(true);
}

void ChartStepPage::OnOK() {
    // Must keep the order in which CreateControls makes the buttons. A stored step beyond monthly,
    // shown as yearly, becomes YearlyStep here.
    constexpr int kSteps[] = {DailyStep, WeeklyStep, MonthlyStep, YearlyStep};
    for (int i = 0; i < 4; ++i)
        if (steps_[i]->GetValue()) step_ = kSteps[i];
    noAsk_ = noAskButton_->GetValue();
    if (!write_) return;
    profile_.write_int(kPreferencesSection, kNoAskChartStep, noAsk_ ? 1 : 0);
    profile_.write_int(kPreferencesSection, kChartStep, step_);
}

HostedPage::HostedPage(std::string caption, std::function<wxWindow*(wxWindow*)> make,
                       std::function<void(wxWindow*)> commit)
    : PropertyPage(std::move(caption)), make_(std::move(make)), commit_(std::move(commit)) {}

// The page is passed as parent, so the made window belongs to it and is destroyed with it.
void HostedPage::CreateControls() {
    made_ = make_(this);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(made_, 1, wxEXPAND);
    SetSizerAndFit(body);
}

void HostedPage::OnOK() {
    // A page whose controls were never built has nothing to commit.
    if (made_) commit_(made_);
}

void ShowPreferencesSheet(wxWindow* parent, LumetPreferences& preferences, const platform::Profile& profile,
                          const PreferencesRunner& run) {
    // The hosted page's window works on this local object, so it must outlive the sheet; the sheet
    // is therefore deleted before the function returns.
    SpreadPropertyPage spread(profile);
    auto* sheet = new platform::ui::PropertySheet(parent, to_wx("設定"));
    sheet->AddPage(new PreferencesPage(preferences, profile));
    sheet->AddPage(new ChartStepPage(profile));
    sheet->AddPage(new HostedPage(
        "サヤ場帳", [&spread](wxWindow* page) { return new SpreadPropertyPageWindow(page, spread); },
        [](wxWindow* made) { static_cast<SpreadPropertyPageWindow*>(made)->Commit(); }));
    sheet->AddPage(new IndicatorPlugPage(profile));
    // The result is not needed, since the pages store their own values on OK.
    run(*sheet);
    delete sheet;
}

} // namespace chart
