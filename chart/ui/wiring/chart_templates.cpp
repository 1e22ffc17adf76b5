#include "wiring/chart_templates.h"

#include "frame/chart_property_view.h"
#include "shell/lumet_app.h"
#include "shell/lumet_doc_manager.h"
#include "wiring/chart_document_view.h"

#include <model/price_sources.h>
#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>
#include <selection/name_selection_page.h>

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

namespace chart {

namespace {

using platform::ui::to_wx;

// The application's preferences as the chart document and its series read them.
class AppPreferences : public ChartDocPreferences, public SeriesPreferences {
public:
    int PendingKind() const override { return app().GetPendingKind(); }
    int NoAskChartStep() const override { return app().profile().get_int(kPreferencesSection, "NoAskChartStep", 0); }
    int ChartStep() const override { return app().profile().get_int(kPreferencesSection, "ChartStep", 0); }
    bool ConfirmModification() const override { return app().GetConfirmModification(); }
    bool ReplaceName() const override { return app().GetReplaceName(); }
    bool ReplaceNameWithCode() const override { return app().GetReplaceNameWithCode(); }
    void SetUseBarchart(bool on) override { app().preferences().use_barchart = on; }
    bool AdjustExrights() const override { return app().GetAdjustExrights(); }
    bool NameOnPropertyPane() const override { return app().GetNameOnPropertyPane(); }
    bool UseBarchart() const override { return app().GetUseBarchart(); }
    int MaxHistogramTerm() const override { return app().GetMaxHistogramTerm(); }

private:
    static LumetApp& app() { return LumetApp::get(); }
};

// The new chart's step: daily, weekly, monthly or yearly, and whether to ask again.
class StepPage : public platform::ui::PropertyPage {
public:
    static constexpr int kSteps[] = {0, 1, 2, 6};

    StepPage() : PropertyPage("新規チャート") {}
    void CreateControls() override {
        wxArrayString names;
        for (const char* name : {"日足", "週足", "月足", "年足"})
            names.Add(to_wx(name));
        steps_ = new wxRadioBox(this, wxID_ANY, to_wx("時間枠"), wxDefaultPosition, wxDefaultSize, names, 1);
        noAsk_ = new wxCheckBox(this, wxID_ANY, to_wx("次回から確認しない"));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(steps_, 0, wxALL | wxEXPAND, 8);
        sizer->Add(noAsk_, 0, wxALL, 8);
        SetSizer(sizer);
    }
    void OnOK() override {
        step = kSteps[steps_->GetSelection() < 0 ? 0 : steps_->GetSelection()];
        noAskAgain = noAsk_->GetValue();
    }

    int step = 0;
    bool noAskAgain = false;

private:
    wxRadioBox* steps_ = nullptr;
    wxCheckBox* noAsk_ = nullptr;
};

class Pages : public document::ChartSheetPages {
public:
    Pages() { users_.assign({}); }
    platform::ui::PropertyPage* CreateStepPage() override { return new StepPage; }
    int ChosenStep(platform::ui::PropertyPage& page) override { return static_cast<StepPage&>(page).step; }
    bool ChosenNoAskAgain(platform::ui::PropertyPage& page) override { return static_cast<StepPage&>(page).noAskAgain; }
    std::unique_ptr<selection::NameSelectionPage> CreateNamePage(int step) override {
        return std::make_unique<selection::NameSelectionPage>(
            LumetApp::get().profile(), step, selection::PageVariant::Full, IndicatorComboBox::Loader{}, users_);
    }

private:
    UserIndicatorList users_;
};

struct Wiring {
    AppPreferences preferences;
    PriceSources sources{preferences};
    Pages pages;
};

Wiring& wiring() {
    static Wiring wired;
    return wired;
}

} // namespace

void wire_chart_templates() {
    Wiring& wired = wiring();
    document::ChartDocumentEnvironment environment;
    environment.preferences = &wired.preferences;
    environment.maker = FactorySeriesMaker(wired.sources, wired.preferences, nullptr);
    environment.pages = &wired.pages;
    environment.classify = [](wxView& view) {
        DocViewLink link;
        if (!ChartDocumentView::Classify(view, link)) ChartPropertyView::Classify(view, link);
        return link;
    };
    environment.createTableFrame = [](wxDocument& document) { LumetApp::get().CreateTableFrame(&document); };
    document::ChartDocument::SetEnvironment(std::move(environment));

    LumetDocManager::add_wiring([](TemplateId id, const ChildFrameMaker&) -> std::optional<TemplateParts> {
        if (id != TemplateId::Chart) return std::nullopt;
        TemplateParts parts;
        parts.document = wxCLASSINFO(document::ChartDocument);
        // The chart view makes its own chart frame.
        parts.own_view = [](wxDocument& document, long flags) -> wxView* {
            auto view = std::make_unique<ChartDocumentView>();
            view->SetDocument(&document);
            if (!view->OnCreate(&document, flags)) {
                document.RemoveView(view.get());
                return nullptr;
            }
            return view.release();
        };
        return parts;
    });
}

} // namespace chart
