#pragma once
// Dialog 110, "四本値編集": one day's prices. "休場日(&C)" turns every other control off,
// "不出来(&I)" the prices and volume; the focus starts on the activated column's edit.
#include "editors/price_edit.h"
#include "editors/price_edit_ids.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

namespace datamanager {

class PriceEditDialog : public wxDialog {
public:
    using enum price_edit_ids::Id;

    PriceEditDialog(wxWindow* parent, const PriceEditFields& fields);
    // The entry; call after OK.
    PriceEditFields fields() const;
    // The control that takes the focus when the dialog shows.
    wxWindow* initial_focus() const;

private:
    void update_enabling();
    void on_ok(wxCommandEvent& event);

    PriceEditFields fields_;
    wxCheckBox* closed_ = nullptr;
    wxCheckBox* no_trade_ = nullptr;
    wxTextCtrl* edits_[6] = {}; // open, high, low, close, volume, ex-rights
};

// The prompt the editors use: the dialog, modal over parent.
class WxPriceEditPrompt : public PriceEditPrompt {
public:
    explicit WxPriceEditPrompt(wxWindow* parent) : parent_(parent) {}
    bool edit(PriceEditFields& fields) override;
    // The window the dialog is centred on (the editor's frame, once it exists).
    void set_parent(wxWindow* parent) { parent_ = parent; }

private:
    wxWindow* parent_;
};

} // namespace datamanager
