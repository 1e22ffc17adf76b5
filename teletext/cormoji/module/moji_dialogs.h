#pragma once
// The receiver's three dialogs on wxWidgets: settings (103), name registration (104) and the
// error (109). Their rules live in the engine (settings_form.h, parse_code); these are the
// windows. Run on the UI thread.
#include "moji_settings.h"
#include "settings_form.h"

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxChoice;
class wxComboBox;
class wxTextCtrl;

namespace cormoji {

class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, const MojiSettings& settings);

private:
    void enable_line_controls();
    void on_ok();

    const MojiSettings& settings_;
    wxChoice* hardware_;
    wxComboBox* port_;
    wxChoice* station_;
    wxChoice* channel_;
    wxComboBox* programs_;
};

class NameDialog : public wxDialog {
public:
    NameDialog(wxWindow* parent, const std::string& name);
    // The code given; nothing when the user chose not to register the name.
    std::optional<int> code() const { return code_; }

private:
    void on_register();
    void on_refuse();

    wxTextCtrl* code_edit_;
    std::optional<int> code_;
};

class ErrorDialog : public wxDialog {
public:
    ErrorDialog(wxWindow* parent, const std::string& message);
};

// A received name as dialog 104 shows it: at most 31 bytes, never half a character.
std::string shown_name(const std::string& name);

} // namespace cormoji
