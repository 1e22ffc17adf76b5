#pragma once
// The remark dialog ("備考"): one single-line edit, so that a remark never holds a line break.
#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

namespace chart {

class MemoDlg : public wxDialog {
public:
    static constexpr int IdRemark = 1136;

    explicit MemoDlg(wxWindow* parent);
    // The remark, code page 932: set before ShowModal, read after OK.
    std::string text;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* edit() const { return edit_; }

private:
    wxTextCtrl* edit_ = nullptr;
};

} // namespace chart
