#pragma once
// The ledger document on the toolkit's document/view framework (template 130): a wxDocument that
// reads and writes the .lqp file through the toolkit-free TallybookDoc and keeps at most one
// ledger open, closing the one that is open before it opens or makes another.
#include "engine/tallybook_doc.h"

#include <platform/ui/doc_view.h>

namespace tallybook {

class TallybookDocument : public platform::ui::Document {
public:
    TallybookDocument();

    TallybookDoc& ledger() { return ledger_; }

    // Opening a file reads it here, before the document's window is made: a ledger refused
    // never shows its window.
    bool OnCreate(const wxString& path, long flags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    // The framework's modified flag is the ledger's.
    void Modify(bool modified) override;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    // Closes every other ledger (asking to save it); false when the user cancels.
    bool CloseOtherLedgers();
    bool ReadLedger(const wxString& file);

    TallybookDoc ledger_;
    // The file OnCreate has read, which the framework's open then takes as read.
    wxString readFile_;

    wxDECLARE_DYNAMIC_CLASS(TallybookDocument);
};

} // namespace tallybook
