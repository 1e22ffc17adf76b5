/*
 * Connects the wx document framework with SpreadDoc, in both directions. New, open, save and close
 * requests from wx go to doc_, and doc_ calls back through the private SpreadDocHost base when it
 * needs a title, a dialog, the bell or a refresh of the views. The ledger's state stays in doc_,
 * while the modified flag is kept by the wx document.
 */
#include "ledgers/spread_ledger_document.h"

#include "common/selection/dual_futures_selection_dlg.h"
#include "ledgers/ledger_windows.h"
#include "ledgers/option_ledger_document.h"
#include "ledgers/spread_property_page_window.h"
#include "ledgers/spread_ratio_window.h"
#include "search/spread_table.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

#include <wx/utils.h>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(SpreadLedgerDocument, platform::ui::Document);

SpreadLedgerDocument::SpreadLedgerDocument()
    : doc_(std::make_unique<SpreadDoc>(static_cast<SpreadDocHost&>(*this), LedgerWindowsEnvironment::Get().Profile())) {
}

SpreadLedgerDocument::~SpreadLedgerDocument() = default;

std::unique_ptr<platform::ui::View> SpreadLedgerDocument::MakeTable(wxDocument& document) {
    // The cast to a reference throws std::bad_cast if the template is paired with another document
    // class.
    auto& ledger = dynamic_cast<SpreadLedgerDocument&>(document);
    return std::make_unique<SpreadTable>(ledger.doc(), LedgerWindowsEnvironment::Get().Profile(),
                                         [](const LedgerChartRequest& request) {
                                             // The handler is looked up at each request, not when
                                             // the table is made, so one installed later is still
                                             // found; with none set the request does nothing.
                                             if (LedgerWindowsEnvironment::Get().openDailyChart)
                                                 LedgerWindowsEnvironment::Get().openDailyChart(request);
                                         });
}

bool SpreadLedgerDocument::OnNewDocument() {
    // The base goes first because it gives the document its default name, which would otherwise
    // replace a title set by doc_. A false from either one fails the whole call.
    if (!wxDocument::OnNewDocument()) return false;
    return doc_->OnNewDocument();
}

bool SpreadLedgerDocument::OnCloseDocument() {
    // doc_ is told before the base notifies the views and clears the modified flag.
    doc_->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

bool SpreadLedgerDocument::DoOpenDocument(const wxString& file) {
    if (!LoadLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); })) return false;
    // Clears the flag after reading, so that a SetModifiedFlag call made by doc_ during Serialize
    // does not leave a freshly opened file marked as changed.
    Modify(false);
    return true;
}

bool SpreadLedgerDocument::DoSaveDocument(const wxString& file) {
    // Saving uses the same Serialize as loading, so the order of the fields is kept in one place.
    return SaveLedgerFile(file, [this](Archive& ar) { doc_->Serialize(ar); });
}

void SpreadLedgerDocument::SetTitle(const std::string& title) {
    ShowTitle(title);
}

void SpreadLedgerDocument::Warn(const char* text) {
    WarnLedger(text);
}

// Writes to `choice` only after OK; on Cancel the caller's values stay as they were.
bool SpreadLedgerDocument::AskFuturesPair(SpreadPairChoice& choice) {
    common::selection::DualFuturesSelectionDlg dialog(LedgerDialogParent(*this),
                                                      LedgerWindowsEnvironment::Get().Profile());
    if (dialog.ShowModal() != wxID_OK) return false;
    choice.code1 = dialog.code1;
    choice.code2 = dialog.code2;
    choice.dual = dialog.dual;
    choice.ratio1 = dialog.ratio1;
    choice.ratio2 = dialog.ratio2;
    return true;
}

bool SpreadLedgerDocument::AskDate(const char* prompt, ledra::Date& date) {
    return AskLedgerDate(LedgerDialogParent(*this), prompt, date);
}

bool SpreadLedgerDocument::AskRatio(RatioDlg& dialog) {
    // The window works on the caller's `dialog` by reference, so accepted ratios are already in it
    // when this returns true.
    RatioWindow window(LedgerDialogParent(*this), dialog);
    return window.ShowModal() == wxID_OK;
}

void SpreadLedgerDocument::ShowDeliveryChangeNotice() {
    ShowDeliveryChangeSheet(LedgerDialogParent(*this), LedgerWindowsEnvironment::Get().Profile());
}

void SpreadLedgerDocument::Beep() {
    wxBell();
}

void SpreadLedgerDocument::UpdateAllViews(const void* sender, int hint) {
    platform::ui::update_all_views(*this, FindDocView(*this, sender), hint);
}

bool SpreadLedgerDocument::IsLedgerTable(const void* sender) const {
    // `sender` must have been a platform::ui::View* when it became a void pointer, since the
    // static_cast back is valid for that type only. Null gives false.
    return sender && dynamic_cast<const SpreadTable*>(static_cast<const platform::ui::View*>(sender)) != nullptr;
}

} // namespace chart

namespace chart {

std::string SpreadLedgerDocument::DocumentTitle() const {
    return platform::ui::from_wx(GetUserReadableName());
}

} // namespace chart
