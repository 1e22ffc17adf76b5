/*
 * Shows the option pages in a property sheet, runs the font command, and summarises the
 * optimisation conditions in a dialog of its own. Callers hand in options, width and start_up by
 * reference and get back only whether OK was pressed. RunOptionsCommand and the summary dialog
 * both reach OptionSheet through a callback given to a rule function, which picks the caption and
 * the pages. Each page creates its controls, routes their events, loads in OnInitPage and stores
 * in OnOK; the two pages with rules also pass on their verdict in OnKillActive.
 */
#include "option_sheet.h"

#include "common/selection/control_builder.h"
#include "core/ui/controls/line_combo_box.h"
#include "rules/display_font_command.h"

#include <platform/ui/font_dialog.h>
#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

namespace morvid {

using common::instrument::WxDialogControls;
using common::selection::ControlBuilder;
using platform::ui::to_wx;

namespace {

// A page whose controls are registered with the control interface and routed to its rules.
class RulesPage : public platform::ui::PropertyPage {
public:
    using PropertyPage::PropertyPage;

protected:
    // Call this last in CreateControls, when body is complete: it puts body in the page's outer
    // sizer with an 8 pixel margin and binds the reactions for the controls made so far.
    void Route(wxSizer* body, WxDialogControls::Reactions reactions) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(body, 1, wxEXPAND | wxALL, 8);
        SetSizer(top);
        windows_.bind(this, std::move(reactions));
    }
    // Lives in the base class so that it is constructed before the rules_ member of a derived
    // page, whose constructor takes it.
    WxDialogControls windows_;
};

class DefaultPage : public RulesPage {
public:
    // No control exists yet at this point, so the rules may only be given windows_ here; work on
    // the controls has to wait for OnInitPage.
    DefaultPage(const DialogServices& services, int& width, int& start_up)
        : RulesPage("デフォルト設定"), rules_(services, windows_, width, start_up),
          stock_options_(services.stock_options) {}

    void CreateControls() override {
        using namespace default_page_ids;
        ControlBuilder make(this, windows_);
        auto* body = new wxBoxSizer(wxVERTICAL);
        auto* width = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("表示幅(&W)"));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* edit = make.Edit(Width);
        edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(make.Label(0, "日分"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        width->Add(row, 0, wxALL, 4);
        auto* presets = new wxBoxSizer(wxHORIZONTAL);
        presets->Add(make.Button(ThreeMonths, "&3ヶ月に設定"), 0, wxRIGHT, 4);
        // With stock options the six-month button is not created at all, so its id has no control
        // on this page.
        if (!stock_options_) presets->Add(make.Button(SixMonths, "&6ヶ月に設定"), 0, wxRIGHT, 4);
        presets->Add(make.Button(OneYear, "&1年に設定"));
        width->Add(presets, 0, wxALL, 4);
        body->Add(width, 0, wxEXPAND | wxBOTTOM, 8);
        auto* start = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("起動時オプション"));
        start->Add(make.Check(StartUp, "起動時に最お気に入り銘柄のチャートを開く(&O)"), 0, wxALL, 4);
        body->Add(start, 0, wxEXPAND);
        WxDialogControls::Reactions reactions;
        reactions.click = [this](int id) { rules_.OnClicked(id); };
        Route(body, reactions);
    }
    void OnInitPage() override { rules_.OnInitPage(); }
    bool OnKillActive() override { return rules_.OnKillActive(); }
    void OnOK() override { rules_.OnOK(); }

private:
    CConfigDefaultPage rules_;
    // Copied at construction because CreateControls runs later and the page keeps no services of
    // its own.
    bool stock_options_;
};

class OptimizePage : public RulesPage {
public:
    OptimizePage(const DialogServices& services, OptimizeOptions& options)
        : RulesPage("損益計算"), rules_(services, windows_, options), stock_options_(services.stock_options) {}

