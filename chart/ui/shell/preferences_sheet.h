#pragma once
// The preferences sheet "設定" and its own pages: "基本機能" (the application's flags, the
// histogram term and the start-up files) and "新規チャート" (the step of new charts, also shown
// alone when a new chart asks for its step).
#include "shell/lumet_preferences.h"

#include <platform/settings_store.h>
#include <platform/ui/property_sheet.h>

#include <functional>
#include <optional>
#include <string>

class wxCheckBox;
class wxTextCtrl;
class wxButton;
class wxRadioButton;

namespace chart {

class PreferencesPage : public platform::ui::PropertyPage {
public:
    enum Control {
        AdjustExrights = 1107,
        ConfirmModification = 1108,
        UseBarchart = 1109,
        ReplaceName = 1110,
        ReplaceNameWithCode = 1111,
        NameOnPropertyPane = 1112,
        SummaryOnPrint = 1113,
        OpenLqg = 1115,
        BrowseLqg = 1116,
        PathLqg = 1117,
        OpenLqn = 1118,
        BrowseLqn = 1119,
        PathLqn = 1120,
        HistogramTerm = 1121,
        ConfirmFailedReplacement = 1176,
    };

    // target: the application's preferences, changed only on OK.
    PreferencesPage(LumetPreferences& target, const platform::Profile& profile);

    void CreateControls() override;
    void OnInitPage() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The open-file box of the two browse buttons: (default extension, filter, initial name) ->
    // the chosen path (UTF-8), nothing when cancelled. Tests replace it.
    std::function<std::optional<std::string>(const char* extension, const char* filter, const std::string& initial)>
        chooseFile;

private:
    void UpdateEnabling();
    void Browse(wxTextCtrl* path, const char* extension, const char* filter);
    wxCheckBox* Check(int id) const;

    LumetPreferences& target_;
    const platform::Profile& profile_;
    LumetPreferences values_;
    bool summaryOnPrint_, openLqg_, openLqn_;
    std::string pathLqg_, pathLqn_;
    wxTextCtrl* term_ = nullptr;
    wxTextCtrl* lqg_ = nullptr;
    wxTextCtrl* lqn_ = nullptr;
};

class ChartStepPage : public platform::ui::PropertyPage {
public:
    enum Control { Daily = 1029, Weekly = 1030, Monthly = 1031, Yearly = 1036, AskEachTime = 1124, NoAsk = 1038 };

    // Starts from "ChartStep" and "NoAskChartStep"; with write set, OK stores them back.
    ChartStepPage(const platform::Profile& profile, bool write = true);

    void CreateControls() override;
    void OnInitPage() override;
    void OnOK() override;

    int step() const { return step_; }
    bool no_ask() const { return noAsk_; }

private:
    const platform::Profile& profile_;
    bool write_;
    int step_;
    bool noAsk_;
    wxRadioButton* steps_[4] = {};
    wxRadioButton* ask_ = nullptr;
    wxRadioButton* noAskButton_ = nullptr;
};

// The sheet's page of another window: a panel made by `make` when the page is first built,
// committed by `commit` on OK.
class HostedPage : public platform::ui::PropertyPage {
public:
    HostedPage(std::string caption, std::function<wxWindow*(wxWindow* parent)> make,
               std::function<void(wxWindow* made)> commit);
    void CreateControls() override;
    void OnOK() override;

private:
    std::function<wxWindow*(wxWindow*)> make_;
    std::function<void(wxWindow*)> commit_;
    wxWindow* made_ = nullptr;
};

// "設定" with its four pages; `run` shows it (tests drive it). The pages commit on OK.
using PreferencesRunner = std::function<int(platform::ui::PropertySheet& sheet)>;
void ShowPreferencesSheet(wxWindow* parent, LumetPreferences& preferences, const platform::Profile& profile,
                          const PreferencesRunner& run);

} // namespace chart
