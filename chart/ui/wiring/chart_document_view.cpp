#include "wiring/chart_document_view.h"

#include "frame/chart_frm.h"
#include "frame/chart_property_view.h"
#include "frame/indicator_table.h"
#include "frame/replace_stock_sheet.h"
#include "shell/lumet_app.h"
#include "shell/main_frame.h"
#include "view/chart_view_window.h"
#include "wiring/chart_table_template.h"

#include <platform/ui/doc_view.h>

namespace chart {

namespace {

std::vector<IndicatorPane*> panes_of(IndicatorView& view) {
    std::vector<IndicatorPane*> panes;
    for (ChartPane* pane = view.GetFirstPane(); pane; pane = pane->GetNext())
        if (auto* shown = dynamic_cast<IndicatorPane*>(pane)) panes.push_back(shown);
    return panes;
}

// Keeps a chart frame's services for as long as the frame lives.
struct KeptServices : wxClientData {
    explicit KeptServices(std::unique_ptr<ChartFrameServices> kept) : services(std::move(kept)) {}
    std::unique_ptr<ChartFrameServices> services;
};

} // namespace

// The document's services with what only the chart view has: its panes and their lines.
class ChartDocumentView::Services : public ChartDocumentServices {
public:
    Services(ChartDocumentView& owner, document::ChartDocument& document, wxWindow* parent)
        : ChartDocumentServices(document, parent), owner_(owner), document_(document) {}

    ChartView* GetChartView() override { return owner_.indicator_.get(); }
    ChartPane* NewPane() override { return new IndicatorPane; }
    void FollowTreeSelection() override {
        // The table view reads the tree itself: it hears of the change, then selects the column
        // of the chosen series.
        for (wxView* view : document_.GetViewsVector())
            if (view != &owner_ && !ChartFrm::FromView(view)) view->OnUpdate(&owner_, nullptr);
        if (IndicatorTable* table = FindChartTable(document_)) table->FollowTreeSelection();
    }
    void DeleteAllLines() override { owner_.indicator_->DeleteAllLines(); }
    void KeepLinesByDate() override {
        records_.clear();
        for (IndicatorPane* pane : panes_of(*owner_.indicator_))
            records_.push_back(pane->Record());
        owner_.keptLines_.Keep(pointers(), document_.doc().dates());
    }
    void RestoreLinesByDate() override {
        owner_.keptLines_.Restore(pointers(), document_.doc().dates());
        std::vector<IndicatorPane*> panes = panes_of(*owner_.indicator_);
        for (std::size_t i = 0; i < panes.size() && i < records_.size(); ++i)
            panes[i]->SetLines(records_[i].lines);
        records_.clear();
    }

private:
    std::vector<PaneRecord*> pointers() {
        std::vector<PaneRecord*> result;
        for (PaneRecord& record : records_)
            result.push_back(&record);
        return result;
    }

    ChartDocumentView& owner_;
    document::ChartDocument& document_;
    std::vector<PaneRecord> records_;
};

ChartDocumentView::ChartDocumentView() = default;

ChartDocumentView::~ChartDocumentView() {
    if (auto* window = dynamic_cast<platform::ui::ViewWindow*>(chartWindow_.get())) window->detach();
    // Closed by its frame, the tree goes with the chart, so that the document goes with its last
    // view; when the document deletes all its views, it deletes the tree itself.
    if (!GetDocChildFrame() && tree_) delete tree_.get();
    // Closed by its frame, which is destroyed after this view: the frame keeps its services.
    if (!GetDocChildFrame() && chartFrame_) chartFrame_->SetClientObject(new KeptServices(std::move(services_)));
    // A frame still showing this view (the document closes) goes while its services live.
    if (wxDocChildFrameAnyBase* child = GetDocChildFrame()) {
        child->SetView(nullptr);
        SetDocChildFrame(nullptr);
        child->GetWindow()->Destroy();
    }
}

ChartFrm* ChartDocumentView::frame() const {
    return dynamic_cast<ChartFrm*>(GetFrame());
}

bool ChartDocumentView::Classify(wxView& view, DocViewLink& link) {
    auto* chartView = dynamic_cast<ChartDocumentView*>(&view);
    if (!chartView || !chartView->indicator_) return false;
    link.kind = DocViewLink::ChartView;
    link.chart = chartView->indicator_.get();
    link.view = &view;
    return true;
}

bool ChartDocumentView::OnCreate(wxDocument* document, long flags) {
    auto* chart = dynamic_cast<document::ChartDocument*>(document);
    CMainFrame* main = LumetApp::get().main_frame();
    if (!chart || !main || !wxView::OnCreate(document, flags)) return false;
    columns_ = std::make_unique<ChartDocColumns>(chart->doc());
    indicator_ = std::make_unique<IndicatorView>(*columns_);
    services_ = std::make_unique<Services>(*this, *chart, main);
    // The table is looked up at each move: it comes and goes while the chart lives.
    indicator_->SetTableRowMover([chart](int row) {
        if (IndicatorTable* table = FindChartTable(*chart)) table->FollowCursor(row);
    });
    auto* chartFrame =
        new ChartFrm(document, this, main, document->GetUserReadableName(), *services_,
                     [this](wxWindow* parent, ChartTree& tree) -> ChartFrm::ChartPart {
                         auto* window = new ChartViewWindow(parent, *indicator_, &services_->Profile(), this, &tree);
                         return {window, indicator_.get()};
                     });
    if (!chartFrame->IsCreated()) {
        chartFrame->Destroy();
        return false;
    }
    if (auto* window = dynamic_cast<ChartViewWindow*>(chartFrame->GetChartWindow()))
        window->set_tree_activator([chartFrame] { chartFrame->ActivatePropertyView(); });
    chartFrame->set_document_menus(LumetApp::get().doc_manager(), ChartFrm::MakeDocumentMenus());
    SetFrame(chartFrame);
    chartFrame_ = chartFrame;
    tree_ = chartFrame->GetPropertyView();
    chartWindow_ = chartFrame->GetChartWindow();
    OnChangeFilename();
    // The document lists the chart view now that its panes have a home.
    document->OnChangedViewList();
    chartFrame->Show();
    return true;
}

void ChartDocumentView::OnUpdate(wxView* sender, wxObject* hint) {
    if (!indicator_ || !frame() || !frame()->IsCreated()) return;
    if (!indicator_->initialised()) {
        indicator_->initial_update();
        return;
    }
    auto* integer = dynamic_cast<platform::ui::IntegerHint*>(hint);
    indicator_->update(nullptr, integer ? integer->value() : 0);
    (void)sender;
}

void ChartDocumentView::OnChangeFilename() {
    wxView::OnChangeFilename();
    if (auto* window = dynamic_cast<platform::ui::ViewWindow*>(chartWindow_.get()); window && GetDocument())
        window->set_print_title(GetDocument()->GetUserReadableName());
}

void ChartDocumentView::UpdateAllViews(long hint) {
    // Every view, this one too: the chart asks for its own update (a new column width).
    if (wxDocument* document = GetDocument()) platform::ui::update_all_views(*document, nullptr, hint);
}

void ChartDocumentView::SetModifiedFlag() {
    if (wxDocument* document = GetDocument()) document->Modify(true);
}

} // namespace chart