    void CreateControls() override {
        using namespace optimize_page_ids;
        ControlBuilder make(this, windows_);
        auto* body = new wxBoxSizer(wxVERTICAL);
        auto* steps = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("調査対象キザミ"));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(make.Label(0, "変動キザミ"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        // Each edit is followed by its label, so the row reads as one phrase: with 50, 100 and 10
        // entered it shows 50～100分の１ 10毎, fractions from 1/50 to 1/100 with the divisor going up
        // by 10.
        for (auto [id, label] : {std::pair{Lowest, "～"}, std::pair{Highest, "分の１"}, std::pair{Increment, "毎"}}) {
            auto* edit = make.Edit(id);
            edit->SetMinSize(wxSize(70, -1));
            row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
            row->Add(make.Label(0, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
        }
        steps->Add(row, 0, wxALL, 4);
        steps->Add(make.Label(0, "※現バージョンでは固定キザミ最適化はできません。"), 0, wxALL, 4);
        body->Add(steps, 0, wxEXPAND | wxBOTTOM, 8);
        auto* period = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("対象期間(&L)"));
        period->Add(make.Radio(ThreeYears, "直近３年分", true), 0, wxALL, 2);
        period->Add(make.Radio(AllData, "全データ（最大10年分）", false), 0, wxALL, 2);
        auto* last = new wxBoxSizer(wxHORIZONTAL);
        last->Add(make.Radio(LastYears, "直近", false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        last->Add(make.Edit(Years), 0, wxALIGN_CENTER_VERTICAL);
        last->Add(make.Label(0, "年分"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        period->Add(last, 0, wxALL, 2);
        body->Add(period, 0, wxEXPAND | wxBOTTOM, 8);
        // The tax methods belong to the stock edition.
        if (stock_options_) {
            auto* tax = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("課税方式(&C)"));
            tax->Add(make.Radio(TaxWithheld, "源泉分離課税", true), 0, wxALL, 2);
            tax->Add(make.Radio(TaxDeclared, "申告分離課税", false), 0, wxALL, 2);
            tax->Add(make.Radio(TaxNone, "課税なし(法人向)", false), 0, wxALL, 2);
            body->Add(tax, 0, wxEXPAND);
        }
        WxDialogControls::Reactions reactions;
        reactions.click = [this](int id) { rules_.OnClicked(id); };
        // Typing is passed on as well as clicks, so the rules can respond to an edit before the
        // page is left.
        reactions.text = [this](int id) { rules_.OnTextChange(id); };
        Route(body, reactions);
    }
    void OnInitPage() override { rules_.OnInitPage(); }
    bool OnKillActive() override { return rules_.OnKillActive(); }
    void OnOK() override { rules_.OnOK(); }

private:
    CKizamiOptimizePage rules_;
    bool stock_options_;
};

class LinePage : public RulesPage {
public:
    explicit LinePage(PAppProfile& profile) : RulesPage("チャートの表示・印刷設定"), profile_(profile) {}

    void CreateControls() override {
        using namespace line_page_ids;
        auto* body = new wxBoxSizer(wxVERTICAL);
        // Each group's rows: 陽線, 陰線, 未確認 (line settings 1, 2, 0 of the group).
        for (int group = 0; group < 2; ++group) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, this, to_wx(group ? "印刷用の線種" : "画面表示用の線種"));
            auto* grid = new wxFlexGridSizer(3, 4, 8);
            for (auto [offset, label] : {std::pair{1, "陽線"}, std::pair{2, "陰線"}, std::pair{0, "未確認"}}) {
                // Gives the setting's number from group and row: the print group (1) with offset 2
                // gives 5. The rows therefore run 1, 2, 0 for the screen and 4, 5, 3 for print,
                // and the same number is added to FirstPicker and FirstColour to form the window
                // ids.
                const int line = group * 3 + offset;
                grid->Add(new wxStaticText(this, wxID_ANY, to_wx(label)), 0, wxALIGN_CENTER_VERTICAL);
                pickers_[line] = new CLineComboBox(this, WxDialogControls::WindowId(FirstPicker + line), profile_);
                pickers_[line]->SetMinSize(wxSize(140, -1));
                grid->Add(pickers_[line], 0, wxALIGN_CENTER_VERTICAL);
                auto* colour = new wxButton(this, WxDialogControls::WindowId(FirstColour + line), to_wx("色変更..."));
                // line is captured by value, since the handler runs long after the loop variable
                // has gone.
                colour->Bind(wxEVT_BUTTON, [this, line](wxCommandEvent&) { pickers_[line]->PickColour(); });
                grid->Add(colour, 0, wxALIGN_CENTER_VERTICAL);
            }
            box->Add(grid, 0, wxALL, 4);
            auto* presets = new wxStaticBoxSizer(wxHORIZONTAL, this, to_wx("標準設定に戻す"));
            // The screen group has a single preset, so its second place is filled with id 0, which
            // the loop below skips.
            const std::pair<int, const char*> buttons[2][2] = {
                {{Standard, "標準設定"}, {0, nullptr}},
                {{ColourPrinter, "カラープリンタ用"}, {MonochromePrinter, "モノクロプリンタ用"}}};
            for (auto [id, text] : buttons[group]) {
                if (!id) continue;
                auto* button = new wxButton(this, WxDialogControls::WindowId(id), to_wx(text));
                // The init capture is needed because id is a structured binding, which a C++17
                // lambda cannot capture by its plain name.
                button->Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) {
                    for (auto [line, style] : LinePreset(id))
                        pickers_[line]->ShowStyle(static_cast<int>(style.style), style.colour);
                });
                presets->Add(button, 0, wxALL, 2);
            }
            box->Add(presets, 0, wxALL, 4);
            body->Add(box, 0, wxEXPAND | wxBOTTOM, 6);
        }
        // The reactions are empty because the buttons on this page were bound one by one above.
        Route(body, {});
    }
    void OnInitPage() override {
        // Runs after CreateControls, which fills all six places; the pointers are used here
        // without a null test.
        for (int line = 0; line < 6; ++line)
            pickers_[line]->Attach(line);
    }
    void OnOK() override {
        for (CLineComboBox* picker : pickers_)
            picker->Apply();
    }

private:
    PAppProfile& profile_;
    // The pickers are child windows of the page, so wx deletes them and this array only refers to
    // them. The index is the line number used by Attach and by the presets.
    CLineComboBox* pickers_[6] = {};
};

} // namespace

void RunFontCommand(ShellServices& services) {
    PAppProfile& profile = services.Profile();
    // Loading the stored font first makes the chooser start from the current one. choose_font then
    // changes description in place, and a cancel returns before anything is applied or redrawn.
    auto description = platform::ui::FontDescription::load(profile.profile());
    if (!platform::ui::choose_font(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, description)) return;
    ApplyDisplayFont(profile, description);
    // The chart labels take it as at start-up; every view draws again.
    if (services.Edition().profile_ready) services.Edition().profile_ready(profile);
    services.UpdateAllDocuments();
}

void RunOptionsCommand(ShellServices& shell, const DialogServices& services, int command) {
    // Without a profile there is nothing to edit, so no sheet opens and no document is updated.
    if (!services.profile) return;
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    EditOptions(*services.profile, command,
                [&services, main](int caption, int pages, OptimizeOptions& options, int& width, int& start_up) {
                    return OptionSheet(main, services, caption, pages, options, width, start_up);
                });
    // Runs whatever the sheet returned, also after a cancel: its result goes to EditOptions and is
    // not looked at here.
    shell.UpdateAllDocuments();
}

// pages is a bit mask whose bits are tested one by one, so any combination can be shown, with the
// tabs in the fixed order defaults, optimisation, lines. The referenced values must stay alive
// until the sheet has closed, as the pages are built on them.
bool OptionSheet(wxWindow* parent, const DialogServices& services, int caption, int pages, OptimizeOptions& options,
                 int& width, int& start_up) {
    platform::ui::PropertySheet sheet(parent, to_wx(services.String(caption)));
    if (pages & OPTION_PAGE_DEFAULTS) sheet.AddPage(new DefaultPage(services, width, start_up));
    if (pages & OPTION_PAGE_OPTIMIZE) sheet.AddPage(new OptimizePage(services, options));
    // The line page holds a reference to the profile, so it is left out when there is none, even
    // if its bit is set.
    if ((pages & OPTION_PAGE_LINES) && services.profile) sheet.AddPage(new LinePage(*services.profile));
    return sheet.ShowModal() == wxID_OK;
}

OptimizeInfoDialog::OptimizeInfoDialog(wxWindow* parent, DialogServices services, OptimizeOptions& options)
    : SelectionDialog(parent, "キザミ最適化", optimize_info_ids::Dialog), services_(std::move(services)),
      options_(options) {
    using namespace optimize_info_ids;
    ControlBuilder make(this, windows_);
    auto* body = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("以下の条件で最適キザミの算出を行います。"));
    body->Add(make.Label(0, "算出対象のキザミ："), 0, wxALL, 2);
    auto* steps = make.Edit(Steps, 0, wxTE_MULTILINE | wxTE_READONLY);
    steps->SetMinSize(wxSize(340, 60));
    body->Add(steps, 0, wxEXPAND | wxALL, 2);
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(make.Label(0, "対象期間："), 0, wxRIGHT, 4);
    period->Add(make.Label(Period, ""));
    body->Add(period, 0, wxALL, 2);
    auto* tax = new wxBoxSizer(wxHORIZONTAL);
    // This caption has id 0 and cannot be reached through windows_, so the pointer is kept to hide
    // it directly; the value label next to it is hidden by its id.
    auto* tax_label = make.Label(0, "課税方式：");
    tax->Add(tax_label, 0, wxRIGHT, 4);
    tax->Add(make.Label(Tax, ""));
    body->Add(tax, 0, wxALL, 2);
    if (!services_.stock_options) {
        tax_label->Hide();
        windows_.show(Tax, false);
    }
    body->Add(make.Button(Change, "変更(&C)..."), 0, wxALIGN_RIGHT | wxALL, 2);
    WxDialogControls::Reactions reactions;
    reactions.click = [this](int id) {
        // Lets through only the change button, and only with a profile, because
        // EditOptimizeOptions needs one to work on.
        if (id != optimize_info_ids::Change || !services_.profile) return;
        EditOptimizeOptions(*services_.profile, options_, true,
                            [this](int caption, int pages, OptimizeOptions& options, int& width, int& start_up) {
                                // The sheet's parent is this dialog and not the main window, so it
                                // opens on top of the dialog that asked for it.
                                return OptionSheet(this, services_, caption, pages, options, width, start_up);
                            });
        // The summary is rebuilt after every run of the sheet, so it cannot go on showing
        // conditions that were just changed.
        ShowTexts();
    };
    // No OK handler is given: the only edit is read-only, so there is nothing to collect or check
    // on closing.
    Finish(body, reactions, {}, true);
}

