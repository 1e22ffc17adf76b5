#pragma once
// CAboutDlg (dialog 100): the product, its version and an OK button.
#include <wx/dialog.h>

#include <string>

namespace morvid {

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, const std::string& caption, const std::string& product, const std::string& version);
};

} // namespace morvid
