#pragma once
// The chart document on the toolkit's document/view framework: a wxDocument that forwards the
// framework's operations to the toolkit-free ChartDoc and serves as its host (title, modified
// flag, the save question, the sheets, the table frame). The charting shell installs the
// environment once, before its chart templates create documents.
#include "document/chart_sheets.h"
#include "model/chart_doc.h"

#include <platform/ui/doc_view.h>

#include <wx/docview.h>

#include <functional>
#include <memory>
#include <optional>

namespace chart::document {

struct ChartDocumentEnvironment {
    ChartDocPreferences* preferences = nullptr;
    SeriesMaker maker;
    ChartSheetPages* pages = nullptr;
    // The kind of each view of a chart document (chart, table, property tree).
    std::function<DocViewLink(wxView& view)> classify;
    // Opens a table frame on the document.
    std::function<void(wxDocument& document)> createTableFrame;
    // How the sheets run (tests drive them).
    SheetRunner run = RunModal;
};

class ChartDocument : public platform::ui::Document, private ChartDocHost {
public:
    ChartDocument();
    ~ChartDocument() override;

    static void SetEnvironment(ChartDocumentEnvironment environment);
    static ChartDocumentEnvironment& Environment();

    ChartDoc& doc() { return *doc_; }

    bool OnNewDocument() override;
    bool OnSaveModified() override;
    void OnChangedViewList() override;
    // ChartDoc::ViewTableCommand.
    void OnViewTable() { doc_->OnViewTable(); }

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    void SetTitle(const std::string& title) override;
    void SetModifiedFlag(bool modified) override { Modify(modified); }
    bool AskSaveModified() override { return platform::ui::Document::OnSaveModified(); }
    bool AskChartStep(int& step, bool& noAskAgain) override;
    bool ShowSeriesSheet(SeriesSheetChoice& choice, int step) override;
    void EndSeriesSheet() override { seriesSheet_.reset(); }
    void ActivateTableFrame(void* tableView) override;
    void CreateTableFrame() override;
    void DestroyTableFrame(void* tableView) override;
    void OnCommand(wxCommandEvent& event);

    std::unique_ptr<ChartDoc> doc_;
    std::unique_ptr<SeriesSheet> seriesSheet_;

    wxDECLARE_DYNAMIC_CLASS(ChartDocument);
};

} // namespace chart::document