void OptimizeInfoDialog::ShowTexts() {
    using namespace optimize_info_ids;
    // The options go through the profile before they are summarised, so the texts describe
    // options_ as that call leaves them.
    if (services_.profile) services_.profile->ProfileKizamiOptimize(options_, false);
    const OptimizeSummary summary = SummariseOptimizeOptions(services_, options_);
    // The edit shows line ends as the text has them.
    // One pass: the carriage returns before a line feed go.
    std::string steps;
    // Drops every carriage return standing directly before a line feed: for a, CR, CR, LF, b the
    // two CRs are appended first, then popped when LF arrives, leaving a, LF, b. A CR followed by
    // anything else stays.
    for (char c : summary.steps) {
        if (c == '\n')
            while (!steps.empty() && steps.back() == '\r')
                steps.pop_back();
        steps += c;
    }
    windows_.set_text(Steps, steps);
    windows_.set_text(Period, summary.period);
    windows_.set_text(Tax, summary.tax);
    // The labels may have changed length, so they are laid out again to keep the new text from
    // being cut off.
    windows_.layout();
}

int OptimizeInfoDialog::ShowModal() {
    // The texts go in before Fit, because the labels are created empty and the window would
    // otherwise be sized without them.
    ShowTexts();
    Fit();
    return SelectionDialog::ShowModal();
}

} // namespace morvid
