#pragma once
// The spread ledger on the toolkit's document/view framework: a wxDocument forwarding to the
// toolkit-free SpreadDoc and serving as its host (title, modified flag, boxes, dialogs, the
// roll-over notice, views).
#include "search/spread_doc.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view.h>

#include <wx/docview.h>

#include <memory>

namespace chart {

class SpreadLedgerDocument : public platform::ui::Document, private SpreadDocHost {
public:
    SpreadLedgerDocument();
    ~SpreadLedgerDocument() override;

    SpreadDoc& doc() { return *doc_; }
    // The template's view: the ledger table (the frame adds the month chart beside it).
    static std::unique_ptr<platform::ui::View> MakeTable(wxDocument& document);

    bool OnNewDocument() override;
    bool OnCloseDocument() override;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    void SetTitle(const std::string& title) override;
    void SetModifiedFlag(bool modified) override { Modify(modified); }
    void Warn(const char* text) override;
    bool AskFuturesPair(SpreadPairChoice& choice) override;
    bool AskDate(const char* prompt, ledra::Date& date) override;
    bool AskRatio(RatioDlg& dialog) override;
    void ShowDeliveryChangeNotice() override;
    void Beep() override;
    void UpdateAllViews(const void* sender, int hint) override;
    bool IsLedgerTable(const void* sender) const override;
    std::string DocumentTitle() const override;

    std::unique_ptr<SpreadDoc> doc_;

    wxDECLARE_DYNAMIC_CLASS(SpreadLedgerDocument);
};

} // namespace chart
