/*
 * Connects OptionDoc to the wx document framework in both directions. New, open, save and close
 * arrive from the framework and are forwarded to doc_; doc_ in turn calls back through
 * OptionDocHost for its title, warnings, dialogs and view updates. Loading and saving both hand
 * doc_'s Serialize to the ledger file helpers, which report failures themselves. MakeTable and
 * Frame are static because they work on the document or window they are handed.
 */
#include "ledgers/option_ledger_document.h"

#include "common/selection/date_selection_dlg.h"
#include "ledgers/ledger_context_menu.h"
#include "ledgers/ledger_windows.h"
#include "search/option_table.h"
#include "selection/options_selection_dlg.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

namespace chart {

// Lets wx create the document from its class information, which requires the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(OptionLedgerDocument, platform::ui::Document);

// The cast has to be made here: OptionDocHost is a private base, so make_unique could not convert
// to it.
OptionLedgerDocument::OptionLedgerDocument() : doc_(std::make_unique<OptionDoc>(static_cast<OptionDocHost&>(*this))) {}

OptionLedgerDocument::~OptionLedgerDocument() = default;

std::unique_ptr<platform::ui::View> OptionLedgerDocument::MakeTable(wxDocument& document) {
    // A document of another class makes this cast throw std::bad_cast.
    auto& ledger = dynamic_cast<OptionLedgerDocument&>(document);
    return std::make_unique<OptionTable>(ledger.doc(), [](const LedgerChartRequest& request) {
        // The environment is looked up at each request, so the command may be set after the table
        // was made. While it is unset, requests do nothing.
        if (LedgerWindowsEnvironment::Get().openDailyChart) LedgerWindowsEnvironment::Get().openDailyChart(request);
    });
}

platform::ui::FrameFactory OptionLedgerDocument::Frame(std::function<wxWindow*(wxDocument&, wxView&)> childFrame) {
    // The table's window fills the frame and gets the context menu once it exists.
    return platform::ui::held_view_frame(std::move(childFrame), [](platform::ui::ViewWindow& window, wxDocument&) {
        auto* table = dynamic_cast<OptionTable*>(window.view());
        // A window that shows some other view gets no ledger menu.
        if (!table) return;
        // The callback keeps a bare pointer to the table, so the table must live as long as the
        // window can open its menu.
        BindLedgerContextMenu(window,
                              OptionLedgerMenu([table](int command) { return table->IsCommandEnabled(command); }));
    });
}

bool OptionLedgerDocument::OnNewDocument() {
    // The base goes first; if it refuses, doc_ is left untouched.
    if (!wxDocument::OnNewDocument()) return false;
    return doc_->OnNewDocument();
}

bool OptionLedgerDocument::OnCloseDocument() {
    doc_->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

bool OptionLedgerDocument::DoOpenDocument(const wxString& file) {
    if (!LoadLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); })) return false;
    // Whatever flag was set while reading, a document just opened counts as unmodified.
    Modify(false);
    return true;
}

bool OptionLedgerDocument::DoSaveDocument(const wxString& file) {
    return SaveLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); });
}

void OptionLedgerDocument::SetTitle(const std::string& title) {
    ShowTitle(title);
}

void OptionLedgerDocument::Warn(const char* text) {
    WarnLedger(text);
}

// The outputs are written only after OK; on Cancel both keep their values.
bool OptionLedgerDocument::AskOptionSeries(ledra::StockCode& code, ledra::Date& delivery) {
    selection::OptionsSelectionDlg dialog(LedgerDialogParent(*this), LedgerWindowsEnvironment::Get().Profile());
    if (dialog.ShowModal() != wxID_OK) return false;
    code = dialog.code;
    delivery = dialog.delivery;
    return true;
}

// `date` is both the starting value and the result, and stays as it was on Cancel.
bool AskLedgerDate(wxWindow* parent, const char* prompt, ledra::Date& date) {
    common::selection::DateSelectionDlg dialog(parent);
    dialog.prompt = prompt;
    dialog.date = date;
    if (dialog.ShowModal() != wxID_OK) return false;
    date = dialog.date;
    return true;
}

bool OptionLedgerDocument::AskDate(const char* prompt, ledra::Date& date) {
    return AskLedgerDate(LedgerDialogParent(*this), prompt, date);
}

// doc_ knows its sender only as an address, so it is translated to the matching wxView first; a
// null or unknown sender becomes null.
void OptionLedgerDocument::UpdateAllViews(const void* sender, int hint) {
    platform::ui::update_all_views(*this, FindDocView(*this, sender), hint);
}

} // namespace chart
