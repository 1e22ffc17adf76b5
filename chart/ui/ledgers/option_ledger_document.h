#pragma once
// The option ledger on the toolkit's document/view framework: a wxDocument forwarding to the
// toolkit-free OptionDoc and serving as its host (title, modified flag, boxes, dialogs, views).
#include "search/option_doc.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view.h>

#include <wx/docview.h>

#include <functional>
#include <memory>

namespace chart {

class OptionLedgerDocument : public platform::ui::Document, private OptionDocHost {
public:
    OptionLedgerDocument();
    ~OptionLedgerDocument() override;

    OptionDoc& doc() { return *doc_; }
    // The template's view: the ledger table.
    static std::unique_ptr<platform::ui::View> MakeTable(wxDocument& document);
    // A frame factory for the template: the table's window fills the child frame and gets the
    // ledger's context menu.
    static platform::ui::FrameFactory Frame(std::function<wxWindow*(wxDocument&, wxView&)> childFrame);

    bool OnNewDocument() override;
    bool OnCloseDocument() override;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    void SetTitle(const std::string& title) override;
    void SetModifiedFlag(bool modified) override { Modify(modified); }
    void Warn(const char* text) override;
    bool AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) override;
    bool AskDate(const char* prompt, ledra::Date& date) override;
    void UpdateAllViews(const void* sender, int hint) override;

    std::unique_ptr<OptionDoc> doc_;

    wxDECLARE_DYNAMIC_CLASS(OptionLedgerDocument);
};

// Shows the date dialog preset to date; false on Cancel.
bool AskLedgerDate(wxWindow* parent, const char* prompt, ledra::Date& date);

} // namespace chart
