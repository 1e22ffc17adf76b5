/*
 * Connects OptionDoc to the wxWidgets document framework. The framework's new, open, save and
 * close calls go down to doc_, and what doc_ needs on the way comes back through the OptionDocHost
 * methods as dialogs, warnings, titles and view updates. Files pass through an in-memory Archive
 * as a whole.
 */
#include "option_ledger_document.h"

#include "ledger_windows.h"
#include "option_table.h"
#include "selection/date_selection_dlg.h"
#include "selection/options_selection_dlg.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(OptionLedgerDocument, wxDocument);

// The object is still under construction here; OptionDoc's constructor only keeps the reference
// and makes no host call.
OptionLedgerDocument::OptionLedgerDocument() : doc_(std::make_unique<OptionDoc>(static_cast<OptionDocHost&>(*this))) {}

OptionLedgerDocument::~OptionLedgerDocument() = default;

std::unique_ptr<platform::ui::View> OptionLedgerDocument::MakeTable(wxDocument& document) {
    auto& ledger = dynamic_cast<OptionLedgerDocument&>(document);
    return std::make_unique<OptionTable>(ledger.doc(), [] {
        if (LedgerWindowsEnvironment::Get().openDailyChart) LedgerWindowsEnvironment::Get().openDailyChart();
    });
}

bool OptionLedgerDocument::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    return doc_->OnNewDocument();
}

bool OptionLedgerDocument::OnCloseDocument() {
    doc_->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

bool OptionLedgerDocument::DoOpenDocument(const wxString& file) {
    const auto bytes = ReadLedgerFile(file);
    if (!bytes) return false;
    Archive ar(*bytes);
    try {
        // Restores the settings and reloads the prices; an archive error becomes a false return,
        // so the framework sees a failed open.
        doc_->Serialize(ar);
    } catch (const ArchiveException& e) {
        ReportArchiveError(e.cause());
        return false;
    }
    // Loading is no edit, whereas a new ledger is marked modified by OptionDoc::OnNewDocument.
    Modify(false);
    return true;
}

bool OptionLedgerDocument::DoSaveDocument(const wxString& file) {
    // Created without bytes, so Serialize takes its storing branch; the content is complete before
    // the file is written.
    Archive ar;
    doc_->Serialize(ar);
    return WriteLedgerFile(file, ar.bytes());
}

void OptionLedgerDocument::SetTitle(const std::string& title) {
    wxDocument::SetTitle(platform::ui::to_wx(title));
    // The qualified call picks wxDocument's own function, not the host override with a sender and
    // hint.
    wxDocument::UpdateAllViews();
}

void OptionLedgerDocument::Warn(const char* text) {
    WarnLedger(text);
}

bool OptionLedgerDocument::AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) {
    selection::OptionsSelectionDlg dialog(LedgerDialogParent(*this), LedgerWindowsEnvironment::Get().Profile());
    if (dialog.ShowModal() != wxID_OK) return false;
    code = dialog.code;
    delivery = dialog.delivery;
    return true;
}

// date is written only on OK, so a cancelled dialog leaves the caller's value as it was.
bool AskLedgerDate(wxWindow* parent, const char* prompt, ledra::Date& date) {
    selection::DateSelectionDlg dialog(parent);
    dialog.prompt = prompt;
    dialog.date = date;
    if (dialog.ShowModal() != wxID_OK) return false;
    date = dialog.date;
    return true;
}

bool OptionLedgerDocument::AskDate(const char* prompt, ledra::Date& date) {
    return AskLedgerDate(LedgerDialogParent(*this), prompt, date);
}

void OptionLedgerDocument::UpdateAllViews(const void* sender, int hint) {
    platform::ui::update_all_views(*this, FindDocView(*this, sender), hint);
}

} // namespace chart
