/*
 * Connects the chart document to the application through one environment object: preferences, a
 * series maker, sheet pages, a view classifier and a way to open the table. The adapters behind it
 * live in a single static object and reach the application only when one of their methods is
 * called, so wiring can run before the application exists. The environment is set first, then the
 * chart and table templates are registered as callbacks that answer for their own template id.
 */
#include "wiring/chart_templates.h"

#include "frame/chart_property_view.h"
#include "shell/chart_sheet_pages.h"
#include "shell/lumet_app.h"
#include "shell/lumet_doc_manager.h"
#include "wiring/chart_document_view.h"
#include "wiring/chart_table_template.h"

#include <model/price_sources.h>
#include <platform/ui/property_sheet.h>
#include <selection/name_selection_page.h>

namespace chart {

namespace {

// The application's preferences as the chart document and its series read them.
class AppPreferences : public ChartDocPreferences, public SeriesPreferences {
public:
    int PendingKind() const override { return app().GetPendingKind(); }
    ChartBuilder TakeChartBuilder() override { return app().TakeChartBuilder(); }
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
    // Looked up at each call and not stored, because AppPreferences is constructed during wiring,
    // when there may be no application yet. It also means that a changed preference is seen at the
    // next read.
    static LumetApp& app() { return LumetApp::get(); }
};

// The shell's sheet pages (its step page with the preferences' choices), made once the
// application and its profile exist.
class Pages : public document::ChartSheetPages {
public:
    platform::ui::PropertyPage* CreateStepPage() override { return shell().CreateStepPage(); }
    int ChosenStep(platform::ui::PropertyPage& page) override { return shell().ChosenStep(page); }
    bool ChosenNoAskAgain(platform::ui::PropertyPage& page) override { return shell().ChosenNoAskAgain(page); }
    std::unique_ptr<selection::NameSelectionPage> CreateNamePage(int step) override {
        return shell().CreateNamePage(step);
    }

private:
    static LumetChartSheetPages& shell() {
        // Made at the first call for a page, since it needs the application's profile; the same
        // object then serves every later call.
        static LumetChartSheetPages pages(LumetApp::get().profile());
        return pages;
    }
};

struct Wiring {
    AppPreferences preferences;
    // Members are initialised in the order declared, so preferences has to stay above sources,
    // which is built from it.
    PriceSources sources{preferences};
    Pages pages;
};

Wiring& wiring() {
    // Static because the environment keeps plain pointers to its preferences and pages, which must
    // stay valid after wire_chart_templates returns.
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
        // The classifiers are tried in turn and stop at the first match; the property tree's is
        // the last. A view that none of them recognises gets the link as it was
        // default-constructed.
        if (!ChartDocumentView::Classify(view, link) && !ClassifyChartTable(view, link))
            ChartPropertyView::Classify(view, link);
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
                // SetDocument has already entered the view in the document's list, so a view that
                // could not be created is taken out before the unique_ptr deletes it. On success,
                // release gives the view up to the caller.
                document.RemoveView(view.get());
                return nullptr;
            }
            return view.release();
        };
        return parts;
    });
    wire_chart_table_template();
}

} // namespace chart
