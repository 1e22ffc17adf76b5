/*
 * Finds the active ledger by way of the application's top window and its active child frame,
 * giving null where a step is missing, and closes a ledger through its document manager.
 */
#include "ui/ledger_windows.h"

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/docview.h>

namespace tallybook {

wxDocument* GetActiveLedger() {
    auto* main = wxTheApp ? dynamic_cast<wxDocMDIParentFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    auto* child = main ? dynamic_cast<wxDocMDIChildFrame*>(main->GetActiveChild()) : nullptr;
    return child ? child->GetDocument() : nullptr;
}

bool CloseLedger(wxDocument* document) {
    if (!document) return true;
    wxDocManager* manager = document->GetDocumentManager();
    // The false means the close is not forced, so a cancel leaves the ledger open.
    return manager ? manager->CloseDocument(document, false) : document->Close();
}

} // namespace tallybook
