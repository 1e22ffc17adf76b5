/*
 * Declares dialogs that build their controls on construction; the answers are read straight from
 * the live controls, so a caller has to ask before the dialog is destroyed.
 */
#pragma once
// The launcher's properties, version and start-up question dialogs.
#include "cor_menu_dlg.h"
#include "engine/launcher_ids.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <string>
#include <utility>
#include <vector>

namespace launcher {

class CPropertyDialog : public CDialogWithHtmlHelp {
public:
    CPropertyDialog(wxWindow* parent, int start_mode);
    int start_mode() const;

private:
    // Indexed by start mode; the window owns the buttons, so they are not deleted here.
    wxRadioButton* modes_[dialog_ids::StartModes];
};

class CVersionDialog : public CDialogWithHtmlHelp {
public:
    // rows: (window title, version text) per program.
    CVersionDialog(wxWindow* parent, const std::vector<std::pair<std::string, std::string>>& rows,
                   const std::string& menu_version, const std::string& library_version);
};

class AskStartupDialog : public wxDialog {
public:
    explicit AskStartupDialog(wxWindow* parent);
    // Reads the tick whichever button closed the dialog: Cancel does not clear it.
    bool remove_entry() const { return remove_->GetValue(); }
    bool dont_ask_again() const { return dont_ask_->GetValue(); }

private:
    wxCheckBox* remove_;
    wxCheckBox* dont_ask_;
};

} // namespace launcher
